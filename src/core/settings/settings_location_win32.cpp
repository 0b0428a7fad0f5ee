// The settings stay beside the executable wherever they can: a copy that
// keeps its file with it, the unpacked zip, a per-user install. A program in
// a folder that the user can't write (Program Files) keeps them in the
// user's roaming application data instead, as the POSIX build keeps them in
// ~/.config.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "settings/settings_path.h"
#include "settings/settings_texts.h"
#include "sys/error_text_win32.h"
#include "sys/folder_probe.h"
#include "sys/wide_text_win32.h"

namespace zorvik {
namespace {

// FOLDERID_RoamingAppData, spelled out so that no library has to define it.
constexpr GUID kRoamingAppData = {
    0x3eb685db, 0x65f9, 0x4cf6, {0xa0, 0x3a, 0xe3, 0xef, 0x65, 0x72, 0x9f, 0x3d}};

std::string RoamingAppData() {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(kRoamingAppData, 0, nullptr, &folder);
  std::string text = SUCCEEDED(result) && folder != nullptr ? WideToUtf8(folder) : std::string();
  CoTaskMemFree(folder);
  return text;
}

bool IsThere(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The folder of `path` without its separator: "" for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// 0 when `folder` is there or was made, with one missing folder above it at
// most; else the system's error code.
DWORD MakeFolder(const std::string& folder, int parents) {
  if (folder.empty() || IsThere(folder)) return ERROR_SUCCESS;
  if (CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr)) return ERROR_SUCCESS;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS) return ERROR_SUCCESS;
  if (code != ERROR_PATH_NOT_FOUND || parents == 0) return code;
  if (const DWORD above = MakeFolder(FolderOf(folder), parents - 1); above != ERROR_SUCCESS) {
    return above;
  }
  return CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::string SettingsFile(const std::string& windowExecutable) {
  const std::string portable = SettingsPathFor(windowExecutable);
  if (IsThere(portable) || !ProbeFolderForWriting(FolderOf(portable))) return portable;
  const std::string roaming = RoamingAppData();
  if (roaming.empty()) return portable;  // no user's folder to keep them in
  return roaming + "\\Zorvik\\zorvik.ini";
}

std::optional<Error> MakeSettingsFolder(const std::string& path) {
  const DWORD code = MakeFolder(FolderOf(path), 1);
  if (code == ERROR_SUCCESS) return std::nullopt;
  const std::string reason = Win32ErrorText(code);
  return Error{ErrorKind::kSystem, "cannot make the folder of " + path + ": " + reason, reason};
}

std::string_view SettingsLocationText(Language language) {
  return Text(SettingsText::kWhereOnWindows, language);
}

}  // namespace zorvik
