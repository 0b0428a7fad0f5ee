// The window's start before any window: its help and version, and the one
// line for a start without a graphical session, by the rules and by the real
// program.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_process.h"
#include "start_options.h"

namespace zorvik::app::testing {
namespace {

using zorvik::testing::CliOptions;
using zorvik::testing::CliResult;
using zorvik::testing::RunCli;

// Only whole words count, so "--helpme" opens the window, and options meant for Qt are passed
// over: "-platform xcb --version" still shows the version. With both words given, the earlier one
// decides.
TEST(StartArguments, HelpAndVersionEndTheStartTheFirstWins) {
  const struct {
    std::vector<std::string> args;
    StartAction action;
  } cases[] = {
      {{}, StartAction::kOpenWindow},
      {{"-platform", "offscreen"}, StartAction::kOpenWindow},
      {{"--helpme"}, StartAction::kOpenWindow},
      {{"--help"}, StartAction::kShowHelp},
      {{"-h"}, StartAction::kShowHelp},
      {{"-platform", "xcb", "--version"}, StartAction::kShowVersion},
      {{"-V"}, StartAction::kShowVersion},
      {{"--version", "--help"}, StartAction::kShowVersion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseStartArguments(c.args), c.action) << ::testing::PrintToString(c.args);
  }
}

// The rows fix an order of precedence. "-platform" beats QT_QPA_PLATFORM, so offscreen in the
// variable with "-platform xcb" and no DISPLAY finds no session. A named platform needs its own
// display: xcb isn't helped by WAYLAND_DISPLAY. In a list one usable entry is enough, so
// "wayland;xcb" with DISPLAY=":0" is found through xcb.
TEST(GraphicalSession, FoundFromThePlatformAndTheDisplayVariables) {
  using Env = std::map<std::string, std::string>;
  const struct {
    // Printed when the row fails, as the other fields alone wouldn't say which rule broke.
    const char* what;
    Env env;
    std::vector<std::string> args;
    bool found;
  } cases[] = {
      {"nothing at all", {}, {}, false},
      {"empty variables", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false},
      {"an X display", {{"DISPLAY", ":0"}}, {}, true},
      {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
      {"-display on the command line", {}, {"-display", ":1"}, true},
      {"offscreen by variable", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
      {"minimal with options", {{"QT_QPA_PLATFORM", "minimal:enable_fonts"}}, {}, true},
      {"offscreen by option", {}, {"-platform", "offscreen"}, true},
      {"--platform as Qt takes it too", {}, {"--platform", "offscreen"}, true},
      {"the option wins", {{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, false},
      {"xcb without X", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, {}, false},
      {"xcb with X", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, {}, true},
      {"wayland named, its socket found in the runtime folder",
       {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {},
       true},
      {"wayland named, nothing to find it by", {{"QT_QPA_PLATFORM", "wayland-egl"}}, {}, false},
      {"a list falls back to X", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, {}, true},
      {"a list of nothing usable", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, false},
      {"-platform as the last word, without its value", {}, {"-platform"}, false},
  };
  for (const auto& c : cases) {
    // Answers as getenv does, with null for a variable that isn't set and a pointer to "" for an
    // empty one, so both cases are reached. The row's map owns the text, which outlives the call.
    // The tester's own environment plays no part.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(HasGraphicalSession(c.args, lookup), c.found) << c.what;
  }
}

// The real program, with no display of any kind.
CliResult RunWindow(std::vector<std::string> args) {
  CliOptions options;
  options.program = ZORVIK_BIN_DIR "/zorvik";
  // All three are taken from the child's environment, since any of them could let a session be
  // found, as the table above shows, and the result would depend on the desktop where the tests
  // run.
  options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  return RunCli(std::move(args), options);
}

TEST(WindowStart, HelpAndVersionPrintWithoutADisplay) {
  const CliResult help = RunWindow({"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  // With a start position of 0, rfind can match only at the very beginning, so this checks a
  // prefix; the parts below may stand anywhere.
  EXPECT_EQ(help.out.rfind("Usage: zorvik [OPTION]...\n", 0), 0u) << help.out;
  for (const char* part :
       {"--version", "Files:", "zorvik.ini", "[General] BaudRate", "Examples:"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.err, "");

  const CliResult version = RunWindow({"-V"});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  // Compared whole, so one line and nothing else may be printed.
  EXPECT_EQ(version.out, "zorvik " ZORVIK_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

// No arguments means opening the window, which gets as far as the session check and ends there
// with status 1. The message goes to the error stream and standard output stays empty.
TEST(WindowStart, NoGraphicalSessionIsOneLineAndStatusOne) {
  const CliResult result = RunWindow({});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string(NoSessionText()) + "\n");
  // The check before takes its text from NoSessionText() itself and would pass with any wording;
  // this one holds the words a user needs to see.
  EXPECT_NE(result.err.find("graphical session"), std::string::npos);
}

}  // namespace
}  // namespace zorvik::app::testing
