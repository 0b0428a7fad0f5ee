// An INI text in the private-profile manner, parsed and edited without I/O.
//
// Section and key names compare case-insensitively (ASCII); the first of
// duplicate sections or keys wins; values are trimmed of blanks and lose one
// pair of enclosing quotes; lines that are not understood are kept as they
// are. Editing keeps every other line and the file's line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);

  // The value when the key is present (possibly empty), nothing when absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's value, or appends the key to its section, or the
  // section to the end of the document.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Serialize() const;

 private:
  std::vector<std::string> lines_;  // without their line ends
  std::string eol_ = "\r\n";
  bool finalEol_ = true;
};

// The private-profile integer: the decimal number at the start of the value
// (optional sign), 0 when it doesn't begin with one; the same rule as the
// phone's numbers (text/decimal.h).
int ProfileInt(std::string_view value);

}  // namespace zorvik
