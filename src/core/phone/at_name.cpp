/*
 * Screens names byte by byte before they are quoted in an AT command, and spells out control bytes
 * when one is refused.
 */
#include "phone/at_name.h"

#include <cstdio>

namespace zorvik {
namespace {

bool IsUnsafe(unsigned char c) { return c == '"' || c < 0x20 || c == 0x7F; }

}  // namespace

bool IsSafeAtName(std::string_view name) {
  for (const char c : name) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    if (IsUnsafe(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string UnsafeNameMessage(std::string_view name, Language language) {
  std::string shown(Text(PhoneText::kUnsafeName, language));
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace zorvik
