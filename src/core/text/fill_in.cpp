/*
 * Copies the pattern, putting in a value wherever PlaceAt reports a place.
 */
#include "text/fill_in.h"

namespace zorvik {

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const int place = PlaceAt(pattern, i);
    // Places count from 1; one beyond the values given is copied as ordinary text.
    if (place > 0 && std::size_t(place) <= values.size()) {
      text += *(values.begin() + (place - 1));
      // With the loop's own step, three characters are passed over.
      i += 2;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace zorvik
