// The one way texts are written: the plural rules, the table's check and
// its lookup.
#include "text/text_table.h"

#include <gtest/gtest.h>

namespace zorvik::text {
namespace {

constexpr auto kEn = Language::kEnglish;
constexpr auto kRu = Language::kRussian;

TEST(PluralFormOf, EachLanguagesRule) {
  // A form is a position in the language's own list of wordings, so kFew and kOther can both be 1:
  // Russian has three forms, English two.
  constexpr std::size_t kOne = 0, kFew = 1, kMany = 2, kOther = 1;
  const struct {
    std::uint64_t count;
    Language language;
    std::size_t form;
  } cases[] = {
      {1, kRu, kOne},       {21, kRu, kOne},          {101, kRu, kOne},  {1000001, kRu, kOne},
      {2, kRu, kFew},       {4, kRu, kFew},           {22, kRu, kFew},   {154882, kRu, kFew},
      {0, kRu, kMany},      {5, kRu, kMany},          {11, kRu, kMany},  {12, kRu, kMany},
      {14, kRu, kMany},     {20, kRu, kMany},         {111, kRu, kMany}, {112, kRu, kMany},
      {154880, kRu, kMany}, {1, kEn, kOne},           {0, kEn, kOther},  {2, kEn, kOther},
      {21, kEn, kOther},    {UINT64_MAX, kRu, kMany},  // ends in 15
  };
  // Russian goes by the last digits, with 11 to 14 as the exception: 21 takes the first form and
  // 22 the second, but 111 and 112 take the third.
  for (const auto& c : cases) EXPECT_EQ(PluralFormOf(c.count, c.language), c.form) << c.count;
}

// kEnd has no row of its own; its value, 2, is the number of rows a complete table has.
enum class Id { kA, kB, kEnd };
using Bilingual = Row<Id, kEn, kRu>;

// The two languages may use the places in a different order, as kA does; what has to agree is
// which places occur.
constexpr Bilingual kComplete[] = {
    {Id::kA, "a {1} of {2}", "а {2} из {1}"},
    {Id::kB, Counted("{1} day", "{1} days"), Counted("{1} день", "{1} дня", "{1} дней")},
};
static_assert(IsComplete(kComplete));

constexpr Bilingual kRowMissing[] = {{Id::kA, "a", "а"}};
// The number of rows is right here, so only their order can give the table away.
constexpr Bilingual kOutOfOrder[] = {{Id::kB, "b", "б"}, {Id::kA, "a", "а"}};
// The second row repeats kA where kB is due, which counts as a fault of order and has no fault
// code of its own.
constexpr Bilingual kTwice[] = {{Id::kA, "a", "а"}, {Id::kA, "a", "а"}};
constexpr Bilingual kEmpty[] = {{Id::kA, "a", ""}, {Id::kB, "b", "б"}};
constexpr Bilingual kPlaceLost[] = {{Id::kA, "a {1}: {2}", "а {1}"}, {Id::kB, "b", "б"}};
constexpr Bilingual kPlaceAdded[] = {{Id::kA, "a", "а"}, {Id::kB, "b", "б {1}"}};
// Only the middle Russian form lacks {1}, so comparing just the first or last form would miss it.
constexpr Bilingual kFormPlaceLost[] = {
    {Id::kA, "a", "а"},
    {Id::kB, Counted("{1} day", "{1} days"), Counted("{1} день", "дня", "{1} дней")}};
// Russian needs three forms and gets two, though both wordings are sound in themselves.
constexpr Bilingual kFormMissing[] = {
    {Id::kA, "a", "а"}, {Id::kB, Counted("{1} day", "{1} days"), Counted("{1} день", "{1} дней")}};
// A text has to be counted in both languages or in neither.
constexpr Bilingual kCountedInOneLanguage[] = {
    {Id::kA, "a", "а"}, {Id::kB, "{1} days", Counted("{1} день", "{1} дня", "{1} дней")}};
// The blank form also lacks {1}, yet the fault expected is kEmpty, so emptiness has to be found
// before the places are compared.
constexpr Bilingual kFormEmpty[] = {
    {Id::kA, "a", "а"},
    {Id::kB, Counted("{1} day", ""), Counted("{1} день", "{1} дня", "{1} дней")}};

// What the static_assert under each table stops on; the builds of these
// tables would fail with the fault's own line.
TEST(FaultOf, NamesWhatKeepsATableFromBeingComplete) {
  // The faults are taken as values, so tables that a static_assert would reject can still be
  // examined in a running test.
  const struct {
    const char* what;
    TableFault found;
    TableFault fault;
  } cases[] = {
      {"complete", FaultOf(kComplete), TableFault::kNone},
      {"an id without a row", FaultOf(kRowMissing), TableFault::kNotOneRowAnId},
      {"rows out of order", FaultOf(kOutOfOrder), TableFault::kOutOfOrder},
      {"an id twice", FaultOf(kTwice), TableFault::kOutOfOrder},
      {"an empty wording", FaultOf(kEmpty), TableFault::kEmpty},
      {"a place lost", FaultOf(kPlaceLost), TableFault::kPlacesDiffer},
      {"a place added", FaultOf(kPlaceAdded), TableFault::kPlacesDiffer},
      {"a form without the place", FaultOf(kFormPlaceLost), TableFault::kPlacesDiffer},
      {"a form missing", FaultOf(kFormMissing), TableFault::kFormCount},
      {"counted in one language", FaultOf(kCountedInOneLanguage), TableFault::kFormCount},
      {"an empty form", FaultOf(kFormEmpty), TableFault::kEmpty},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.fault) << c.what;
}

TEST(Lookup, TheLanguageAskedAndTheFormOfTheCount) {
  EXPECT_EQ(Lookup(kComplete, Id::kA, kEn), "a {1} of {2}");
  EXPECT_EQ(Lookup(kComplete, Id::kA, kRu), "а {2} из {1}");
  const struct {
    std::uint64_t count;
    Language language;
    std::string_view text;
  } cases[] = {
      {1, kEn, "{1} day"}, {7, kEn, "{1} days"},  {21, kRu, "{1} день"},
      {3, kRu, "{1} дня"}, {13, kRu, "{1} дней"}, {0, kRu, "{1} дней"},
  };
  // The count only chooses the form: the text comes back with {1} still in it, for the caller to
  // fill in. 13 ends in 13, so it takes the third Russian form, not the second.
  for (const auto& c : cases) EXPECT_EQ(Lookup(kComplete, Id::kB, c.language, c.count), c.text);
  // A text that does not count has one wording for any number.
  EXPECT_EQ(Lookup(kComplete, Id::kA, kRu, 5), "а {2} из {1}");
}

// The window's texts are Russian alone: any language asked gets them, with
// Russian plural forms.
TEST(Lookup, ATableOfOneLanguageSpeaksItForAll) {
  // Completeness follows the table's own language, so a counted row needs the three Russian forms
  // and no English ones.
  constexpr RussianOnly<Id> kWindow[] = {
      {Id::kA, "Снимок"},
      {Id::kB, Counted("{1} снимок", "{1} снимка", "{1} снимков")},
  };
  static_assert(IsComplete(kWindow));
  // The language can be left out of the call.
  EXPECT_EQ(Lookup(kWindow, Id::kA), "Снимок");
  EXPECT_EQ(Lookup(kWindow, Id::kA, kEn), "Снимок");
  EXPECT_EQ(Lookup(kWindow, Id::kB, kEn, 2), "{1} снимка");
  EXPECT_EQ(Lookup(kWindow, Id::kB, kRu, 11), "{1} снимков");
}

}  // namespace
}  // namespace zorvik::text
