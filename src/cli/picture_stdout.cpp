#include "picture_stdout.h"

#include <cstdio>

#include "console.h"

namespace zorvik::cli {

std::string PrepareStdoutForPicture(bool& usage) {
  usage = false;
  // Binary bytes on a terminal garble it; a pipe or a file was meant.
  if (StdoutIsTerminal()) {
    usage = true;
    return "standard output is a terminal: redirect it, or give -o FILE";
  }
  if (!SetStdoutBinary()) return "cannot switch standard output to binary";
  return "";
}

bool WritePictureToStdout(std::span<const std::uint8_t> bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace zorvik::cli
