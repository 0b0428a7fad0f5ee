// The reply rules on any line: the decimal rule, the final "OK", the
// "+CME ERROR:" code, the file header and the chunk header. Each is checked
// against a second, plainly written form of its rule, so that the fuzzer
// finds wrong answers as well as crashes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "phone/reply.h"
#include "require.h"

namespace {

using namespace zorvik;

// The decimal rule in 64-bit arithmetic, reduced modulo 2^32 at the end.
std::int32_t Decimal(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string_view::npos) return 0;
  std::uint64_t sign = 1;
  if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? ~std::uint64_t{0} : 1;
  std::uint64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = (value * 10 + static_cast<std::uint64_t>(text[i++] - '0')) & 0xFFFFFFFFu;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value * sign));
}

void CheckFileHeader(std::string_view line) {
  const FileHeaderResult parsed = ParseFileHeader(line);
  const std::string_view rest = line.size() > 7 ? line.substr(7) : std::string_view{};
  const std::size_t open = rest.find('"');
  const std::size_t close = open == rest.npos ? rest.npos : rest.find('"', open + 1);
  if (close == rest.npos) {
    Require(!parsed.header && parsed.error == FileHeaderError::kMissingQuote,
            "a header without both quotes is refused");
    return;
  }
  const std::string_view name = rest.substr(open + 1, close - open - 1);
  if (name.size() > kMaxReplyName) {
    Require(!parsed.header && parsed.error == FileHeaderError::kNameTooLong,
            "a name over 511 bytes is refused");
    return;
  }
  std::size_t at = close + 1;
  for (int commas = 0; commas < 4; ++commas) {
    const std::size_t comma = rest.find(',', at);
    if (comma == rest.npos) break;
    at = comma + 1;
  }
  // A size is a decimal number: blanks, one sign, then a digit at least.
  const std::string_view size = rest.substr(at);
  std::size_t digit = size.find_first_not_of(" \t\n\v\f\r");
  if (digit != size.npos && (size[digit] == '+' || size[digit] == '-')) ++digit;
  if (digit >= size.size() || size[digit] < '0' || size[digit] > '9') {
    Require(!parsed.header && parsed.error == FileHeaderError::kNoSize,
            "a header without a decimal size is refused");
    return;
  }
  Require(parsed.header && parsed.header->name == name, "the name is what the quotes hold");
  Require(parsed.header->size == Decimal(size), "the size is behind the fourth comma");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  Require(ParseDecimal(line) == Decimal(line), "the decimal rule");
  if (size >= 4) {
    // Any 32-bit pattern comes back from its signed and its unsigned decimal.
    const std::uint32_t bits = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                               std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    const auto pattern = static_cast<std::int32_t>(bits);
    Require(ParseDecimal(std::to_string(bits)) == pattern, "an unsigned decimal round trip");
    Require(ParseDecimal(std::to_string(pattern)) == pattern, "a signed decimal round trip");
  }

  Require(IsOkLine(line) == (line == "OK"), "only the whole line \"OK\" is the final result");
  const bool cme = line.substr(0, 11) == "+CME ERROR:";
  Require(IsCmeErrorLine(line) == cme, "an error line begins with \"+CME ERROR:\"");
  if (cme) Require(CmeErrorCode(line) == Decimal(line.substr(11)), "the error code");
  Require(ParseChunkLength(line) == (size > 7 ? Decimal(line.substr(7)) : 0),
          "the chunk length begins at the eighth character");
  CheckFileHeader(line);
  return 0;
}
