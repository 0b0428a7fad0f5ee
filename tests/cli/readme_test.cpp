// The README as a newcomer reads it: its synopsis is the usage of each
// command, word for word, and its examples are those of `zorvik-cli --help`
// and run as written in a folder of their own, against the virtual phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

namespace fs = std::filesystem;

// The lines of the first ```sh block after `after` in the README.
std::vector<std::string> ShBlockAfter(const std::string& readme, std::string_view after) {
  std::vector<std::string> lines;
  const std::size_t from = readme.find(after);
  if (from == std::string::npos) return lines;
  std::istringstream in(readme.substr(from));
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line == "```sh") {
      inside = true;
    } else if (inside && line == "```") {
      break;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Runs of white space as one blank, none at either end.
std::string Words(std::string_view text) {
  std::string words;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (words.empty() || words.back() == ' ')) continue;
    words += blank ? ' ' : c;
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

std::string Readme() { return ReadText(ZORVIK_SOURCE_DIR "/README.md"); }

// The example lines of `zorvik-cli --help`, without their prompt.
std::vector<std::string> HelpExamples() {
  const CliResult help = RunCli({"--help"});
  std::vector<std::string> examples;
  std::istringstream in(help.out.substr(help.out.find("Examples:\n")));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("  $ ")) examples.push_back(line.substr(4));
  }
  return examples;
}

TEST(ReadmeTest, TheSynopsisIsTheUsageOfEachCommand) {
  std::string usage;
  for (const char* command : {"capture", "convert", "ports"}) {
    const CliResult help = RunCli({"help", command});
    ASSERT_EQ(help.exitCode, 0) << Printed(help);
    const std::string first = help.out.substr(0, help.out.find("\n\n"));
    ASSERT_TRUE(first.starts_with("usage: ")) << first;
    usage += " " + first.substr(7);
  }
  std::string synopsis;
  for (const std::string& line : ShBlockAfter(Readme(), "### Command line")) synopsis += " " + line;
  EXPECT_EQ(Words(synopsis), Words(usage));
}

TEST(ReadmeTest, TheExamplesAreTheHelpsAndRunAsWritten) {
  const std::vector<std::string> examples =
      ShBlockAfter(Readme(), "The examples of `zorvik-cli --help`");
  ASSERT_EQ(examples, HelpExamples());

  // A folder of their own, the program on the PATH, the phone in its settings.
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliCopy cli("[General]\r\nComPort=" + phone->Path() + "\r\n");
  const fs::path work = cli.Dir().Path() / "work";
  fs::create_directory(work);
  for (std::string example : examples) {
    SCOPED_TRACE(example);
    const std::string port = "/dev/ttyUSB0";
    if (const std::size_t at = example.find(port); at != std::string::npos) {
      example.replace(at, port.size(), phone->Path());
    }
    CliOptions shell;
    shell.program = "/bin/sh";
    shell.workDir = work.string();
    shell.env = cli.Options().env;
    shell.env.push_back("PATH=" + cli.Dir().Path().string() + ":/usr/bin:/bin");
    const CliResult result = RunCli({"-c", example}, shell);
    EXPECT_EQ(result.exitCode, 0) << Printed(result);
  }
  for (const char* made : {"screen.png", "screen.raw", "big.bmp", "shots/menu-001.png",
                           "shots/menu-003.png", "screen.bmp"}) {
    EXPECT_TRUE(fs::exists(work / made)) << made;
  }
}

}  // namespace
}  // namespace zorvik::testing
