/*
 * Checks that FillIn puts values into a pattern's numbered places, in whatever order and however
 * often they occur, and keeps a place without a value as plain text.
 */
#include "text/fill_in.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Places count from 1, so {0} is ordinary text even when a value is given.
TEST(FillIn, PutsEachValueInItsPlace) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    const char* text;
  } cases[] = {
      {"cannot write {1}: {2}", {"a.png", "No space left"}, "cannot write a.png: No space left"},
      {"{2} из {1}", {"10", "3"}, "3 из 10"},
      {"{1}{1}", {"ab"}, "abab"},
      {"no places", {"x"}, "no places"},
      {"{3} has no value, {0} is none, {x} and {1 stay",
       {"v"},
       "{3} has no value, {0} is none, {x} and {1 stay"},
      {"a value with a place of its own: {1}", {"{1}"}, "a value with a place of its own: {1}"},
      {"at the end {", {}, "at the end {"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillIn(c.pattern, c.values), c.text) << c.pattern;
}

}  // namespace
}  // namespace zorvik
