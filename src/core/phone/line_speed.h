// The line speed as the speed list or the settings give it, as text.
#pragma once

#include <cstdint>
#include <string>

namespace zorvik {

inline constexpr std::int32_t kDefaultBaud = 115200;

// The text as a whole decimal number; anything else (an empty selection
// among them) means the default speed. A speed of 0 would hang the line up,
// so it counts as "not a number" too.
std::int32_t BaudFromText(const std::string& text);

}  // namespace zorvik
