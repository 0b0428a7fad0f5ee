// zorvik-bench: the figures that say whether Zorvik keeps up with the cable
// and stays light while it waits, printed as one table with their targets.
//
// The per-frame work is timed in-process with Google Benchmark; the captures
// run zorvik-cli against zorvik-vphone as separate programs, as a user runs
// them. The exit status is 0 whatever the figures: the table is the report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "benchmark_collector.h"
#include "capture_run.h"
#include "figure_table.h"
#include "figures.h"
#include "machine.h"

namespace {

using namespace zorvik::bench;

constexpr const char* kUsage =
    "usage: zorvik-bench [--bin-dir DIR] [--json FILE] [--runs N] [--slow-runs N] [--series N]\n"
    "                    [--no-captures] [--no-codecs] [--benchmark_... flags]\n"
    "\n"
    "  --bin-dir DIR   where zorvik-cli and zorvik-vphone are (default: beside this program)\n"
    "  --json FILE     also write the figures to FILE\n"
    "  --runs N        captures at each fast rate (921600, 3000000, unpaced; default 2)\n"
    "  --slow-runs N   captures at 115200 bit/s, about 14 s each (default 1)\n"
    "  --series N      captures in the series at 921600 bit/s, and pictures the window\n"
    "                  takes in live mode there (default 5)\n"
    "  --no-captures   skip the captures; --no-codecs skips the in-process benchmarks\n";

// What the command line asked for; the defaults here are the ones that kUsage states.
struct Options {
  std::string binDir;
  std::string jsonPath;
  int runs = 2;
  int slowRuns = 1;
  int series = 5;
  bool captures = true;
  bool codecs = true;
  std::vector<char*> benchmarkArgs;  // argv[0] and the --benchmark_ flags
};

constexpr std::uint32_t kSlowRate = 115200;
constexpr int kStopRuns = 5;
// This rate and kSlowRate must both stand in kRates, because main looks up their single captures
// among the runs made from that list.
constexpr std::uint32_t kSeriesRate = 921600;
// Fastest first: a capture that fails shows before the long one.
constexpr std::uint32_t kRates[] = {0, 3000000, 921600, kSlowRate};

// Takes the text only if it is a whole number from 1 up to the largest int. "0", "-3", "12x", an
// empty text and a number too large for an int give nothing.
std::optional<int> Count(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// Finds the directory through the link to the running program, so the default doesn't depend on
// the working directory. If the link can't be read, it is the working directory after all.
std::string OwnDir() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  options.binDir = OwnDir();
  options.benchmarkArgs.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but comes last matches none of its branches and ends as an
    // unknown option.
    const bool hasValue = i + 1 < argc;
    // Passed on unchecked; Google Benchmark reads these later, in RunCodecBenchmarks.
    if (arg.starts_with("--benchmark_")) {
      options.benchmarkArgs.push_back(argv[i]);
    } else if (arg == "--no-captures") {
      options.captures = false;
    } else if (arg == "--no-codecs") {
      options.codecs = false;
    } else if (arg == "--bin-dir" && hasValue) {
      options.binDir = argv[++i];
    } else if (arg == "--json" && hasValue) {
      options.jsonPath = argv[++i];
    } else if ((arg == "--runs" || arg == "--slow-runs" || arg == "--series") && hasValue) {
      const std::optional<int> n = Count(argv[++i]);
      // A series needs at least two captures, the other counts one.
      if (!n || (arg == "--series" && *n < 2)) {
        // `i` has already moved on to the value, so the option's name is at i - 1; `arg` still
        // holds that name.
        std::fprintf(stderr, "zorvik-bench: %s wants a number from %d\n", argv[i - 1],
                     arg == "--series" ? 2 : 1);
        return std::nullopt;
      }
      (arg == "--runs" ? options.runs : arg == "--series" ? options.series : options.slowRuns) = *n;
    } else {
      std::fprintf(stderr, "zorvik-bench: unknown option \"%s\"\n%s", argv[i], kUsage);
      return std::nullopt;
    }
  }
  return options;
}

// Runs the in-process benchmarks with `collector` as their reporter, so the times land there for
// AddCodecFigures to read. Errors are printed but don't stop the program.
void RunCodecBenchmarks(Options& options, BenchmarkCollector& collector) {
  int argc = static_cast<int>(options.benchmarkArgs.size());
  // Initialize removes the flags it recognises and lowers this local argc; the vector keeps its
  // length, so its size is no longer the argument count.
  benchmark::Initialize(&argc, options.benchmarkArgs.data());
  std::fprintf(stderr, "zorvik-bench: CRC, conversion and encoders ...\n");
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  for (const std::string& error : collector.Errors()) {
    std::fprintf(stderr, "zorvik-bench: %s\n", error.c_str());
  }
}

// Runs one capture and tells of it on stderr, which keeps progress apart from the report on
// stdout. A failed run is returned like a good one, since its error becomes the reason shown in
// the table.
CaptureRun Measured(const CaptureSetup& setup, const char* what) {
  std::fprintf(stderr, "zorvik-bench: capture, %s ...\n", what);
  CaptureRun run = RunCapture(setup);
  if (!run.error.empty()) std::fprintf(stderr, "zorvik-bench:   %s\n", run.error.c_str());
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  // Status 2 means a bad command line; ParseOptions has already printed why.
  if (!options) return 2;

  FigureTable table;
  if (options->codecs) {
    BenchmarkCollector collector;
    RunCodecBenchmarks(*options, collector);
    AddCodecFigures(collector, table);
  }
  if (options->captures) {
    std::vector<RateRuns> rates;
    for (const std::uint32_t baud : kRates) {
      RateRuns rate{baud, {}};
      // The slow rate has a count of its own because one capture there takes about 14 s.
      const int runs = baud == kSlowRate ? options->slowRuns : options->runs;
      const std::string what = baud == 0 ? "unpaced" : std::to_string(baud) + " bit/s";
      for (int i = 0; i < runs; ++i)
        rate.runs.push_back(Measured({options->binDir, baud}, what.c_str()));
      rates.push_back(std::move(rate));
    }
    AddCaptureFigures(rates, table);
    AddSilentPhoneFigure(Measured({options->binDir, 0, true}, "silent phone"), table);
    const std::string series =
        "series of " + std::to_string(options->series) + " at " + std::to_string(kSeriesRate);
    const CaptureRun seriesRun =
        Measured({options->binDir, kSeriesRate, false, options->series}, series.c_str());
    // Returns a copy of the runs at one rate. The result of find_if is dereferenced without a
    // test, so `baud` must be one of kRates.
    const auto at = [&rates](std::uint32_t baud) {
      return *std::find_if(rates.begin(), rates.end(),
                           [baud](const RateRuns& r) { return r.baud == baud; });
    };
    AddSeriesFigures(seriesRun, at(kSeriesRate), at(kSlowRate), table);
    std::fprintf(stderr, "zorvik-bench: the window, live mode at %u bit/s ...\n", kSeriesRate);
    const WindowRun live = RunWindow({options->binDir, kSeriesRate, options->series, true});
    std::fprintf(stderr, "zorvik-bench: the window, captures at %u bit/s ...\n", kSlowRate);
    // Two runs at the slow rate: the first is asked to repaint, for the longest gap, and the
    // second is left alone, so that those requests don't count in its processor share.
    const WindowRun slowRepaints = RunWindow({options->binDir, kSlowRate, 0, true});
    const WindowRun slow = RunWindow({options->binDir, kSlowRate, 0, false});
    for (const WindowRun* run : {&live, &slowRepaints, &slow}) {
      if (!run->error.empty()) std::fprintf(stderr, "zorvik-bench:   %s\n", run->error.c_str());
    }
    AddWindowFigures(live, seriesRun, slowRepaints, slow, kSeriesRate, kSlowRate, table);
    // Covers the captures in `rates`; the silent phone, the series and the window runs are not
    // part of this peak.
    AddPeakMemoryFigure(rates, table);
    std::fprintf(stderr, "zorvik-bench: captures stopped while the phone waits ...\n");
    const StopRuns stops = RunStops(options->binDir, kStopRuns);
    if (!stops.error.empty()) std::fprintf(stderr, "zorvik-bench:   %s\n", stops.error.c_str());
    AddStopFigures(stops, table);
  }

  const Machine machine = DescribeMachine();
  std::printf("\n");
  // The table comes out before the JSON is tried, so a file that can't be written costs the exit
  // status but not the printed report.
  table.Print(stdout, machine);
  if (!options->jsonPath.empty()) {
    std::string error;
    if (!table.WriteJson(options->jsonPath, machine, error)) {
      std::fprintf(stderr, "zorvik-bench: can't write %s\n", error.c_str());
      return 1;
    }
    std::printf("Figures written to %s\n", options->jsonPath.c_str());
  }
  return 0;
}
