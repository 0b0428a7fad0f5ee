#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"

namespace zorvik::cli {

void PrepareConsole() {}

// A terminal takes the bytes as they are: the locale's, UTF-8 today.
bool WriteText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StdoutGoesWithStderr() {
  struct stat out {};
  struct stat err {};
  return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
         out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

int StderrColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// POSIX streams never translate bytes.
bool SetStdoutBinary() { return true; }
bool SetStdinBinary() { return true; }

bool ConsoleIsOwn() { return false; }

void WaitForKey() {}

}  // namespace zorvik::cli
