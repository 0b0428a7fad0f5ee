#include "phone/line_speed.h"

#include <charconv>

namespace zorvik {

std::int32_t BaudFromText(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value <= 0) return kDefaultBaud;
  return value;
}

}  // namespace zorvik
