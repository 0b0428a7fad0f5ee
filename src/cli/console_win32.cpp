#include "console_win32.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <algorithm>
#include <string>

#include "console.h"
#include "sys/wide_text_win32.h"

namespace zorvik::cli {

namespace {

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// Older consoles refuse a single write of more than 64 KiB.
constexpr std::size_t kConsoleChunk = 8192;

}  // namespace

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

bool WriteToConsole(HANDLE handle, std::string_view text) {
  const std::wstring wide = Utf8ToWide(text);
  for (std::size_t at = 0; at < wide.size();) {
    const auto chunk = static_cast<DWORD>(std::min(kConsoleChunk, wide.size() - at));
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + at, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    at += written;
  }
  return true;
}

// The console's code page is left as the user had it: the text goes to it
// as wide characters, never as bytes of a code page.
void PrepareConsole() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (err != INVALID_HANDLE_VALUE && GetConsoleMode(err, &mode)) {
    SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE handle = HandleOf(stream);
  if (!IsConsole(handle)) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // What the stream still holds goes first, so that the order stays.
  std::fflush(stream);
  return WriteToConsole(handle, text);
}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StdoutGoesWithStderr() {
  const HANDLE out = HandleOf(stdout);
  const HANDLE err = HandleOf(stderr);
  if (IsConsole(out) || IsConsole(err)) return IsConsole(out) && IsConsole(err);
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return GetFileInformationByHandle(out, &a) && GetFileInformationByHandle(err, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

int StderrColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return columns;
  }
  return 80;
}

bool SetStdoutBinary() { return _setmode(_fileno(stdout), _O_BINARY) != -1; }

bool SetStdinBinary() { return _setmode(_fileno(stdin), _O_BINARY) != -1; }

// The console of a program started from Explorer lists that program alone;
// one opened in cmd or PowerShell lists the shell too.
bool ConsoleIsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKey() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(in)) return;
  FlushConsoleInputBuffer(in);
  INPUT_RECORD record{};
  DWORD read = 0;
  while (ReadConsoleInputW(in, &record, 1, &read) && read == 1) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace zorvik::cli
