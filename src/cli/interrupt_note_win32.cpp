#include <windows.h>

#include <string>

#include "console_win32.h"
#include "interrupt_note.h"
#include "interrupt_note_text.h"

namespace zorvik::cli {
namespace {

NoteText gNote;

void WriteNote() {
  const std::string_view text = gNote.Get();
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(err)) {
    WriteToConsole(err, text);
  } else {
    DWORD written = 0;
    WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// Runs on a thread of its own; the default handler after it ends the program.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  WriteNote();
  return FALSE;
}

}  // namespace

InterruptNote::InterruptNote() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

InterruptNote::~InterruptNote() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  gNote.Clear();
}

void InterruptNote::Set(std::string_view text) { gNote.Set(text); }

// A console's Ctrl-C stops the capture and lets its files finish: nothing is
// ever left half kept.
void InterruptNote::SetKept(const std::string& /*path*/, std::string_view /*line*/) {}
void InterruptNote::ForgetKept() {}

void InterruptNote::WriteNow() { WriteNote(); }

}  // namespace zorvik::cli
