// What the end-to-end tests of zorvik-cli share: the virtual phone, what it
// was sent, and the picture its test card must come out as.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_process.h"
#include "image_files.h"
#include "vphone_process.h"

namespace zorvik::testing {

// The phone's test card as a raw file, and as ConvertFrame draws it.
const std::vector<std::uint8_t>& TestCardBytes();
const DecodedImage& TestCardPicture();

// The phone's log, one line each, for failure messages: once it has caught
// up, or as `lines` give it.
std::string ReceivedText(const VphoneProcess& phone);
std::string ReceivedText(const std::vector<std::string>& lines);

// Everything a run printed, for failure messages.
std::string Printed(const CliResult& result);

// Whether this test runs under valgrind, which its children run under too:
// a child started with closed streams finds valgrind's files in their
// place, and one run as another user cannot write valgrind's log.
bool UnderValgrind();

// A copy of zorvik-cli in a folder of its own, so that its zorvik.ini is the
// test's and never the build's shared one.
class CliCopy {
 public:
  // `ini`: the settings file's text; nothing: no settings file at all.
  explicit CliCopy(const std::optional<std::string>& ini);
  const std::string& Program() const { return program_; }
  std::string IniPath() const { return dir_.File("zorvik.ini"); }
  // The user's file, read when there is none beside the program: Options()
  // points XDG_CONFIG_HOME into this copy's folder.
  std::string UserIniPath() const { return dir_.File("config/zorvik/zorvik.ini"); }
  const TempDir& Dir() const { return dir_; }
  CliOptions Options() const;

 private:
  TempDir dir_;
  std::string program_;
};

}  // namespace zorvik::testing
