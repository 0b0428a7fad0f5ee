// The Windows console beneath console.h, for the code that holds a bare
// handle (the interrupt note, which runs on a thread of the system's).
#pragma once

#include <windows.h>

#include <string_view>

namespace zorvik::cli {

// Whether `handle` is a console rather than a file or a pipe.
bool IsConsole(HANDLE handle);

// Writes UTF-8 `text` to the console `handle` as wide characters. False when
// not all of it was written.
bool WriteToConsole(HANDLE handle, std::string_view text);

}  // namespace zorvik::cli
