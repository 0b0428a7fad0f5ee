// The executable's path as the system's loader gives it, and the settings
// file beside it. The settings file itself is tested through the system's
// calls with the shared contract (tests/settings/profile_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/settings_path.h"
#include "sys/executable_path.h"

namespace zorvik {
namespace {

TEST(Win32ExecutablePath, IsTheFullPathOfThisTestAndGivesTheSettingsBesideIt) {
  const std::string path = ExecutablePath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_TRUE(path.ends_with(".exe")) << path;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  EXPECT_EQ(SettingsPathFor(path), path.substr(0, path.size() - 4) + ".ini");
}

}  // namespace
}  // namespace zorvik
