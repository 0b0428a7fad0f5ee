// The pieces every phone operation builds its command lines and messages from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "phone/phone_texts.h"
#include "phone/reporter.h"

namespace zorvik {

// "Ошибка:  " and "Файл не найден." for the operation's own not-found code,
// else the code in decimal.
std::string ErrorCodeText(std::int32_t code, std::int32_t notFoundCode, const PhoneTexts& texts);

std::string Concat(std::string_view a, std::string_view b);

// The name as it goes on the wire (`utf8Name`, or `name` converted), or
// nothing, after an error box, when it would change the command line.
std::optional<std::string> WireName(const std::string& name, const std::string& utf8Name,
                                    Reporter& reporter, const PhoneTexts& texts);

}  // namespace zorvik
