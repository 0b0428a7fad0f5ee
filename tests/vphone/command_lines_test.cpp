// Command lines cut out of the byte stream, whatever the line ends and
// however the bytes are split.
#include "vphone/command_lines.h"

#include <gtest/gtest.h>

namespace zorvik::vphone {
namespace {

using namespace std::string_view_literals;

std::vector<std::string> Split(std::initializer_list<std::string_view> pieces) {
  CommandLineSplitter splitter;
  std::vector<std::string> lines;
  for (const std::string_view piece : pieces) {
    splitter.Feed(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()),
                  lines);
  }
  return lines;
}

TEST(CommandLineSplitter, EndsLinesWithCrLfCrOrLf) {
  struct Case {
    std::initializer_list<std::string_view> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {{"ATZ\r\n"}, {"ATZ"}},
      {{"ATZ\r"}, {"ATZ"}},
      {{"ATZ\n"}, {"ATZ"}},
      {{"ATZ\r", "\nAT\r\n"}, {"ATZ", "AT"}},  // CR LF split across reads
      {{"AT", "Z", "\r", "\n"}, {"ATZ"}},
      {{"ATZ\n\rAT\r\r\n"}, {"ATZ", "AT"}},      // LF CR is two line ends
      {{"\r\n\r\n\n\r"}, {}},                    // empty lines are no lines
      {{"ATZ"}, {}},                             // no end yet
      {{"A\0B\r"sv}, {std::string("A\0B", 3)}},  // any other byte is text
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.pieces), c.lines);
}

TEST(CommandLineSplitter, KeepsTheStartOfAnOverlongLine) {
  const std::string longLine(kMaxCommandLine + 100, 'A');
  const std::vector<std::string> lines = Split({longLine, "\r\nATZ\r\n"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kMaxCommandLine, 'A'));
  EXPECT_EQ(lines[1], "ATZ");
}

}  // namespace
}  // namespace zorvik::vphone
