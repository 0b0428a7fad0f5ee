// Test bytes in which every value occurs, CR, LF, comma, quote and zero among
// them, in an order that repeats only after many kilobytes: a file or a
// transfer that drops, doubles or moves a byte shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvik::testing {

inline std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

// The same bytes as text, for the replies of a scripted phone.
inline std::string PatternText(std::size_t size) {
  const std::vector<std::uint8_t> bytes = Pattern(size);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zorvik::testing
