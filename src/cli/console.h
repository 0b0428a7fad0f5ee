// The few things the command line needs from the console, one
// implementation per platform (console_posix.cpp, console_win32.cpp).
#pragma once

#include <cstdio>
#include <string_view>

namespace zorvik::cli {

// Makes the console understand the line-redraw escapes where it needs
// telling (Windows); nothing elsewhere.
void PrepareConsole();

// Writes UTF-8 `text` to `stream`, standard output or standard error. On a
// Windows console as wide characters, which read right whatever the
// console's code page; anywhere else, a pipe or a file, as the UTF-8 bytes
// themselves. False when not all of it was written.
bool WriteText(std::FILE* stream, std::string_view text);

// Whether standard error is a terminal, where progress redraws one line.
bool StderrIsTerminal();

// The width of the terminal on standard error; 80 when it can't be told.
int StderrColumns();

// Whether standard output is a terminal, where picture bytes have no place.
bool StdoutIsTerminal();

// Whether standard output and standard error go to the same place (one
// terminal, one log file), where a path printed on both would show twice.
bool StdoutGoesWithStderr();

// Standard output carries image bytes untranslated. False when it can't.
bool SetStdoutBinary();

// Standard input is read as bytes, untranslated. False when it can't.
bool SetStdinBinary();

// Whether the console is this process's alone: on Windows, a console program
// started from Explorer, whose window closes the moment it ends. Never
// elsewhere, where a terminal outlives its programs.
bool ConsoleIsOwn();

// Waits until a key is pressed on the console.
void WaitForKey();

}  // namespace zorvik::cli
