#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

namespace zorvik::testing {

TempDir::TempDir() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (!error) {
    std::random_device entropy;
    // create_directory reports an existing folder as "not created": try
    // another name then.
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          base / ("zorvik-test-" + std::to_string(entropy()) + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
      if (error) break;
    }
  }
  std::fprintf(stderr, "can't make a temporary folder: %s\n",
               error ? error.message().c_str() : "every name is taken");
  std::abort();
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zorvik::testing
