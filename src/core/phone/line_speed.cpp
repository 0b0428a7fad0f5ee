/*
 * Reads speed text as a baud rate from 1 to 2147483647, falling back to 115200.
 */
#include "phone/line_speed.h"

#include <limits>

#include "text/decimal.h"

namespace zorvik {

std::int32_t BaudFromText(const std::string& text) {
  // The upper bound keeps the cast lossless.
  return static_cast<std::int32_t>(
      ParseWholeNumber(text, 1, std::numeric_limits<std::int32_t>::max()).value_or(kDefaultBaud));
}

}  // namespace zorvik
