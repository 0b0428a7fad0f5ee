// Where a stored raw screen file is read from.
#pragma once

#include <string>

#include "sys/error.h"
#include "sys/std_file.h"

namespace zorvik {

// The file at `path` opened for reading as bytes, or why it can't be, in
// the system's words. Only an ordinary file opens: a pipe without a writer
// or a terminal would block the reader for ever, and a folder is no file to
// read.
Result<StdFile> OpenRawSource(const std::string& path);

}  // namespace zorvik
