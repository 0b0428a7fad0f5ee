/*
 * Reads the environment once, at the first call, and keeps the result; text that isn't a number or
 * is below 1 gives 1.
 */
#include "time_factor.h"

#include <cstdlib>
#include <string>

namespace zorvik::testing {

int TimeFactor() {
  static const int factor = [] {
    const char* text = std::getenv("ZORVIK_TIME_FACTOR");
    if (text == nullptr) return 1;
    try {
      const int value = std::stoi(text);
      return value >= 1 ? value : 1;
    } catch (const std::exception&) {
      return 1;
    }
  }();
  return factor;
}

}  // namespace zorvik::testing
