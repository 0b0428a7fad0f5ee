// Texts with numbered places, so that a sentence keeps its words in the order
// of its own language: "cannot write {1}: {2}".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zorvik {

// `pattern` with each "{n}" (n from 1 to 9) replaced by the n-th of `values`;
// a place without a value, and any other brace, stays as it is.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace zorvik
