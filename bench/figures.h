// The measurements turned into the rows of the report, each with its target.
#pragma once

#include <cstdint>
#include <vector>

#include "benchmark_collector.h"
#include "capture_run.h"
#include "figure_table.h"

namespace zorvik::bench {

// The runs at one pacing of the phone (0: unpaced).
struct RateRuns {
  std::uint32_t baud = 0;
  std::vector<CaptureRun> runs;
};

void AddCodecFigures(const BenchmarkCollector& collector, FigureTable& table);

// Of several runs at a rate, each figure reports the worst.
void AddCaptureFigures(const std::vector<RateRuns>& rates, FigureTable& table);
void AddSilentPhoneFigure(const CaptureRun& run, FigureTable& table);
void AddPeakMemoryFigure(const std::vector<RateRuns>& rates, FigureTable& table);
void AddStopFigures(const StopRuns& stops, FigureTable& table);

// A series against single captures at the same rate (`singles`), and the
// captures per minute it makes; `slow` gives them at its own rate from its
// single captures.
void AddSeriesFigures(const CaptureRun& series, const RateRuns& singles, const RateRuns& slow,
                      FigureTable& table);

// The window: live mode against the command line's series at the same rate
// (`series`), its thread's longest gap between repaints there and during a
// capture at the slow rate (`slowRepaints`), and its processor share during
// one capture at the slow rate with nothing else asked of it (`slow`).
void AddWindowFigures(const WindowRun& live, const CaptureRun& series,
                      const WindowRun& slowRepaints, const WindowRun& slow, std::uint32_t liveBaud,
                      std::uint32_t slowBaud, FigureTable& table);

}  // namespace zorvik::bench
