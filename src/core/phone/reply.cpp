/*
 * Reads single reply lines whose line end is already off. One group tells lines apart, by equality
 * for "OK" and by prefix for the rest; the other takes out the numbers and the quoted name.
 * Nothing is kept between calls.
 */
#include "phone/reply.h"

namespace zorvik {
bool IsOkLine(std::string_view line) { return line == kOkLine; }

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

bool IsCmeErrorLine(std::string_view line) { return StartsWith(line, kCmeErrorPrefix); }

std::int32_t CmeErrorCode(std::string_view line) {
  // A line shorter than the prefix gives 0, since substr throws when its start lies past the end.
  return line.size() < kCmeErrorPrefix.size() ? 0
                                              : ParseDecimal(line.substr(kCmeErrorPrefix.size()));
}

FileHeaderResult ParseFileHeader(std::string_view line) {
  // A line no longer than the prefix leaves nothing, which ends below as kMissingQuote.
  std::string_view rest = line.size() > kFileHeaderPrefix.size()
                              ? line.substr(kFileHeaderPrefix.size())
                              : std::string_view{};
  const std::size_t open = rest.find('"');
  if (open == std::string_view::npos) return {std::nullopt, FileHeaderError::kMissingQuote};
  const std::size_t close = rest.find('"', open + 1);
  if (close == std::string_view::npos) return {std::nullopt, FileHeaderError::kMissingQuote};
  const std::string_view name = rest.substr(open + 1, close - open - 1);
  if (name.size() > kMaxReplyName) return {std::nullopt, FileHeaderError::kNameTooLong};

  // Counting starts behind the closing quote, so commas inside the name don't matter: in
  // "a,b",0,0,0,1234 the fourth one leads to 1234.
  std::size_t at = close + 1;
  for (int commas = 0; commas < 4; ++commas) {
    const std::size_t comma = rest.find(',', at);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  const std::string_view size = rest.substr(at);
  if (!HasDecimalDigits(size)) return {std::nullopt, FileHeaderError::kNoSize};
  return {FileHeader{std::string(name), ParseDecimal(size)}, {}};
}

// The prefix itself is not examined: the number begins behind its length.
std::int32_t ParseChunkLength(std::string_view line) {
  return line.size() > kChunkHeaderPrefix.size()
             ? ParseDecimal(line.substr(kChunkHeaderPrefix.size()))
             : 0;
}

}  // namespace zorvik
