// The settings file of an installed program lives in the user's
// configuration folder (the XDG base directories); a zorvik.ini beside the
// executable still wins, so that a portable copy, the build tree and the
// tests keep theirs with them.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "settings/settings_path.h"
#include "settings/settings_texts.h"

namespace zorvik {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// $HOME, or the user's home in the password database when it is unset.
std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (home.empty()) {
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
      home = user->pw_dir;
    }
  }
  return home;
}

bool IsThere(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The folder of `path` when it is missing, and up to `parents` missing
// folders above it; never more, so that a home that is gone is not made anew.
// 0, or the errno of the folder that could not be made.
int MakeFolderOf(const std::string& path, int parents) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return 0;
  const std::string folder = path.substr(0, slash);
  if (IsThere(folder)) return 0;
  const std::size_t above = folder.rfind('/');
  if (above != std::string::npos && above > 0 && !IsThere(folder.substr(0, above))) {
    if (parents == 0) return ENOENT;
    if (const int error = MakeFolderOf(folder, parents - 1); error != 0) return error;
  }
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::string SettingsFile(const std::string& windowExecutable) {
  const std::string portable = SettingsPathFor(windowExecutable);
  if (IsThere(portable)) return portable;
  // A relative XDG_CONFIG_HOME is no configuration folder: it counts as unset.
  std::string config = Variable("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') {
    const std::string home = HomeFolder();
    if (home.empty()) return portable;  // no user to keep them for
    config = home + "/.config";
  }
  return config + "/zorvik/zorvik.ini";
}

// zorvik/ and the configuration folder it is in (~/.config), for the user
// alone, as desktops keep that folder.
std::optional<Error> MakeSettingsFolder(const std::string& path) {
  const int error = MakeFolderOf(path, 1);
  if (error == 0) return std::nullopt;
  const std::string reason = std::strerror(error);
  return Error{ErrorKind::kSystem, "cannot make the folder of " + path + ": " + reason, reason};
}

std::string_view SettingsLocationText(Language language) {
  return Text(SettingsText::kWhereOnPosix, language);
}

}  // namespace zorvik
