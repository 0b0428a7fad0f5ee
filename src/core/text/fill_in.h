// Texts with numbered places, so that a sentence keeps its words in the order
// of its own language: "cannot write {1}: {2}".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zorvik {

// The number n (1 to 9) of the place "{n}" that begins at `at` in `pattern`,
// or 0 where none does.
constexpr int PlaceAt(std::string_view pattern, std::size_t at) {
  const bool place = at + 2 < pattern.size() && pattern[at] == '{' && pattern[at + 1] >= '1' &&
                     pattern[at + 1] <= '9' && pattern[at + 2] == '}';
  return place ? pattern[at + 1] - '0' : 0;
}

// The places of `pattern` as a set: bit n for "{n}".
constexpr unsigned PlacesIn(std::string_view pattern) {
  unsigned places = 0;
  for (std::size_t at = 0; at < pattern.size(); ++at) places |= (1u << PlaceAt(pattern, at)) & ~1u;
  return places;
}

// `pattern` with each "{n}" (n from 1 to 9) replaced by the n-th of `values`;
// a place without a value, and any other brace, stays as it is.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace zorvik
