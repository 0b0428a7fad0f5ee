// Reading one whole file from the phone with AT+FSFR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phone/phone_dialogue.h"

namespace zorvik {

// The long form of PhoneDialogue::PhoneReadFile once its names are checked:
// `wireName` is what goes into the command, `utf8Name` the caller's UTF-8 name
// (may be empty). Reports its own failures; see PhoneReadFile.
bool TransferFile(PhoneDialogue& phone, const std::string& name, const std::string& wireName,
                  const std::string& utf8Name, std::vector<std::uint8_t>& data, std::int32_t& size);

}  // namespace zorvik
