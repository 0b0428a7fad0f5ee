// Names that go into AT command lines between double quotes.
#pragma once

#include <string>
#include <string_view>

#include "phone/phone_texts.h"

namespace zorvik {

// A name is safe when it can't end the quoted field or the command line: no
// double quote and no control character (CR, LF and the rest below 0x20, DEL).
bool IsSafeAtName(std::string_view name);

// The error text for an unsafe name, with the offending characters made visible.
std::string UnsafeNameMessage(std::string_view name, Language language = LanguageInUse());

}  // namespace zorvik
