#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "console.h"

namespace zorvik::cli {

void PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (err != INVALID_HANDLE_VALUE && GetConsoleMode(err, &mode)) {
    SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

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

}  // namespace zorvik::cli
