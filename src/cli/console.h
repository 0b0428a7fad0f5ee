// The few things the command line needs from the console, one
// implementation per platform (console_posix.cpp, console_win32.cpp).
#pragma once

namespace zorvik::cli {

// Makes the console show UTF-8 text and understand the line-redraw escapes
// where it needs telling (Windows); nothing elsewhere.
void PrepareConsole();

// Whether standard error is a terminal, where progress redraws one line.
bool StderrIsTerminal();

// The width of the terminal on standard error; 80 when it can't be told.
int StderrColumns();

// Whether standard output is a terminal, where picture bytes have no place.
bool StdoutIsTerminal();

// Standard output carries image bytes untranslated. False when it can't.
bool SetStdoutBinary();

// Standard input is read as bytes, untranslated. False when it can't.
bool SetStdinBinary();

}  // namespace zorvik::cli
