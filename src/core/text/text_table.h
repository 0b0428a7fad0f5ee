// The one way a text is written and found: every module keeps its texts in
// a table of its own, a row an id (an enum class ending in kEnd), each
// language's wording beside the others:
//
//   enum class FrameText { kPictureSaved, ..., kEnd };
//   constexpr text::InEveryLanguage<FrameText> kTexts[] = {
//       {FrameText::kPictureSaved, "Picture saved: ", "Снимок сохранён: "},
//       ...
//   };
//   static_assert(text::IsComplete(kTexts));
//
// and its lookup, Text(FrameText id, Language language), returns
// text::Lookup(kTexts, id, language). IsComplete fails the build where an
// id has no row, a row stands out of the ids' order, a wording is empty, or
// the languages of a text differ in their numbered places ("{1}",
// text/fill_in.h). A text that counts something gives each language all of
// its plural forms (Counted, text/plural.h). A table that speaks only some
// languages (the window's: Russian alone) lists them, and its first one
// stands for any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "text/fill_in.h"
#include "text/language.h"
#include "text/plural.h"

namespace zorvik::text {

// One language's wording of a text: a sentence, or for a text that counts,
// a sentence for each plural form.
class Wording {
 public:
  constexpr Wording(std::string_view sentence) : forms_{sentence}, size_(1) {}

  template <typename... Forms>
  friend constexpr Wording Counted(Forms... forms);

  constexpr bool IsCounted() const { return counted_; }
  constexpr std::span<const std::string_view> Forms() const { return {forms_.data(), size_}; }

  // The form that goes with `count` in `language`, the wording's own; a
  // sentence for any count.
  constexpr std::string_view For(std::uint64_t count, Language language) const {
    return counted_ ? forms_[PluralFormOf(count, language)] : forms_[0];
  }

 private:
  constexpr Wording() = default;

  std::array<std::string_view, kMostPluralForms> forms_{};
  std::size_t size_ = 0;
  bool counted_ = false;
};

// A counted text's wording in one language, its plural forms in the order
// of that language's rule: Counted("{1} byte", "{1} bytes").
template <typename... Forms>
constexpr Wording Counted(Forms... forms) {
  static_assert(sizeof...(Forms) >= 1 && sizeof...(Forms) <= kMostPluralForms);
  Wording wording;
  wording.forms_ = {std::string_view(forms)...};
  wording.size_ = sizeof...(Forms);
  wording.counted_ = true;
  return wording;
}

// A text in the languages `kSpoken`, in that order: {id, wording, ...}.
template <typename Id, Language... kSpoken>
struct Row {
  static constexpr std::array<Language, sizeof...(kSpoken)> kLanguages{kSpoken...};

  template <typename... Wordings>
  constexpr Row(Id rowId, Wordings... wordings) : id(rowId), in{Wording(wordings)...} {
    static_assert(sizeof...(Wordings) == sizeof...(kSpoken),
                  "a row has one wording for each language of its table");
  }

  Id id;
  std::array<Wording, sizeof...(kSpoken)> in;
};

namespace detail {

template <typename Id, typename Indices>
struct EveryLanguageRow;

template <typename Id, std::size_t... kIndex>
struct EveryLanguageRow<Id, std::index_sequence<kIndex...>> {
  using Type = Row<Id, kEveryLanguage[kIndex]...>;
};

}  // namespace detail

// A row with a column for each language of kEveryLanguage: the rows of a
// module that both front ends show.
template <typename Id>
using InEveryLanguage =
    typename detail::EveryLanguageRow<Id,
                                      std::make_index_sequence<std::size(kEveryLanguage)>>::Type;

// A row of the window's texts, which are Russian alone.
template <typename Id>
using RussianOnly = Row<Id, Language::kRussian>;

// The column of `language` in a row; the first one for a language the row
// does not speak.
template <Language... kSpoken>
constexpr std::size_t ColumnOf(Language language) {
  constexpr Language spoken[] = {kSpoken...};
  for (std::size_t column = 0; column < sizeof...(kSpoken); ++column) {
    if (spoken[column] == language) return column;
  }
  return 0;
}

// The text `id` in `language` (a counted text's first form).
template <typename Id, Language... kSpoken, std::size_t kRows>
constexpr std::string_view Lookup(const Row<Id, kSpoken...> (&table)[kRows], Id id,
                                  Language language) {
  return table[std::size_t(id)].in[ColumnOf<kSpoken...>(language)].Forms().front();
}

// The text `id` of a table in one language.
template <typename Id, Language kOnly, std::size_t kRows>
constexpr std::string_view Lookup(const Row<Id, kOnly> (&table)[kRows], Id id) {
  return Lookup(table, id, kOnly);
}

// The text `id` in `language`, in the form that goes with `count`.
template <typename Id, Language... kSpoken, std::size_t kRows>
constexpr std::string_view Lookup(const Row<Id, kSpoken...> (&table)[kRows], Id id,
                                  Language language, std::uint64_t count) {
  using Of = Row<Id, kSpoken...>;
  const std::size_t column = ColumnOf<kSpoken...>(language);
  return table[std::size_t(id)].in[column].For(count, Of::kLanguages[column]);
}

// What keeps a table from being complete (IsComplete).
enum class TableFault {
  kNone,
  kNotOneRowAnId,  // fewer or more rows than ids
  kOutOfOrder,     // the n-th row is not that of the n-th id
  kEmpty,          // a wording, or a form of one, is empty
  kPlacesDiffer,   // the wordings of a text differ in their numbered places
  kFormCount,      // a counted text has not its language's number of forms
};

template <typename Id, Language... kSpoken, std::size_t kRows>
constexpr TableFault FaultOf(const Row<Id, kSpoken...> (&table)[kRows]) {
  using Of = Row<Id, kSpoken...>;
  if (kRows != std::size_t(Id::kEnd)) return TableFault::kNotOneRowAnId;
  for (std::size_t row = 0; row < kRows; ++row) {
    const Of& text = table[row];
    if (text.id != Id(row)) return TableFault::kOutOfOrder;
    bool counted = false;
    for (const Wording& wording : text.in) counted = counted || wording.IsCounted();
    const unsigned places = PlacesIn(text.in[0].Forms().front());
    for (std::size_t column = 0; column < text.in.size(); ++column) {
      const std::span<const std::string_view> forms = text.in[column].Forms();
      if (counted && forms.size() != PluralForms(Of::kLanguages[column])) {
        return TableFault::kFormCount;
      }
      for (std::string_view form : forms) {
        if (form.empty()) return TableFault::kEmpty;
        if (PlacesIn(form) != places) return TableFault::kPlacesDiffer;
      }
    }
  }
  return TableFault::kNone;
}

// For a static_assert under each table; a fault stops the build at the line
// below that names it.
template <typename Id, Language... kSpoken, std::size_t kRows>
consteval bool IsComplete(const Row<Id, kSpoken...> (&table)[kRows]) {
  switch (FaultOf(table)) {
    case TableFault::kNone:
      return true;
    case TableFault::kNotOneRowAnId:
      throw "the table has not one row for each id up to kEnd";
    case TableFault::kOutOfOrder:
      throw "a row stands out of the order of the ids";
    case TableFault::kEmpty:
      throw "a text is empty in one of its languages";
    case TableFault::kPlacesDiffer:
      throw "the languages of a text differ in their numbered places";
    case TableFault::kFormCount:
      throw "a counted text lacks forms that its language has, or has too many";
  }
  return false;
}

}  // namespace zorvik::text
