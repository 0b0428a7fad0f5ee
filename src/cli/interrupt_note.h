// The last words of a series that Ctrl-C ends. The program still ends at
// once, as any interrupted capture does (the handler that was there before,
// if any, runs next); standard error gets this text first, so that the
// series' sum stays the last line. One implementation per platform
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

  // Writes what was last set, now, for a series whose capture a signal
  // stopped: the program then ends by the signal itself. Nothing when no
  // series is under way.
  static void WriteNow();
};

}  // namespace zorvik::cli
