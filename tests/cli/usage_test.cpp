// zorvik-cli's help, version and usage errors, as the real program prints them.
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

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

TEST(UsageTest, UsageErrorsSayWhatAndExitTwo) {
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  const Row rows[] = {
      {{}, "zorvik-cli: no command given\nusage: zorvik-cli <capture|convert|ports>"},
      {{"capture", "--bogus"}, "zorvik-cli: unknown option '--bogus'\nusage: zorvik-cli capture"},
      {{"capture", "--port"}, "zorvik-cli: option '--port' needs a value\n"},
      {{"capture", "-o", "x.jpg"}, "cannot tell the image format of 'x.jpg'"},
      {{"convert"}, "zorvik-cli: no raw file given\n"},
  };
  for (const Row& row : rows) {
    const CliResult result = RunCli(row.args);
    EXPECT_EQ(result.exitCode, 2) << Printed(result);
    EXPECT_NE(result.err.find(row.message), std::string::npos) << Printed(result);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace zorvik::testing
