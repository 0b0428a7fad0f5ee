// A C stream that closes itself.
#pragma once

#include <cstdio>
#include <memory>

namespace zorvik {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace zorvik
