// Whether new files can be made in a folder now, asked before any work that
// would be lost if they could not (a picture read from the phone).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sys/error.h"

namespace zorvik {

// Makes a small file in `folder` (empty: the current folder) and removes it
// again: the one test that every file system, access list and read-only
// mount answers truthfully. Nothing when it worked, else why, with the OS's
// text: "cannot write in FOLDER: REASON".
std::optional<Error> CheckFolderWritable(const std::string& folder);

// The same test: nothing when it worked, else the OS's reason alone, for a
// caller that words the message itself.
std::optional<std::string> FolderWriteProblem(const std::string& folder);

// The folder of a file's path: "" for a bare name.
inline std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace zorvik
