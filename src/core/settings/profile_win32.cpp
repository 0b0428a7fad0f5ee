// The settings file through the system's own private-profile calls, in their
// wide forms: the file's path and its values may hold any character.
//
// The calls keep a file's encoding: an 8-bit file is read and written in the
// ANSI code page, a file that begins with the UTF-16LE byte-order mark as
// UTF-16. A value that the code page can't hold (a series folder named in
// another script) would be written as "?", so the file is made UTF-16 first.
#include <windows.h>
// <windows.h> makes macros of these three names for its own calls (the ones
// that read win.ini); ours are functions of the same names.
#undef GetProfileString
#undef GetProfileInt
#undef WriteProfileString

#include <algorithm>
#include <vector>

#include "settings/ini_encoding.h"
#include "settings/profile.h"
#include "sys/atomic_file.h"
#include "sys/error_text_win32.h"
#include "sys/file_texts.h"
#include "sys/wide_text_win32.h"
#include "text/codepage.h"

namespace zorvik {

namespace {

// The private-profile calls look for a bare file name in the Windows folder;
// a relative path is made full so that it means what it means everywhere else.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

constexpr const char* kCannotRead = "cannot read ";
constexpr const char* kCannotWrite = "cannot write ";

Error Because(const char* verb, const std::string& path, const std::string& reason) {
  return {ErrorKind::kSystem, verb + path + ": " + reason, reason};
}

Error Failure(const char* verb, const std::string& path, DWORD code) {
  return Because(verb, path, Win32ErrorText(code));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE OpenForReading(const std::wstring& file) {
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The whole file at `file` (`path`, for the error), or "" when it is missing.
Result<std::string> ReadWholeFile(const std::wstring& file, const std::string& path) {
  const Handle handle(OpenForReading(file));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return std::string();
    return Failure(kCannotWrite, path, code);
  }
  LARGE_INTEGER size{};
  if (GetFileType(handle.get()) != FILE_TYPE_DISK)
    return Because(kCannotWrite, path, NotAnOrdinaryFile());
  if (!GetFileSizeEx(handle.get(), &size)) return Failure(kCannotWrite, path, GetLastError());
  if (size.QuadPart > static_cast<LONGLONG>(kMaxSettingsBytes)) {
    return Because(kCannotWrite, path, SettingsTooLarge());
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  if (!bytes.empty() &&
      !ReadFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
    return Failure(kCannotWrite, path, GetLastError());
  }
  bytes.resize(got);
  return bytes;
}

// The file as UTF-16 behind its mark, with the text it had (none when it is
// missing): the system's calls read and write it as such from then on. A
// file that is UTF-16 already is left alone.
std::optional<Error> MakeUnicode(const std::wstring& file) {
  const std::string path = WideToUtf8(file);
  Result<std::string> bytes = ReadWholeFile(file, path);
  if (!bytes) return bytes.error();
  IniText text = DecodeIni(std::move(*bytes));
  if (text.encoding == IniEncoding::kUtf16Le) return std::nullopt;
  if (text.encoding == IniEncoding::kBytes) text.text = AnsiToUtf8(text.text);
  const std::string unicode = EncodeIni(text.text, IniEncoding::kUtf16Le);
  return WriteFileAtomically(
      path, {reinterpret_cast<const std::uint8_t*>(unicode.data()), unicode.size()});
}

}  // namespace

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def, const std::string& path,
                             std::size_t bufferSize) {
  std::vector<wchar_t> buffer(std::clamp<std::size_t>(bufferSize, 1, MAXDWORD), L'\0');
  const DWORD length = GetPrivateProfileStringW(
      Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), Utf8ToWide(def).c_str(), buffer.data(),
      static_cast<DWORD>(buffer.size()), FullPath(path).c_str());
  return WideToUtf8({buffer.data(), std::min<std::size_t>(length, buffer.size() - 1)});
}

int GetProfileInt(const std::string& section, const std::string& key, int def,
                  const std::string& path) {
  return static_cast<int>(GetPrivateProfileIntW(
      Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), def, FullPath(path).c_str()));
}

std::optional<Error> WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value, const std::string& path) {
  const std::wstring file = FullPath(path);
  if (!CodePageHolds(section + key + value)) {
    if (std::optional<Error> error = MakeUnicode(file)) return error;
  }
  if (!WritePrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(),
                                  Utf8ToWide(value).c_str(), file.c_str())) {
    // A call that fails without a reason of its own still failed to write.
    const DWORD code = GetLastError();
    return Failure(kCannotWrite, path, code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT);
  }
  return std::nullopt;
}

// The system's calls read what they can and say nothing; this says what
// they would pass over.
std::optional<Error> ProfileFileProblem(const std::string& path) {
  const Handle file(OpenForReading(FullPath(path)));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return Failure(kCannotRead, path, code);
  }
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file.get(), &size) != FALSE;
  const bool disk = GetFileType(file.get()) == FILE_TYPE_DISK;
  if (!disk) return Because(kCannotRead, path, NotAnOrdinaryFile());
  if (sized && size.QuadPart > static_cast<LONGLONG>(kMaxSettingsBytes)) {
    return Because(kCannotRead, path, SettingsTooLarge());
  }
  return std::nullopt;
}

}  // namespace zorvik
