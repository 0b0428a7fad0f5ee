// Where the settings live on POSIX systems: beside the window when a file is
// there, else in the user's configuration folder, which the first write makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "failure_text.h"
#include "settings/settings_path.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

// Sets (or, with nothing, unsets) a variable for one scope.
class ScopedVariable {
 public:
  // The old value is copied into a string before Set runs, because the pointer getenv returns may
  // go stale once setenv or unsetenv changes the variable.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // When the variable was unset before, old_ is empty and Set removes it again, so the next test
  // does not find an empty string in its place.
  ~ScopedVariable() { Set(old_); }
  // A copy would restore the old value a second time, at the end of its own scope.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Nothing and an empty string differ here: nullopt removes the variable, "" leaves it set but
  // empty. The cases below need both.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Kept as a bare pointer and used again in the destructor, so the name must outlive the object;
  // the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsFile, BesideTheWindowWhenThereElseTheUsers) {
  TempDir dir;
  const std::string window = dir.File("bin/zorvik");
  fs::create_directories(dir.Path() / "bin");
  const std::string home = dir.File("home");
  const struct {
    const char* what;
    std::string_view
        beside;  // what stands beside the window as zorvik.ini: "file", "folder", "link"
    std::optional<std::string> configHome;
    const std::string expected;
  } cases[] = {
      {"a file beside", "file", dir.File("xdg"), dir.File("bin/zorvik.ini")},
      {"a folder beside, as good as a file", "folder", dir.File("xdg"), dir.File("bin/zorvik.ini")},
      {"a link beside that leads nowhere", "link", dir.File("xdg"), dir.File("bin/zorvik.ini")},
      {"nothing beside: XDG_CONFIG_HOME", "", dir.File("xdg"), dir.File("xdg/zorvik/zorvik.ini")},
      {"XDG_CONFIG_HOME unset", "", std::nullopt, home + "/.config/zorvik/zorvik.ini"},
      {"XDG_CONFIG_HOME empty", "", "", home + "/.config/zorvik/zorvik.ini"},
      {"XDG_CONFIG_HOME relative, which counts as unset", "", "xdg",
       home + "/.config/zorvik/zorvik.ini"},
  };
  // One HOME serves all rows, while XDG_CONFIG_HOME is set anew in each pass and put back at its
  // end.
  const ScopedVariable homeVariable("HOME", home);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path ini = dir.Path() / "bin/zorvik.ini";
    // Clears what the row before left, be it file, folder or link; remove_all takes a link itself
    // and does not follow it.
    fs::remove_all(ini);
    if (c.beside == "file") WriteBytes(ini.string(), {'x'});
    if (c.beside == "folder") fs::create_directory(ini);
    // The target is never created, so a check that follows links would report nothing here, yet
    // the row expects the path beside the window.
    if (c.beside == "link") fs::create_symlink(dir.Path() / "nowhere", ini);
    const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(SettingsFile(window), c.expected);
  }
}

// Without HOME the password database names the home; the file is the user's all the same.
TEST(SettingsFile, HomeFromThePasswordDatabaseWhenHomeIsUnset) {
  const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
  const ScopedVariable home("HOME", std::nullopt);
  const std::string file = SettingsFile("/nonexistent/bin/zorvik");
  // The home differs from machine to machine, so only the ending and the leading slash are
  // checked.
  EXPECT_TRUE(file.ends_with("/.config/zorvik/zorvik.ini")) << file;
  EXPECT_EQ(file.front(), '/') << file;
}

// Starts from a home without .config, so one call has to make two levels, and each must come out
// as 0700.
TEST(MakeSettingsFolder, MakesTheFolderAndTheConfigFolderForTheUserOnly) {
  TempDir dir;
  const fs::path home = dir.Path() / "home";
  fs::create_directory(home);
  const fs::path file = home / ".config/zorvik/zorvik.ini";
  ASSERT_EQ(FailureText(MakeSettingsFolder(file.string())), "");
  for (const fs::path& folder : {home / ".config", home / ".config/zorvik"}) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(FailureText(MakeSettingsFolder(file.string())), "") << "once there, nothing to make";
  EXPECT_EQ(FailureText(MakeSettingsFolder(dir.File("beside.ini"))), "") << "the folder is there";

  // A home that is gone is not made anew.
  const fs::path gone = dir.Path() / "gone/.config/zorvik/zorvik.ini";
  // Here the home itself is missing above .config, so the call must fail and leave nothing behind.
  EXPECT_NE(FailureText(MakeSettingsFolder(gone.string())), "");
  EXPECT_FALSE(fs::exists(dir.Path() / "gone"));
}

}  // namespace
}  // namespace zorvik
