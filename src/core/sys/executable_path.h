// The full path of this process's executable.
#pragma once

#include <string>

namespace zorvik {

std::string ExecutablePath();

}  // namespace zorvik
