// An INI text in the private-profile manner, parsed and edited without I/O.
//
// Section and key names compare case-insensitively (ASCII); the first of
// duplicate sections or keys wins; values are trimmed of blanks and lose one
// pair of enclosing quotes; lines that are not understood are kept as they
// are. Editing keeps every other line and the file's line ends.
//
// The document is the text itself, looked through line by line at each
// lookup and edited in place: its memory is the file's size, however many
// lines the file has.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

class IniDocument {
 public:
  // Takes the text over; pass a copy to keep one.
  static IniDocument Parse(std::string text);

  // The value when the key is present (possibly empty), nothing when absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's value, or appends the key to its section, or the
  // section to the end of the document.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The text, edits included.
  const std::string& Serialize() const;

 private:
  struct Line;
  struct Section;

  std::optional<Line> LineAt(std::size_t begin) const;
  std::string_view TextOf(const Line& line) const;
  std::optional<Section> FindSection(std::string_view section) const;
  std::optional<Line> FindKey(const Section& section, std::string_view key) const;
  void InsertLine(std::size_t at, std::string_view line);

  std::string text_;
  std::string eol_ = "\r\n";  // for lines put in; "\n" in a file of mixed line ends
  bool finalEol_ = true;      // whether the text ends in a line end
};

// The private-profile integer: the decimal number at the start of the value
// (optional sign), 0 when it doesn't begin with one; the same rule as the
// phone's numbers (text/decimal.h).
int ProfileInt(std::string_view value);

}  // namespace zorvik
