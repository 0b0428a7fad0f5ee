// What zorvik-cli tells the person, on standard error, UTF-8 (on a Windows
// console, wide characters: console.h).
//
// On a terminal the status is one live line that each new status redraws,
// and during a transfer a progress bar takes its place, redrawn at most ten
// times a second. Anywhere else (a pipe, a log file) each status is a line of
// its own and the progress is not shown at all. Errors and the command
// line's own messages are always lines of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik::cli {

class StderrReporter final {
 public:
  using Clock = std::function<std::uint64_t()>;  // milliseconds, monotonic

  // `columns` bounds the live line so that it never wraps (a wrapped line
  // can't be redrawn). An empty clock means the steady clock.
  StderrReporter(std::FILE* out, bool terminal, int columns = 80, Clock nowMs = {});
  ~StderrReporter();
  StderrReporter(const StderrReporter&) = delete;
  StderrReporter& operator=(const StderrReporter&) = delete;

  // The one-line status.
  void SetStatus(std::string_view text);
  // What the window shows in an error box.
  void ShowError(std::string_view text);

  // The progress bar of a file transfer.
  void SetProgressMax(std::int64_t max);
  void SetProgressPosition(std::int64_t position);
  void SetProgressVisible(bool visible);
  void AdvanceProgress(std::int64_t by);

  // A line of the command line's own, e.g. where a picture was saved.
  void Message(std::string_view text);

  bool IsTerminal() const { return terminal_; }

  // Leaves the live line on screen and moves below it.
  void EndLiveLine();

 private:
  void DrawLive(std::string_view text);
  void DrawProgress();
  void PrintLine(std::string_view text);

  std::FILE* out_;
  bool terminal_;
  std::size_t columns_;
  Clock nowMs_;

  std::string status_;
  std::string printedStatus_;  // the last status printed as a line (not on a terminal)
  std::string live_;           // what the live line shows now (on a terminal)

  std::int64_t progressMax_ = 0;
  std::int64_t progressPosition_ = 0;
  bool progressVisible_ = false;
  std::uint64_t progressStartMs_ = 0;
  std::optional<std::uint64_t> lastDrawMs_;
};

// `text` cut to at most `columns` code points, whole UTF-8 sequences only.
std::string FitColumns(std::string_view text, std::size_t columns);

}  // namespace zorvik::cli
