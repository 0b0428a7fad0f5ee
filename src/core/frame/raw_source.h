// Where a stored raw screen file is read from.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace zorvik {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using RawSource = std::unique_ptr<std::FILE, FileCloser>;

// The file at `path` opened for reading as bytes, or nothing when it can't be.
// Only an ordinary file opens: a pipe without a writer or a terminal would
// block the reader for ever, and a folder is no file to read.
RawSource OpenRawSource(const std::string& path);

}  // namespace zorvik
