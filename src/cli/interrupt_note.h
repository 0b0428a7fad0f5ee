// The last words of a capture or a series that a signal ends. The program
// still ends at once, as any interrupted capture does (the handler that was
// there before, if any, runs next); standard error gets this text first, so
// that the series' sum stays the last line. One implementation per platform
// (interrupt_note_posix.cpp, interrupt_note_win32.cpp).
#pragma once

#include <string_view>

namespace zorvik::cli {

class InterruptNote {
 public:
  InterruptNote();
  // Puts back the handling there was before.
  ~InterruptNote();
  InterruptNote(const InterruptNote&) = delete;
  InterruptNote& operator=(const InterruptNote&) = delete;

  // What to write should Ctrl-C come now; cut to a few kilobytes.
  void Set(std::string_view text);

  // `line`, written before that text, only if `path` then names another
  // file than now: the file about to be written was put in place whole (a
  // signal in the middle of its write removes what was half written).
  // Nothing on Windows, where a signal lets the files under way finish.
  void SetKept(const std::string& path, std::string_view line);
  void ForgetKept();

  // Writes what was last set, now, for a series whose capture a signal
  // stopped: the program then ends by the signal itself. Nothing when no
  // series is under way.
  static void WriteNow();
};

}  // namespace zorvik::cli
