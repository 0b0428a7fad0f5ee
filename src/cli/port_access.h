// What a person can do about a port that refuses them for want of access,
// one implementation per platform (port_access_posix.cpp, _win32.cpp).
#pragma once

#include <optional>
#include <string>

namespace zorvik::cli {

// On Linux, when `port` is there and this user may not read and write it
// but its group may: the advice to join that group (`dialout` for most
// serial ports). Nothing where there is no such advice.
std::optional<std::string> AccessAdvice(const std::string& port);

}  // namespace zorvik::cli
