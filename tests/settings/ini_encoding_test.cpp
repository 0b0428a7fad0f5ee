// The bytes of a settings file as its text: byte-order marks and UTF-16LE.
#include "settings/ini_encoding.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using namespace std::string_literals;

// A file's bytes are decoded to text plus the encoding they came in, and that encoding is what
// turns the text back into the same bytes. The byte-order mark is dropped from the text and lives
// on only in the encoding value. UTF-16LE becomes UTF-8; other bytes pass through unchecked.
TEST(IniEncoding, TheMarkGoesAndUtf16BecomesUtf8) {
  const struct {
    const char* what;
    // For the surrogate pair, the units D83D and DE00 join to U+1F600, which is F0 9F 98 80 in
    // UTF-8.
    std::string bytes;
    std::string text;
    IniEncoding encoding;
  } cases[] = {
      {"no mark", "[General]\r\n", "[General]\r\n", IniEncoding::kBytes},
      {"empty", "", "", IniEncoding::kBytes},
      {"UTF-8 mark", "\xEF\xBB\xBF[General]\r\n", "[General]\r\n", IniEncoding::kUtf8Bom},
      {"a mark alone", "\xEF\xBB\xBF", "", IniEncoding::kUtf8Bom},
      {"half a mark is text", "\xEF\xBB[G]", "\xEF\xBB[G]", IniEncoding::kBytes},
      {"UTF-16LE", "\xFF\xFE[\0G\0]\0\r\0\n\0"s, "[G]\r\n", IniEncoding::kUtf16Le},
      {"UTF-16LE, Cyrillic", "\xFF\xFE/\0\x24\x04\x3E\x04"s, "/\xD0\xA4\xD0\xBE",
       IniEncoding::kUtf16Le},
      {"UTF-16LE, a pair of surrogates", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80",
       IniEncoding::kUtf16Le},
      {"UTF-16LE, a lone surrogate", "\xFF\xFE\x00\xDEx\0"s, "?x", IniEncoding::kUtf16Le},
      {"UTF-16LE, an odd last byte", "\xFF\xFEx\0y"s, "x", IniEncoding::kUtf16Le},
      {"UTF-16LE, NUL characters", "\xFF\xFE\0\0a\0"s, "\0a"s, IniEncoding::kUtf16Le},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IniText decoded = DecodeIni(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, c.encoding);
  }
}

TEST(IniEncoding, WhatIsDecodedEncodesBackToTheSameBytes) {
  // The \xFF in the second row is not valid UTF-8 but survives, since only UTF-16LE is converted.
  for (const std::string& bytes : {"[General]\r\nComPort=COM3\r\n"s, "\xEF\xBB\xBF[G]\nA=\xFF\n"s,
                                   "\xFF\xFE[\0G\0]\0\r\0\n\0/\0\x24\x04\x3D\xD8\x00\xDE"s}) {
    const IniText decoded = DecodeIni(bytes);
    // Passing on the decoded encoding is what brings the mark back.
    EXPECT_EQ(EncodeIni(decoded.text, decoded.encoding), bytes);
  }
  // Bytes that are no UTF-8 can't be UTF-16: each becomes "?".
  EXPECT_EQ(EncodeIni("a\xFF\xC3", IniEncoding::kUtf16Le),
            "\xFF\xFE"
            "a\0?\0?\0"s);
}

}  // namespace
}  // namespace zorvik
