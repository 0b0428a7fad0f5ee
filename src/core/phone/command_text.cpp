/*
 * Puts together command and message strings, and settles the form in which a name is sent,
 * refusing one that fails the AT name check.
 */
#include "phone/command_text.h"

#include "phone/at_name.h"
#include "phone/phone_texts.h"
#include "text/codepage.h"

namespace zorvik {

std::string ErrorCodeText(std::int32_t code, std::int32_t notFoundCode, const PhoneTexts& texts) {
  std::string text(texts.errorPrefix);
  text += code == notFoundCode ? std::string(texts.fileNotFound) : std::to_string(code);
  return text;
}

std::string Concat(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

std::optional<std::string> WireName(const std::string& name, const std::string& utf8Name,
                                    Reporter& reporter, const PhoneTexts& texts) {
  std::string wire = utf8Name.empty() ? AnsiToUtf8(name) : utf8Name;
  // The check comes after the conversion because the converted bytes are what the command line
  // will carry.
  if (!IsSafeAtName(wire)) {
    reporter.ShowError(UnsafeNameMessage(wire, texts), kAppCaption);
    return std::nullopt;
  }
  return wire;
}

}  // namespace zorvik
