// The executable's path as the kernel knows it (Linux's /proc).
#include <filesystem>
#include <system_error>

#include "sys/executable_path.h"

namespace zorvik {

std::string ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace zorvik
