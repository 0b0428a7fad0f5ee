// Paths as the program holds them: text in a std::string, UTF-8 on Windows,
// whose system calls take UTF-16, and the file system's own bytes elsewhere.
// These two are the one way between that text and std::filesystem, whose
// narrow strings on Windows are in the ANSI code page, which can't hold
// every name.
#pragma once

#include <filesystem>
#include <string>

namespace zorvik {

std::filesystem::path FsPath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

}  // namespace zorvik
