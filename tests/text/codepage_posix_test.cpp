// 8-bit names and UTF-8 through iconv: its own edge cases, and the locale's
// character set when nothing is pinned.
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

#include "pinned_code_page.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

using testing::Cp1251;

// What iconv adds to the cases every platform shares.
TEST_F(Cp1251, IconvEdgeCases) {
  EXPECT_EQ(AnsiToUtf8("\xB9"), "№");
  EXPECT_EQ(Utf8ToAnsi("\xD0\xD0\x9F"), "?\xCF");  // a cut character, then a whole one
  EXPECT_EQ(Utf8ToAnsi("x\xE2\x82"), "x?");        // cut at the very end
  // 0x98 is the one byte that 1251 leaves undefined.
  EXPECT_EQ(AnsiToUtf8("a\x98"
                       "b"),
            "a?b");
}

// Under a UTF-8 or plain ASCII locale both sides are the same bytes, even
// bytes that are not UTF-8.
TEST(LocaleCharset, UnderUtf8AndAsciiTheBytesPassUnchanged) {
  SetAnsiCodePageForTesting("");
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  for (const char* locale : {"C.UTF-8", "C"}) {
    ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
    for (std::string_view text :
         {std::string_view("/Фото/снимок.raw"), std::string_view("\xCF\xF0\xE8\xE2"),
          std::string_view("a\xFF\0b", 4), std::string_view("AT+FSCD=\"/\"")}) {
      EXPECT_EQ(AnsiToUtf8(text), text) << locale;
      EXPECT_EQ(Utf8ToAnsi(text), text) << locale;
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace zorvik
