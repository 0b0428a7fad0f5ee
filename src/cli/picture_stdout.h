// Standard output as the destination of a picture (`-o -`).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorvik::cli {

// Readies standard output for picture bytes. An empty string when it is
// ready; else the message, with `usage` set when the user has to redirect
// it (a terminal).
std::string PrepareStdoutForPicture(bool& usage);

// All bytes written and flushed.
bool WritePictureToStdout(std::span<const std::uint8_t> bytes);

}  // namespace zorvik::cli
