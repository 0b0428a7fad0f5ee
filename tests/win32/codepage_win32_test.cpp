// 8-bit names and UTF-8 through the system's code-page tables: the names it
// knows. The cases every platform shares are in tests/text.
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
