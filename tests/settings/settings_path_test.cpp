// Where the settings file lies: named after the executable, beside it.
#include "settings/settings_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sys/executable_path.h"

namespace zorvik {
namespace {

// Only a dot after the last separator starts an extension: "C:\dir.x\prog" gets .ini appended, and
// "E:.x\" has an empty name, giving "E:.x\.ini". A leading dot counts too, so ".hidden" becomes
// ".ini".
TEST(SettingsPathFor, ReplacesOrAppendsTheExtension) {
  const struct {
    const char* executable;
    const char* settings;
  } cases[] = {
      {"C:\\a.b\\zorvik.exe", "C:\\a.b\\zorvik.ini"},
      {"C:\\dir.x\\prog", "C:\\dir.x\\prog.ini"},
      {"D:prog", "D:prog.ini"},
      {"D:prog.exe", "D:prog.ini"},
      {"E:.x\\", "E:.x\\.ini"},
      {"/opt/my.app/zorvik", "/opt/my.app/zorvik.ini"},
      {"/usr/bin/zorvik", "/usr/bin/zorvik.ini"},
      {"name.tar.gz", "name.tar.ini"},
      {"zorvik.EXE", "zorvik.ini"},
      {"trailing.", "trailing.ini"},
      {"/home/u/.hidden", "/home/u/.ini"},
      {"", ".ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsPathFor(c.executable), c.settings) << c.executable;
}

TEST(WindowExecutableBeside, IsZorvikInTheSameFolder) {
  const struct {
    const char* beside;
    const char* window;
  } cases[] = {
      {"C:\\Tools\\zorvik-cli.exe", "C:\\Tools\\zorvik"},
      {"/opt/zorvik/bin/zorvik-cli", "/opt/zorvik/bin/zorvik"},
      {"D:zorvik-cli.exe", "D:zorvik"},
      {"zorvik-cli", "zorvik"},
      {"", "zorvik"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowExecutableBeside(c.beside), c.window) << c.beside;
}

// What the command line reads: zorvik.ini beside its own executable.
TEST(WindowExecutableBeside, GivesZorvikIniBesideThisExecutable) {
  namespace fs = std::filesystem;
  const fs::path executable = ExecutablePath();
  ASSERT_TRUE(executable.is_absolute()) << executable;
  // equivalent compares the folders on disk, not their spelling, so a link in either path does no
  // harm.
  EXPECT_TRUE(fs::equivalent(executable.parent_path(), ZORVIK_BIN_DIR)) << executable;
  // stem drops an .exe ending, so one name fits each platform.
  EXPECT_EQ(executable.stem().string(), "settings_test");

  // The two steps chained: settings_test gives zorvik in the same folder, and that gives
  // zorvik.ini.
  const fs::path shared = SettingsPathFor(WindowExecutableBeside(ExecutablePath()));
  EXPECT_EQ(shared.filename().string(), "zorvik.ini");
  EXPECT_TRUE(fs::equivalent(shared.parent_path(), ZORVIK_BIN_DIR)) << shared;
}

}  // namespace
}  // namespace zorvik
