// What zorvik-cli tells the person, on standard error, UTF-8 (on a Windows
// console, wide characters: console.h).
//
// On a terminal the status is one live line that each new status redraws,
// and during a transfer a progress bar takes its place, redrawn at most ten
// times a second. Anywhere else (a pipe, a log file) neither is shown: a
// capture comes to one line there, where its picture went or why it failed.
// Quiet, only errors are said; verbose, every status and every line to and
// from the phone, each a line of its own. Errors and the command line's own
// messages are always lines of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli_options.h"

namespace zorvik::cli {

class StderrReporter final {
 public:
  using Clock = std::function<std::uint64_t()>;  // milliseconds, monotonic

  // `columns` bounds the live line so that it never wraps (a wrapped line
  // can't be redrawn). An empty clock means the steady clock.
  StderrReporter(std::FILE* out, bool terminal, int columns = 80, Clock nowMs = {},
                 Verbosity verbosity = Verbosity::kNormal);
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

  // A line of the command line's own, e.g. where a picture was saved; not
  // when quiet.
  void Message(std::string_view text);
  // A line of the kind that a capture's steps are: shown where they are, on
  // a terminal or verbose (the heading of a capture of a series, the raw
  // file kept), so that a log gets one line a capture.
  void Aside(std::string_view text);
  // A line for the verbose alone: a line to or from the phone.
  void Detail(std::string_view text);

  bool IsTerminal() const { return terminal_; }
  Verbosity GetVerbosity() const { return verbosity_; }

  // Leaves the live line on screen and moves below it.
  void EndLiveLine();

 private:
  void DrawLive(std::string_view text);
  void DrawProgress();
  void PrintLine(std::string_view text);

  bool ShowsLiveLine() const { return terminal_ && verbosity_ == Verbosity::kNormal; }

  std::FILE* out_;
  bool terminal_;
  Verbosity verbosity_;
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
