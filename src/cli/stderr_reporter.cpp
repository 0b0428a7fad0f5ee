#include "stderr_reporter.h"

#include <chrono>

#include "console.h"
#include "progress_line.h"

namespace zorvik::cli {
namespace {

constexpr std::uint64_t kRedrawIntervalMs = 100;
// Back to the start of the line, and clear it.
constexpr std::string_view kClearLine = "\r\x1b[K";

std::uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string FitColumns(std::string_view text, std::size_t columns) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (points == columns) return std::string(text.substr(0, i));
    ++points;
  }
  return std::string(text);
}

StderrReporter::StderrReporter(std::FILE* out, bool terminal, int columns, Clock nowMs,
                               Verbosity verbosity)
    : out_(out),
      terminal_(terminal),
      verbosity_(verbosity),
      // The last column stays free: writing into it wraps on some terminals.
      columns_(columns > 1 ? static_cast<std::size_t>(columns - 1) : 1),
      nowMs_(nowMs ? std::move(nowMs) : Clock(SteadyMs)) {}

StderrReporter::~StderrReporter() { EndLiveLine(); }

void StderrReporter::SetStatus(std::string_view text) {
  status_ = text;
  if (ShowsLiveLine()) {
    DrawLive(status_);
    return;
  }
  if (verbosity_ != Verbosity::kVerbose) return;
  // The window's panel is emptied after an error box; a log has nothing to show for it.
  if (status_.empty() || status_ == printedStatus_) return;
  printedStatus_ = status_;
  PrintLine(status_);
}

void StderrReporter::ShowError(std::string_view text) { PrintLine(text); }

void StderrReporter::SetProgressMax(std::int64_t max) { progressMax_ = max; }

// Not drawn: the engine only sets it back to 0 when a transfer ends, and a
// bar dropping to 0% would say the opposite.
void StderrReporter::SetProgressPosition(std::int64_t position) { progressPosition_ = position; }

void StderrReporter::SetProgressVisible(bool visible) {
  const bool shown = visible && !progressVisible_;
  progressVisible_ = visible;
  if (!ShowsLiveLine()) return;
  if (shown) {
    progressStartMs_ = nowMs_();
    lastDrawMs_.reset();
    DrawProgress();
  } else if (!visible) {
    DrawLive(status_);
  }
}

void StderrReporter::AdvanceProgress(std::int64_t by) {
  progressPosition_ += by;
  if (!ShowsLiveLine() || !progressVisible_) return;
  const std::uint64_t now = nowMs_();
  const bool finished = progressPosition_ >= progressMax_;
  if (finished || !lastDrawMs_ || now - *lastDrawMs_ >= kRedrawIntervalMs) DrawProgress();
}

void StderrReporter::Message(std::string_view text) {
  if (verbosity_ != Verbosity::kQuiet) PrintLine(text);
}

void StderrReporter::Aside(std::string_view text) {
  if (ShowsLiveLine() || verbosity_ == Verbosity::kVerbose) PrintLine(text);
}

void StderrReporter::Detail(std::string_view text) {
  if (verbosity_ == Verbosity::kVerbose) PrintLine(text);
}

void StderrReporter::EndLiveLine() {
  if (!terminal_ || live_.empty()) return;
  WriteText(out_, "\n");
  std::fflush(out_);
  live_.clear();
}

void StderrReporter::DrawLive(std::string_view text) {
  std::string fitted = FitColumns(text, columns_);
  if (fitted == live_) return;
  WriteText(out_, std::string(kClearLine) + fitted);
  std::fflush(out_);
  live_ = std::move(fitted);
}

void StderrReporter::DrawProgress() {
  const std::uint64_t now = nowMs_();
  lastDrawMs_ = now;
  DrawLive(FormatProgressLine(progressPosition_, progressMax_, now - progressStartMs_));
}

// On a terminal the live line stays as it was, above the new line, and the
// next status starts a fresh one below.
void StderrReporter::PrintLine(std::string_view text) {
  EndLiveLine();
  WriteText(out_, std::string(text) + "\n");
  std::fflush(out_);
}

}  // namespace zorvik::cli
