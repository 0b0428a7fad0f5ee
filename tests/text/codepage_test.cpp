// 8-bit names and UTF-8, the same on every platform once the code page is
// pinned to 1251: Cyrillic both ways, "?" for what the other side can't hold.
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pinned_code_page.h"

namespace zorvik {
namespace {

using testing::Cp1251;

TEST_F(Cp1251, CyrillicNamesGoBothWays) {
  const struct {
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
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
  }
}

TEST_F(Cp1251, WhatTheOtherSideCantHoldBecomesAQuestionMark) {
  const struct {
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
  for (const auto& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST_F(Cp1251, ALongNameIsConvertedWhole) {
  std::string ansi;
  std::string utf8;
  for (int i = 0; i < 3000; ++i) {
    ansi += "\xC0z";
    utf8 += "Аz";
  }
  EXPECT_EQ(AnsiToUtf8(ansi), utf8);
  EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
}

TEST(CodepageNames, UnknownCharsetsAreRefused) {
  EXPECT_THROW(SetAnsiCodePageForTesting("KOI8-X"), std::invalid_argument);
  SetAnsiCodePageForTesting("windows-1251");
  EXPECT_EQ(AnsiToUtf8("\xC0"), "А");
  SetAnsiCodePageForTesting("");
}

}  // namespace
}  // namespace zorvik
