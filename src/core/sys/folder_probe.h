// Whether files can be made in a folder, tried for real: a file is created
// there and removed again. Mode bits can't tell (ACLs, read-only mounts, a
// full disk's quota, root), a try can. One implementation per platform.
#pragma once

#include <optional>
#include <string>

#include "sys/error.h"

namespace zorvik {

// Nothing when a new file could be created in `folder` ("" is the current
// folder), else the OS's reason. Nothing is left behind either way.
std::optional<Error> ProbeFolderForWriting(const std::string& folder);

}  // namespace zorvik
