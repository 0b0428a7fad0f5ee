/*
 * Gives the command line tests their reference picture, the texts for failure messages and a
 * private copy of the program. The test card is made on first use and kept for the whole run. A
 * CliCopy sets up its folder first; its Options() then direct a run there.
 */
#include "cli_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "vphone/test_card.h"

namespace zorvik::testing {

const std::vector<std::uint8_t>& TestCardBytes() {
  static const std::vector<std::uint8_t> bytes = vphone::MakeTestCard();
  return bytes;
}

const DecodedImage& TestCardPicture() {
  static const DecodedImage picture = ExpectedPicture(TestCardBytes());
  return picture;
}

std::string ReceivedText(const VphoneProcess& phone) {
  return ReceivedText(phone.ReceivedLinesOnceQuiet());
}

std::string ReceivedText(const std::vector<std::string>& lines) {
  // Runs of the same line (the chunk prompts) are shown once, with their count.
  std::string text = "phone received:\n";
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    while (j < lines.size() && lines[j] == lines[i]) ++j;
    // Lines A, A, A, B come out as "A  (x3)" and "B"; only neighbours are merged, so the order
    // stays visible.
    text += "  " + lines[i] + (j - i > 1 ? "  (x" + std::to_string(j - i) + ")" : "") + "\n";
    i = j;
  }
  return text;
}

std::string Printed(const CliResult& result) {
  const std::string end = result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                                             : "exit " + std::to_string(result.exitCode);
  return end + " after " + std::to_string(result.elapsed.count()) + " ms\n--- stderr:\n" +
         result.err + "--- stdout (" + std::to_string(result.out.size()) + " bytes):\n" +
         (result.out.size() < 2000 ? result.out : std::string("(long)")) + "\n";
}

bool UnderValgrind() {
  const char* preload = std::getenv("LD_PRELOAD");
  // Valgrind preloads its own vgpreload libraries into the process it runs.
  return preload != nullptr &&
         std::string_view(preload).find("vgpreload") != std::string_view::npos;
}

// program_ is built from dir_, so dir_ must be declared before it in the class.
CliCopy::CliCopy(const std::optional<std::string>& ini) : program_(dir_.File("zorvik-cli")) {
  std::filesystem::copy_file(ZORVIK_BIN_DIR "/zorvik-cli", program_);
  // Binary mode keeps the CR and LF bytes as given; nullopt makes no file, an empty string an
  // empty one.
  if (ini) std::ofstream(IniPath(), std::ios::binary) << *ini;
}

CliOptions CliCopy::Options() const {
  CliOptions options;
  options.program = program_;
  options.workDir = dir_.Path().string();
  // Keeps the settings of whoever runs the tests out of the result.
  options.env.push_back("XDG_CONFIG_HOME=" + dir_.File("config"));
  return options;
}

}  // namespace zorvik::testing
