// The system's own words for a failure: the text of its error box, or of the
// status for a command that got no answer. The window's table
// (app/outcome_view.*) says where each one shows; the command line says
// them where it has no sentence of its own. No I/O here.
#pragma once

#include <cstdint>
#include <string>

#include "phone/outcome.h"
#include "phone/phone_texts.h"

namespace zorvik {

// Empty for the outcomes the system has no words for: success, a stop, the
// silent failures, a port that does not open (each front end words that).
std::string FailureText(const Outcome& outcome, Language language = LanguageInUse());

// "Ошибка:  " and "Файл не найден." for the operation's own not-found code,
// else the code in decimal.
std::string ErrorCodeText(std::int32_t code, std::int32_t notFoundCode,
                          Language language = LanguageInUse());

}  // namespace zorvik
