// The names of a series, from a pattern with one number field.
#include "output_pattern.h"

#include <gtest/gtest.h>

namespace zorvik::cli {
namespace {

// -1 marks a pattern with a percent sequence that is neither %% nor an accepted number field. A
// zero flag needs a width after it, and three width digits are too many. Pairs are taken from the
// left: "%%%d" is a literal percent and then a field, while "%%d" is a literal percent and a plain
// letter.
TEST(OutputPattern, CountsFieldsAndRefusesEveryOtherPercent) {
  struct Row {
    const char* pattern;
    int fields;
  };
  const Row rows[] = {
      {"shot.png", 0},  {"shots/menu-%03d.png", 1},
      {"%d.png", 1},    {"a-%5d.png", 1},
      {"%d-%d.png", 2}, {"100%%-%d.png", 1},
      {"100%%.png", 0}, {"%s.png", -1},
      {"%x.png", -1},   {"%n.png", -1},
      {"%.png", -1},    {"%0d.png", -1},
      {"%-3d.png", -1}, {"%123d.png", -1},
      {"%lld.png", -1}, {"shot-%", -1},
      {"%%%d.png", 1},  {"%%d.png", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NumberFieldCount(row.pattern), row.fields) << row.pattern;
  }
}

// The width is a minimum, so 1234 under %03d keeps all four digits. Without the zero flag the
// padding is blanks, and %% comes out as a single percent.
TEST(OutputPattern, WritesTheNumberAsTheFieldSays) {
  struct Row {
    const char* pattern;
    std::int64_t number;
    const char* name;
  };
  const Row rows[] = {
      {"shots/menu-%03d.png", 1, "shots/menu-001.png"},
      {"shots/menu-%03d.png", 12, "shots/menu-012.png"},
      {"shots/menu-%03d.png", 1234, "shots/menu-1234.png"},
      {"%d.png", 7, "7.png"},
      {"a%3d.png", 5, "a  5.png"},
      {"100%%-%02d.bmp", 3, "100%-03.bmp"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ExpandPattern(row.pattern, row.number), row.name) << row.pattern;
  }
  EXPECT_EQ(ExpandPattern("%99d", 1), std::string(98, ' ') + "1") << "the widest field";
}

// Only a count of exactly one leads to expansion; a count of 0, 2 or -1 returns the pattern
// untouched, percent signs included.
TEST(OutputPattern, ANameWithoutOneFieldStandsAsItIs) {
  EXPECT_EQ(SeriesName("shot-%02d.png", 4), "shot-04.png");
  EXPECT_EQ(SeriesName("shot.png", 4), "shot.png");
  EXPECT_EQ(SeriesName("100%.png", 1), "100%.png");
  EXPECT_EQ(SeriesName("%d-%d.png", 1), "%d-%d.png");
}

}  // namespace
}  // namespace zorvik::cli
