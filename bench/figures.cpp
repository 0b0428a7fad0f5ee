/*
 * Turns measurements into report rows. An Add function fills a Figure with its id, unit and, where
 * there is one, its target, then adds it with a value and a verdict, or hands it to Missing with
 * the reason that it could not be measured. The target goes in before the error checks, because
 * Missing reads it to decide whether the row counts as failed. Rows stand in the table in the
 * order of the calls, and the table is what the functions share. Where a rate has several runs,
 * ratios and shares come from the worst one, while captures per minute use the mean.
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "frame/frame.h"

namespace zorvik::bench {
namespace {

constexpr double kTransferRatioLimit = 1.02;
// At a rate outside this list the transfer row is still reported, but with no target and no
// verdict.
constexpr std::uint32_t kRatioTargetRates[] = {115200, 921600};
// The whole capture, from the program's start to its exit, against the line
// time of every byte either way: the reset is sent at once and nothing waits
// for quiet, so the program costs little beyond the cable.
constexpr double kWholeRatioLimit = 1.03;
constexpr std::uint32_t kWholeTargetRate = 921600;
// A silent phone costs ATZ's second and AT+SOS's three, no more; the slack is
// the program's own start and end.
constexpr double kSilentWallLimitS = 4.05;
// Held against the slowest stop of each kind, not the mean.
constexpr double kStopLimitMs = 100;
constexpr double kCaptureCpuLimit = 0.05;
constexpr std::uint32_t kCpuTargetRate = 115200;
constexpr double kSilentCpuLimit = 0.01;
// In KiB, the unit of maxRssKib. The check is strict, so a peak of exactly 16384 KiB fails.
constexpr long kPeakMemoryLimitKib = 16 * 1024;
// Turns bytes into time on the line: at 115200 bit/s, ten bits a byte make 11520 bytes a second.
constexpr double kBitsPerByte = 10;
constexpr double kSeriesRatioLimit = 1.05;
// A floor, unlike the limits above: the window passes when its rate is at least 97 % of the
// command line's.
constexpr double kLiveRatioFloor = 0.97;
constexpr double kRepaintGapLimitMs = 50;

// The buffer holds 159 characters and the terminator; snprintf cuts longer text without a word.
// Error texts, whose length is not bounded, are therefore joined as strings in Missing. The values
// go to a C variadic call, so their types must match the format exactly.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

Verdict Check(bool met) { return met ? Verdict::kPass : Verdict::kFail; }

// A rate of 0 stands for an unpaced phone, here and in RateId.
std::string RateName(std::uint32_t baud) {
  return baud == 0 ? "unpaced" : std::to_string(baud) + " bit/s";
}

std::string RateId(std::uint32_t baud) { return baud == 0 ? "unpaced" : std::to_string(baud); }

// Adds the bytes of both sides as if they take turns on the line and never overlap. With 11000
// bytes one way and 520 the other at 115200 bit/s the result is 1 s. The rate must not be 0;
// AddTransferFigure returns before it gets here for an unpaced phone.
double LineSeconds(const TransferSpan& t, std::uint32_t baud) {
  return static_cast<double>(t.phoneBytes + t.computerBytes) * kBitsPerByte / baud;
}

// The same sum over the whole dialogue instead of the transfer alone; again the rate must not be
// 0.
double DialogueLineSeconds(const DialogueBytes& d, std::uint32_t baud) {
  return static_cast<double>(d.computer + d.phone) * kBitsPerByte / baud;
}

double TransferSeconds(const TransferSpan& t) {
  return static_cast<double>(t.endNs - t.startNs) / 1e9;
}

// The first failed run's reason, or nothing when all went through.
const CaptureRun* FailedRun(const std::vector<CaptureRun>& runs) {
  for (const CaptureRun& run : runs) {
    // One failed run is enough to make the figure missing, even if others went through. The
    // pointer leads into `runs`, so it holds as long as that vector is left alone.
    if (!run.error.empty()) return &run;
  }
  return nullptr;
}

// The run for which `key` is largest.
const CaptureRun& Worst(const std::vector<CaptureRun>& runs,
                        const std::function<double(const CaptureRun&)>& key) {
  // For an empty vector max_element gives end(), which must not be dereferenced, so callers test
  // for empty runs first. The result refers into `runs`; of equal runs the first is taken.
  return *std::max_element(runs.begin(), runs.end(), [&](const CaptureRun& a, const CaptureRun& b) {
    return key(a) < key(b);
  });
}

// Leaves `value` empty. A figure with a target fails when it can't be measured, so a broken run
// can't pass unnoticed; one without a target keeps kNone.
Figure Missing(Figure figure, const std::string& why) {
  figure.shown = "not measured: " + why;
  if (!figure.target.empty()) figure.verdict = Verdict::kFail;
  return figure;
}

// A processor share, `cpuS` of `wallS`, checked against `limit` when the
// figure has a target; `shown` formats the percent, then the two times.
void AddShare(Figure f, double cpuS, double wallS, double limit, const char* shown,
              FigureTable& table) {
  f.unit = "share";
  // The value stays a fraction and only the text is a percent: 0.35 s of 14 s is stored as 0.025
  // and shown as 2.50 %. The limit is a fraction too.
  f.value = cpuS / wallS;
  f.shown = Format(shown, *f.value * 100, cpuS, wallS);
  if (!f.target.empty()) f.verdict = Check(*f.value <= limit);
  table.Add(f);
}

// Must take exactly three doubles, in the order that AddShare passes them: percent, processor
// seconds, wall seconds.
constexpr const char* kShareShown = "%.2f %% (%.3f s of %.3f s)";

// Reports the time of the file transfer alone: as a ratio to the line time at a paced rate, or in
// seconds when the phone is unpaced. It dereferences `transfer` in the runs, so a run without an
// error has to carry one.
void AddTransferFigure(const RateRuns& rate, FigureTable& table) {
  Figure f;
  f.id = "capture_" + RateId(rate.baud) + "_transfer";
  const bool targeted = std::find(std::begin(kRatioTargetRates), std::end(kRatioTargetRates),
                                  rate.baud) != std::end(kRatioTargetRates);
  if (targeted) f.target = Format("<= %.2f", kTransferRatioLimit);
  if (const CaptureRun* failed = FailedRun(rate.runs)) return table.Add(Missing(f, failed->error));
  if (rate.runs.empty()) return table.Add(Missing(f, "no run"));

  if (rate.baud == 0) {
    // No line to compare with: the rate that the bytes went at instead.
    f.label = "transfer, unpaced phone";
    f.unit = "seconds";
    const CaptureRun& run =
        Worst(rate.runs, [](const CaptureRun& r) { return TransferSeconds(*r.transfer); });
    // The rate counts the phone's bytes alone: 600000 bytes in 0.5 s show as 12.0 Mbit/s.
    const double seconds = TransferSeconds(*run.transfer);
    f.value = seconds;
    f.shown = Format("%.3f s, %.1f Mbit/s at 10 bits a byte", seconds,
                     static_cast<double>(run.transfer->phoneBytes) * kBitsPerByte / seconds / 1e6);
    return table.Add(f);
  }
  f.label = "transfer / line time at " + RateName(rate.baud);
  f.unit = "ratio";
  // The worst run is picked by ratio, not by seconds, so that runs with different byte counts
  // compare fairly.
  const auto ratio = [&](const CaptureRun& r) {
    return TransferSeconds(*r.transfer) / LineSeconds(*r.transfer, rate.baud);
  };
  const CaptureRun& run = Worst(rate.runs, ratio);
  f.value = ratio(run);
  f.shown = Format("%.3f (%.3f s for %.3f s of line)", *f.value, TransferSeconds(*run.transfer),
                   LineSeconds(*run.transfer, rate.baud));
  // The unrounded value is checked, so 1.0204 fails although 1.02 is the limit, while the table
  // shows it as 1.020.
  if (targeted) f.verdict = Check(*f.value <= kTransferRatioLimit);
  table.Add(f);
}

void AddWholeCaptureFigure(const RateRuns& rate, FigureTable& table) {
  // Without a pace there is no line time to divide by, so an unpaced phone gets no row here, not
  // even a missing one.
  if (rate.baud == 0) return;
  Figure f;
  f.id = "capture_" + RateId(rate.baud) + "_whole";
  f.label = "whole capture / line time of both sides at " + RateName(rate.baud);
  f.unit = "ratio";
  const bool targeted = rate.baud == kWholeTargetRate;
  if (targeted) f.target = Format("<= %.2f", kWholeRatioLimit);
  if (const CaptureRun* failed = FailedRun(rate.runs)) return table.Add(Missing(f, failed->error));
  if (rate.runs.empty()) return table.Add(Missing(f, "no run"));
  // The program's full wall time over the line time of the whole dialogue: 10.2 s for 10 s of line
  // gives 1.02, within the limit of 1.03.
  const auto ratio = [&](const CaptureRun& r) {
    return r.wallS / DialogueLineSeconds(r.dialogue, rate.baud);
  };
  const CaptureRun& run = Worst(rate.runs, ratio);
  f.value = ratio(run);
  f.shown = Format("%.3f (%.3f s for %.3f s of line, %llu + %llu bytes)", *f.value, run.wallS,
                   DialogueLineSeconds(run.dialogue, rate.baud),
                   static_cast<unsigned long long>(run.dialogue.phone),
                   static_cast<unsigned long long>(run.dialogue.computer));
  if (targeted) f.verdict = Check(*f.value <= kWholeRatioLimit);
  table.Add(f);
}

// Has no early return for an unpaced phone: processor time over wall time needs no line rate. The
// target applies at kCpuTargetRate alone.
void AddCpuFigure(const RateRuns& rate, FigureTable& table) {
  Figure f;
  f.id = "capture_" + RateId(rate.baud) + "_cpu_share";
  f.label = "capture CPU / wall at " + RateName(rate.baud);
  f.unit = "share";
  const bool targeted = rate.baud == kCpuTargetRate;
  if (targeted) f.target = Format("<= %.0f %%", kCaptureCpuLimit * 100);
  if (const CaptureRun* failed = FailedRun(rate.runs)) return table.Add(Missing(f, failed->error));
  if (rate.runs.empty()) return table.Add(Missing(f, "no run"));
  // Picks the run with the highest share, which need not be the one that used the most processor
  // time.
  const CaptureRun& run = Worst(rate.runs, [](const CaptureRun& r) { return r.cpuS / r.wallS; });
  AddShare(f, run.cpuS, run.wallS, kCaptureCpuLimit, kShareShown, table);
}

// `bytes` does double duty: it is the divisor's size for MB/s and the argument in the benchmark's
// name, so it must match a size that the benchmark was registered with.
struct CrcSize {
  const char* id;
  const char* label;
  std::size_t bytes;
  bool targeted;
};
constexpr CrcSize kCrcSizes[] = {{"1k", "1 KB chunk", 1024, false},
                                 {"frame", "whole frame", RawFrameSize, true}};

// `benchmark` is the name to look up in the collector; `id` and `label` begin the row's own names.
struct CrcCode {
  const char* benchmark;
  const char* id;
  const char* label;
};
constexpr CrcCode kOurs{"BM_CalcCrc32", "calc_crc32", "CalcCrc32"};
constexpr CrcCode kZlib{"BM_ZlibCrc32", "zlib_crc32", "zlib crc32"};

// Adds the row for one CRC code at one size and hands back the seconds, so that AddCrcFigures can
// build its ratio from the same measurement. Nothing comes back when the collector has no time for
// it.
std::optional<double> AddCrcThroughput(const BenchmarkCollector& c, const CrcCode& code,
                                       const CrcSize& size, FigureTable& table) {
  Figure f;
  f.id = std::string(code.id) + "_" + size.id;
  f.label = std::string(code.label) + ", " + size.label;
  f.unit = "MB/s";
  // The name is the benchmark's plus its size, such as "BM_CalcCrc32/1024".
  const std::optional<double> seconds =
      c.BestSeconds(std::string(code.benchmark) + "/" + std::to_string(size.bytes));
  if (!seconds) {
    table.Add(Missing(f, "benchmark did not run"));
    return std::nullopt;
  }
  // A megabyte here is a million bytes: 1024 bytes in 0.5 us make 2048 MB/s.
  f.value = static_cast<double>(size.bytes) / *seconds / 1e6;
  f.shown = Format("%.0f MB/s", *f.value);
  table.Add(f);
  return seconds;
}

void AddCrcFigures(const BenchmarkCollector& c, FigureTable& table) {
  for (const CrcSize& size : kCrcSizes) {
    // Both throughput rows are added before the ratio is tried, so one missing benchmark still
    // leaves the other's figure in the report.
    const std::optional<double> ours = AddCrcThroughput(c, kOurs, size, table);
    const std::optional<double> zlib = AddCrcThroughput(c, kZlib, size, table);
    Figure f;
    f.id = std::string("calc_crc32_vs_zlib_") + size.id;
    f.label = std::string("CalcCrc32 speed / zlib's, ") + size.label;
    f.unit = "ratio";
    if (size.targeted) f.target = ">= 1.00";
    if (!ours || !zlib) {
      table.Add(Missing(f, "benchmark did not run"));
      continue;
    }
    // Both times are for the same number of bytes, so speed over speed is the times turned round:
    // 2 us for ours and 3 us for zlib's give 1.50, which is faster than zlib and passes.
    f.value = *zlib / *ours;
    f.shown = Format("%.2f", *f.value);
    if (size.targeted) f.verdict = Check(*f.value >= 1.0);
    table.Add(f);
  }
}

// These rows have no target, so a benchmark that did not run is shown as missing without a failed
// verdict.
void AddTimeFigure(const BenchmarkCollector& c, const char* benchmark, const char* id,
                   const char* label, FigureTable& table) {
  Figure f;
  f.id = id;
  f.label = label;
  f.unit = "us";
  const std::optional<double> seconds = c.BestSeconds(benchmark);
  if (!seconds) return table.Add(Missing(f, "benchmark did not run"));
  f.value = *seconds * 1e6;
  f.shown = Format("%.0f us", *f.value);
  table.Add(f);
}

}  // namespace

void AddCodecFigures(const BenchmarkCollector& collector, FigureTable& table) {
  AddCrcFigures(collector, table);
  AddTimeFigure(collector, "BM_ConvertFrame", "convert_frame", "ConvertFrame, one frame", table);
  AddTimeFigure(collector, "BM_EncodeBmp", "encode_bmp", "EncodeBmp, one frame", table);
  AddTimeFigure(collector, "BM_EncodePng", "encode_png", "EncodePng, one frame", table);
  AddTimeFigure(collector, "BM_SaveBmp", "save_bmp", "BMP file saved, one frame", table);
  AddTimeFigure(collector, "BM_SavePng", "save_png", "PNG file saved, one frame", table);
}

void AddCaptureFigures(const std::vector<RateRuns>& rates, FigureTable& table) {
  // Three passes over the rates keep rows of one kind together in the table, instead of grouping
  // them by rate.
  for (const RateRuns& rate : rates) AddTransferFigure(rate, table);
  for (const RateRuns& rate : rates) AddWholeCaptureFigure(rate, table);
  for (const RateRuns& rate : rates) AddCpuFigure(rate, table);
}

// One run gives two rows, and a failed run still adds both, each as missing and failed.
void AddSilentPhoneFigure(const CaptureRun& run, FigureTable& table) {
  Figure wall;
  wall.id = "silent_phone_wall";
  wall.label = "a capture on a silent phone, start to exit";
  wall.unit = "seconds";
  wall.target = Format("<= %.2f s", kSilentWallLimitS);
  if (!run.error.empty()) {
    table.Add(Missing(wall, run.error));
  } else {
    wall.value = run.wallS;
    wall.shown = Format("%.3f s", run.wallS);
    wall.verdict = Check(run.wallS <= kSilentWallLimitS);
    table.Add(wall);
  }

  Figure f;
  f.id = "silent_phone_cpu_share";
  f.label = "CPU waiting on a silent phone";
  f.unit = "share";
  f.target = Format("<= %.0f %% of a core", kSilentCpuLimit * 100);
  if (!run.error.empty()) return table.Add(Missing(f, run.error));
  // The limit is 1 %, so this format has more decimals than kShareShown: 0.002 s of 4 s reads
  // 0.050 %.
  AddShare(f, run.cpuS, run.wallS, kSilentCpuLimit, "%.3f %% (%.4f s of %.3f s)", table);
}

void AddStopFigures(const StopRuns& stops, FigureTable& table) {
  const auto add = [&](const char* id, const char* label, const std::vector<double>& ms) {
    Figure f;
    f.id = id;
    f.label = label;
    f.unit = "ms";
    f.target = Format("<= %.0f ms", kStopLimitMs);
    // One error covers both kinds of stop: either row is then missing, even if some times were
    // taken.
    if (!stops.error.empty()) return table.Add(Missing(f, stops.error));
    if (ms.empty()) return table.Add(Missing(f, "no run"));
    f.value = *std::max_element(ms.begin(), ms.end());
    f.shown = Format("%.1f ms, the worst of %zu", *f.value, ms.size());
    f.verdict = Check(*f.value <= kStopLimitMs);
    table.Add(f);
  };
  add("stop_session", "stop request to port given back, a session on a thread", stops.sessionMs);
  add("stop_cli_signal", "SIGINT to the command line's end, port given back on the way",
      stops.signalMs);
}

void AddPeakMemoryFigure(const std::vector<RateRuns>& rates, FigureTable& table) {
  Figure f;
  f.id = "capture_peak_memory";
  f.label = "peak memory of zorvik-cli capture";
  f.unit = "KiB";
  f.target = Format("< %ld MiB", kPeakMemoryLimitKib / 1024);
  // Also marks that nothing was measured: a peak still at 0 after the loop is reported as no run.
  long peak = 0;
  for (const RateRuns& rate : rates) {
    // A failed run at one rate makes the whole figure missing, since the peak over the rest could
    // be too low.
    if (const CaptureRun* failed = FailedRun(rate.runs))
      return table.Add(Missing(f, failed->error));
    for (const CaptureRun& run : rate.runs) peak = std::max(peak, run.maxRssKib);
  }
  if (peak == 0) return table.Add(Missing(f, "no run"));
  f.value = static_cast<double>(peak);
  f.shown = Format("%.1f MiB", static_cast<double>(peak) / 1024);
  f.verdict = Check(peak < kPeakMemoryLimitKib);
  table.Add(f);
}

namespace {

// `runs` must not be empty, or this divides 0 by 0; AddSeriesFigures tests for that before it
// calls.
double MeanWall(const std::vector<CaptureRun>& runs) {
  double sum = 0;
  for (const CaptureRun& run : runs) sum += run.wallS;
  return sum / static_cast<double>(runs.size());
}

// The common part of the captures-per-minute rows. They have no target, so they get no pass or
// fail.
Figure PerMinute(std::uint32_t baud, const char* how) {
  Figure f;
  f.id = "captures_per_minute_" + RateId(baud);
  f.label = "captures per minute at " + RateName(baud) + " (" + how + ")";
  f.unit = "per minute";
  return f;
}

}  // namespace

void AddSeriesFigures(const CaptureRun& series, const RateRuns& singles, const RateRuns& slow,
                      FigureTable& table) {
  Figure ratio;
  ratio.id = "series_" + RateId(singles.baud) + "_vs_single";
  ratio.label = "series of " + std::to_string(series.captures) + " / as many single captures, " +
                RateName(singles.baud);
  ratio.unit = "ratio";
  ratio.target = Format("<= %.2f", kSeriesRatioLimit);
  Figure fast = PerMinute(singles.baud, "series, --interval 0");
  // A failed series costs both rows, since both need its wall time. A failed or absent single
  // capture costs the ratio alone, and the series' own rate is still added below.
  if (!series.error.empty()) {
    table.Add(Missing(ratio, series.error));
    table.Add(Missing(fast, series.error));
  } else if (const CaptureRun* failed = FailedRun(singles.runs)) {
    table.Add(Missing(ratio, failed->error));
  } else if (singles.runs.empty()) {
    table.Add(Missing(ratio, "no single capture"));
  } else {
    // The time that as many separate captures would take: a mean of 6.25 s and a series of 5 give
    // 31.25 s, so a series of 30 s has a ratio of 0.96.
    const double single = MeanWall(singles.runs) * series.captures;
    ratio.value = series.wallS / single;
    ratio.shown = Format("%.3f (%.2f s for %.2f s)", *ratio.value, series.wallS, single);
    ratio.verdict = Check(*ratio.value <= kSeriesRatioLimit);
    table.Add(ratio);
  }
  if (series.error.empty()) {
    // Five captures in 30 s make 10 a minute.
    fast.value = 60.0 * series.captures / series.wallS;
    fast.shown = Format("%.1f (%.2f s each)", *fast.value, series.wallS / series.captures);
    table.Add(fast);
  }

  Figure paced = PerMinute(slow.baud, "from one capture");
  if (const CaptureRun* failed = FailedRun(slow.runs))
    return table.Add(Missing(paced, failed->error));
  if (slow.runs.empty()) return table.Add(Missing(paced, "no run"));
  // Worked out from the mean wall time, not measured over a minute: 15 s a capture gives 4.
  paced.value = 60.0 / MeanWall(slow.runs);
  paced.shown = Format("%.2f (%.2f s each)", *paced.value, MeanWall(slow.runs));
  table.Add(paced);
}

namespace {

// Shared by the live mode and the slow capture, which differ in the run, id and label; the same
// limit holds for both.
void AddRepaintGapFigure(const WindowRun& run, const std::string& id, const std::string& label,
                         FigureTable& table) {
  Figure gap;
  gap.id = id;
  gap.label = label;
  gap.unit = "ms";
  gap.target = Format("<= %.0f ms", kRepaintGapLimitMs);
  if (!run.error.empty()) return table.Add(Missing(gap, run.error));
  gap.value = run.longestGapMs;
  gap.shown = Format("%.1f ms (%d repaints in %.2f s, asked every 10 ms)", run.longestGapMs,
                     run.paints, run.wallS);
  gap.verdict = Check(run.longestGapMs <= kRepaintGapLimitMs);
  table.Add(gap);
}

}  // namespace

void AddWindowFigures(const WindowRun& live, const CaptureRun& series,
                      const WindowRun& slowRepaints, const WindowRun& slow, std::uint32_t liveBaud,
                      std::uint32_t slowBaud, FigureTable& table) {
  Figure perMinute;
  perMinute.id = "window_live_per_minute_" + RateId(liveBaud);
  perMinute.label = "window, live mode: pictures per minute at " + RateName(liveBaud);
  perMinute.unit = "per minute";
  Figure ratio;
  ratio.id = "window_live_" + RateId(liveBaud) + "_vs_cli_series";
  ratio.label = "window, live mode / command line's series, " + RateName(liveBaud);
  ratio.unit = "ratio";
  ratio.target = Format(">= %.2f", kLiveRatioFloor);
  // A failed window run costs both rows, while a failed series further down costs the ratio alone.
  if (!live.error.empty()) {
    table.Add(Missing(perMinute, live.error));
    table.Add(Missing(ratio, live.error));
  } else {
    // Divides by the time of the last picture, not by the run's wall time: 5 pictures with the
    // last at 30 s make 10 a minute.
    const double windowRate = 60.0 * live.pictures / live.lastPictureS;
    perMinute.value = windowRate;
    perMinute.shown = Format("%.1f (%.2f s each)", windowRate, live.lastPictureS / live.pictures);
    table.Add(perMinute);
    if (!series.error.empty()) {
      table.Add(Missing(ratio, series.error));
    } else {
      // The series is counted over its whole wall time, its start and exit included.
      const double cliRate = 60.0 * series.captures / series.wallS;
      ratio.value = windowRate / cliRate;
      ratio.shown = Format("%.3f (%.1f against %.1f a minute)", *ratio.value, windowRate, cliRate);
      ratio.verdict = Check(*ratio.value >= kLiveRatioFloor);
      table.Add(ratio);
    }
  }
  AddRepaintGapFigure(live, "window_repaint_gap_live_" + RateId(liveBaud),
                      "window, longest gap between repaints, live mode at " + RateName(liveBaud),
                      table);
  AddRepaintGapFigure(slowRepaints, "window_repaint_gap_" + RateId(slowBaud),
                      "window, longest gap between repaints, a capture at " + RateName(slowBaud),
                      table);

  // Taken from `slow` and not from `slowRepaints`, whose steady repaint requests would add
  // processor time of their own.
  Figure cpu;
  cpu.id = "window_capture_" + RateId(slowBaud) + "_cpu_share";
  cpu.label = "window CPU / wall during a capture at " + RateName(slowBaud);
  cpu.target = Format("<= %.0f %%", kCaptureCpuLimit * 100);
  if (!slow.error.empty()) return table.Add(Missing(cpu, slow.error));
  AddShare(cpu, slow.cpuS, slow.wallS, kCaptureCpuLimit, kShareShown, table);
}

}  // namespace zorvik::bench
