/*
 * POSIX paths are narrow already, so neither direction changes a byte.
 */
#include "sys/file_path.h"

namespace zorvik {

std::filesystem::path FsPath(const std::string& path) { return path; }

std::string PathText(const std::filesystem::path& path) { return path.string(); }

}  // namespace zorvik
