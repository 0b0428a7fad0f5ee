// zorvik-cli's help, version and usage errors, as the real program prints them.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

// A row passes only if the exit status is 0, the text is found on standard output and standard
// error is exactly empty. The rows reach help in three ways: `--help` alone, a command followed by
// `--help`, and `help` followed by a command.
TEST(UsageTest, HelpAndVersionGoToStandardOutput) {
  struct Row {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Row rows[] = {
      {{"--help"}, "capture   capture the phone's screen"},
      {{"capture", "--help"}, "--raw FILE"},
      {{"help", "convert"}, "--format F"},
      {{"ports", "--help"}, "usage: zorvik-cli ports"},
      {{"--version"}, "zorvik-cli "},
  };
  for (const Row& row : rows) {
    const CliResult result = RunCli(row.args);
    EXPECT_EQ(result.exitCode, 0) << Printed(result);
    EXPECT_NE(result.out.find(row.mentions), std::string::npos) << Printed(result);
    EXPECT_EQ(result.err, "");
  }
}

// The mirror of the help test: exit status 2, the message on standard error, and not a byte on
// standard output, so a script that captures the output never takes an error for data.
TEST(UsageTest, UsageErrorsSayWhatAndExitTwo) {
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  // A message with a line end inside it also pins what follows: after "no command given" the very
  // next line must be the usage line. The first row passes no arguments at all.
  const Row rows[] = {
      {{}, "zorvik-cli: no command given\nusage: zorvik-cli <capture|convert|ports>"},
      {{"capture", "--bogus"}, "zorvik-cli: unknown option '--bogus'\nusage: zorvik-cli capture"},
      {{"capture", "--port"}, "zorvik-cli: option '--port' needs a value\n"},
      {{"capture", "-o", "x.jpg"}, "cannot tell the image format of 'x.jpg'"},
      {{"convert"}, "zorvik-cli: no raw file given\n"},
      {{"help", "bogus"}, "zorvik-cli: help: unknown command 'bogus'; the commands are capture, "},
      {{"capture", "--interval", "2"}, "zorvik-cli: --interval spaces the captures of a series"},
      {{"capture", "--port", "/dev/x", "--format", "bmp", "-o", "x.png"},
       "zorvik-cli: --format disagrees with the extension of 'x.png'"},
  };
  for (const Row& row : rows) {
    const CliResult result = RunCli(row.args);
    EXPECT_EQ(result.exitCode, 2) << Printed(result);
    // The message is searched for, not compared whole, so a row may leave out the start, as the
    // one for 'x.jpg' does, or whatever comes after it.
    EXPECT_NE(result.err.find(row.message), std::string::npos) << Printed(result);
    EXPECT_EQ(result.out, "");
  }
}

// The locale's variables decide, LC_ALL first, whether the locale is
// installed or not, and LANGUAGE under a locale that is not C; everything
// the command line prints follows.
TEST(UsageTest, HelpAndUsageErrorsFollowTheLocale) {
  const struct {
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::string says;  // on standard output for help, else on standard error
  } rows[] = {
      {{"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"},
       {"--help"},
       "Использование: zorvik-cli <команда> [параметры]\n"},
      {{"LC_ALL=", "LC_MESSAGES=ru_RU.UTF-8", "LANG=C.UTF-8"},
       {"capture", "--bogus"},
       "zorvik-cli: неизвестный параметр «--bogus»\n"},
      {{"LC_ALL=C.UTF-8", "LANG=ru_RU.UTF-8"}, {"convert"}, "zorvik-cli: no raw file given\n"},
      {{"LC_ALL=", "LC_MESSAGES=", "LANG="}, {"help", "ports"}, "usage: zorvik-cli ports ["},
      // LANGUAGE goes before a real locale, never before C.
      {{"LC_ALL=", "LANG=en_US.UTF-8", "LANGUAGE=de:ru:en"},
       {"convert"},
       "zorvik-cli: не задан файл RAW\n"},
      {{"LC_ALL=C.UTF-8", "LANGUAGE=ru"}, {"convert"}, "zorvik-cli: no raw file given\n"},
  };
  for (const auto& row : rows) {
    CliOptions options;
    // The row's variables go after the entries a default `CliOptions` already holds, which stay in
    // place.
    options.env.insert(options.env.end(), row.env.begin(), row.env.end());
    const CliResult result = RunCli(row.args, options);
    // The exit status picks the stream: 0 for the help rows, whose text is on standard output,
    // anything else for the usage errors. Help that failed would be looked for on standard error.
    const std::string& printed = result.exitCode == 0 ? result.out : result.err;
    // Stricter than a search: nothing may be printed ahead of the expected text, so a line in
    // another language before it fails the row.
    EXPECT_TRUE(printed.starts_with(row.says)) << Printed(result);
  }
}

}  // namespace
}  // namespace zorvik::testing
