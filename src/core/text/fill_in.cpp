#include "text/fill_in.h"

namespace zorvik {

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool place = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
                       pattern[i + 1] <= '9' && pattern[i + 2] == '}';
    const std::size_t index = place ? std::size_t(pattern[i + 1] - '1') : values.size();
    if (index < values.size()) {
      text += *(values.begin() + index);
      i += 2;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace zorvik
