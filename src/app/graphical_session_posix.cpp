// Qt aborts when its platform finds no display; the window looks first, so
// that a start from a plain terminal or a service ends with a sentence.
#include <string_view>
#include <vector>

#include "start_options.h"

namespace zorvik::app {
namespace {

bool IsSet(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && *value != '\0';
}

// The value after Qt's option `name` ("-platform", also as "--platform").
std::string_view OptionValue(std::span<const std::string> args, std::string_view name) {
  std::string_view value;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg == name) value = args[++i];
  }
  return value;
}

// "wayland;xcb" or "xcb:option=value": the plugin names, in Qt's order of trying.
std::vector<std::string_view> PlatformNames(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    std::string_view entry = list.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty()) names.push_back(entry);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return names;
}

}  // namespace

bool HasGraphicalSession(std::span<const std::string> args, const EnvLookup& env) {
  const bool x11 = IsSet(env, "DISPLAY") || !OptionValue(args, "-display").empty();
  const bool wayland = IsSet(env, "WAYLAND_DISPLAY");

  std::string_view platform = OptionValue(args, "-platform");
  if (platform.empty() && IsSet(env, "QT_QPA_PLATFORM")) platform = env("QT_QPA_PLATFORM");
  const std::vector<std::string_view> names = PlatformNames(platform);
  if (names.empty()) return x11 || wayland;

  for (const std::string_view name : names) {
    if (name == "xcb") {
      if (x11) return true;
    } else if (name.starts_with("wayland")) {
      // Named outright, Wayland also finds its default socket in the runtime folder.
      if (wayland || IsSet(env, "XDG_RUNTIME_DIR")) return true;
    } else {
      return true;  // offscreen, minimal, vnc, eglfs, linuxfb: no session needed
    }
  }
  return false;
}

}  // namespace zorvik::app
