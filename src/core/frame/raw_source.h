// Where a stored raw screen file is read from.
#pragma once

#include <string>

#include "sys/std_file.h"

namespace zorvik {

// The file at `path` opened for reading as bytes, or nothing when it can't be.
// Only an ordinary file opens: a pipe without a writer or a terminal would
// block the reader for ever, and a folder is no file to read.
StdFile OpenRawSource(const std::string& path);

}  // namespace zorvik
