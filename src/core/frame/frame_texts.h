// What the window and the command line say of the files they write and
// open, in the system's own words.
#pragma once

#include <string_view>

namespace zorvik::texts {

inline constexpr std::string_view kPictureSaved = "Снимок сохранён: ";
inline constexpr std::string_view kRawSaved = "Файл телефона сохранён: ";
inline constexpr std::string_view kFileOpened = "Открыт файл: ";
// The file's name, then the system's reason.
inline constexpr std::string_view kCannotWriteFile = "Не могу записать файл {1}: {2}";

}  // namespace zorvik::texts
