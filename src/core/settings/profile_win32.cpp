// The settings file through the system's own private-profile calls.
#include <windows.h>
// <windows.h> makes macros of these three names for its own calls (the ones
// that read win.ini); ours are functions of the same names.
#undef GetProfileString
#undef GetProfileInt
#undef WriteProfileString

#include <algorithm>
#include <vector>

#include "settings/profile.h"
#include "sys/error_text_win32.h"

namespace zorvik {

namespace {

// The private-profile calls look for a bare file name in the Windows folder;
// a relative path is made full so that it means what it means everywhere else.
std::string FullPath(const std::string& path) {
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def, const std::string& path,
                             std::size_t bufferSize) {
  std::vector<char> buffer(std::clamp<std::size_t>(bufferSize, 1, MAXDWORD), '\0');
  const DWORD length =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                               static_cast<DWORD>(buffer.size()), FullPath(path).c_str());
  return std::string(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1));
}

int GetProfileInt(const std::string& section, const std::string& key, int def,
                  const std::string& path) {
  return static_cast<int>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), def, FullPath(path).c_str()));
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    FullPath(path).c_str()) != FALSE;
}

// The system's calls read what they can and say nothing; this says what
// they would pass over.
std::optional<Error> ProfileFileProblem(const std::string& path) {
  const std::string full = FullPath(path);
  HANDLE file = CreateFileA(full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
    const std::string reason = Win32ErrorText(code);
    return Error{ErrorKind::kSystem, "cannot read " + path + ": " + reason, reason};
  }
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file, &size) != FALSE;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  const char* reason = !disk ? kNotAnOrdinaryFile
                       : sized && size.QuadPart > static_cast<LONGLONG>(kMaxSettingsBytes)
                           ? kSettingsTooLarge
                           : nullptr;
  if (reason == nullptr) return std::nullopt;
  return Error{ErrorKind::kSystem, "cannot read " + path + ": " + reason, reason};
}

}  // namespace zorvik
