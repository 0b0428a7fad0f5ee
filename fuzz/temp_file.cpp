/*
 * Works out one path on the first request, registers its removal for the normal end of the
 * process, and replaces the file's content on each write.
 */
#include "temp_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zorvik::fuzz {
namespace {

std::string& Path() {
  // Built before the atexit() call below, hence destroyed after RemoveScratch() has run.
  static std::string path;
  return path;
}

void RemoveScratch() {
  if (!Path().empty()) std::remove(Path().c_str());
}

}  // namespace

const std::string& ScratchPath(const char* suffix) {
  std::string& path = Path();
  // With TMPDIR unset or empty, process 42 and suffix ".ini" give "/tmp/zorvik-fuzz-42.ini".
  if (path.empty()) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/zorvik-fuzz-" + std::to_string(::getpid()) +
           suffix;
    std::atexit(RemoveScratch);
  }
  return path;
}

void WriteScratch(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "can't write %s: %s\n", path.c_str(), std::strerror(errno));
    std::abort();
  }
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closed even after a short write; buffered bytes may fail only here.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "can't write %s: %s\n", path.c_str(), std::strerror(errno));
    std::abort();
  }
}

}  // namespace zorvik::fuzz
