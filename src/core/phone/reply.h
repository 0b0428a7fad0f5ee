// The phone's reply rules, as pure functions over line texts: no I/O here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "phone/wire.h"
#include "text/decimal.h"  // every number in a reply is read by ParseDecimal

namespace zorvik {

// The final result: the whole line equals "OK".
bool IsOkLine(std::string_view line);

// A line whose first 11 bytes are "+CME ERROR:".
bool IsCmeErrorLine(std::string_view line);
// The code behind "+CME ERROR:", by the decimal rule. Only for error lines.
std::int32_t CmeErrorCode(std::string_view line);

// The line begins with all of `prefix`.
bool StartsWith(std::string_view line, std::string_view prefix);

struct FileHeader {
  std::string name;     // the bytes between the two quotes
  std::int32_t size{};  // the announced size, by the decimal rule
};

enum class FileHeaderError { kMissingQuote, kNameTooLong, kNoSize };

// A line that begins with "+FSFR: ": the quoted name, then the size behind the
// fourth comma after the closing quote (behind the last one when there are
// fewer, right behind the quote when there is none). The size must be a
// decimal number there: with no digit at all the decimal rule would make it
// 0, a file of nothing, which the phone never said.
struct FileHeaderResult {
  std::optional<FileHeader> header;
  FileHeaderError error{};
};
FileHeaderResult ParseFileHeader(std::string_view line);

// The chunk length: the decimal number that begins at the eighth character.
std::int32_t ParseChunkLength(std::string_view line);

}  // namespace zorvik
