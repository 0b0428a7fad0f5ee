// 8-bit names and UTF-8 through the system's code-page tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "text/codepage.h"

namespace zorvik {
namespace {

class Win32Codepage : public ::testing::Test {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting("CP1251"); }
  void TearDown() override { SetAnsiCodePageForTesting(""); }
};

TEST_F(Win32Codepage, CyrillicNamesGoBothWays) {
  struct Case {
    std::string_view ansi;
    std::string_view utf8;
  } cases[] = {
      {"screenshot.raw", "screenshot.raw"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"/\xD4\xEE\xF2\xEE/\xF1\xED\xE8\xEC\xEE\xEA.raw", "/Фото/снимок.raw"},
      {"\xA8\xB8 \x88", "Ёё €"},
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
  }
}

TEST_F(Win32Codepage, WhatTheOtherSideCantHoldBecomesAQuestionMark) {
  struct Case {
    std::string_view utf8;
    std::string_view ansi;
  } cases[] = {
      {"日本.raw", "??.raw"},
      {"café", "caf?"},           // no look-alike "e"
      {"\xF0\x9F\x93\xB7", "?"},  // one character beyond 16 bits
      {"a\xFF"
       "b",
       "a?b"},        // not UTF-8 at all
      {"\xD0", "?"},  // cut in the middle of a character
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST_F(Win32Codepage, AnyCodePageNameTheSystemKnows) {
  SetAnsiCodePageForTesting("windows-1251");
  EXPECT_EQ(AnsiToUtf8("\xC0"), "А");
  SetAnsiCodePageForTesting("cp1252");
  EXPECT_EQ(AnsiToUtf8("\xC0"), "À");
  SetAnsiCodePageForTesting("UTF-8");
  EXPECT_EQ(Utf8ToAnsi("Привет"), "Привет");
  EXPECT_THROW(SetAnsiCodePageForTesting("KOI8-X"), std::invalid_argument);
  EXPECT_THROW(SetAnsiCodePageForTesting("CP99999"), std::invalid_argument);
}

TEST(Win32CodepageSystem, TheSystemsCodePageCarriesPlainAscii) {
  SetAnsiCodePageForTesting("");
  EXPECT_EQ(AnsiToUtf8("AT+FSCD=\"/\""), "AT+FSCD=\"/\"");
  EXPECT_EQ(Utf8ToAnsi("screenshot.raw"), "screenshot.raw");
}

}  // namespace
}  // namespace zorvik
