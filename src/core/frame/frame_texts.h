// What the window and the command line say of the files they write and
// open, in the system's own words.
#pragma once

#include <string_view>

namespace zorvik::texts {

inline constexpr std::string_view kPictureSaved = "Снимок сохранён: ";
inline constexpr std::string_view kRawSaved = "Файл телефона сохранён: ";
inline constexpr std::string_view kFileOpened = "Открыт файл: ";

}  // namespace zorvik::texts
