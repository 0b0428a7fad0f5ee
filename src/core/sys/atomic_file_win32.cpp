// The temporary file is made beside the target, on the same volume, so that
// one move puts the whole of it in place; it is flushed to the disk first,
// so that a crash leaves the old file or the new one.
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "sys/atomic_file.h"
#include "sys/error_text_win32.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

namespace {

Error Reason(const std::string& path, DWORD code) {
  const bool memory = code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY;
  const std::string reason = Win32ErrorText(code);
  return {memory ? ErrorKind::kMemory : ErrorKind::kSystem, "cannot write " + path + ": " + reason,
          reason};
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
    bytes = bytes.subspan(done);
  }
  return true;
}

// Writes the whole of `bytes` to a new temporary file beside `path`, flushed
// to the disk; its name lands in `temp`. On failure the file is gone again and
// the system's error code is returned.
DWORD WriteTempBeside(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::wstring& temp) {
  static std::atomic<unsigned> counter{0};
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    // A short name of its own, so that a long target name leaves room for it.
    temp = Utf8ToWide(path.substr(0, path.find_last_of("\\/") + 1) + ".zorvik-" +
                      std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) +
                      ".tmp");
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return GetLastError();

  DWORD err = ERROR_SUCCESS;
  if (!WriteAll(file, bytes) || !FlushFileBuffers(file)) err = GetLastError();
  if (!CloseHandle(file) && err == ERROR_SUCCESS) err = GetLastError();
  if (err != ERROR_SUCCESS) DeleteFileW(temp.c_str());
  return err;
}

}  // namespace

std::optional<Error> WriteFileAtomically(const std::string& path,
                                         std::span<const std::uint8_t> bytes) {
  std::wstring temp;
  DWORD err = WriteTempBeside(path, bytes, temp);
  if (err != ERROR_SUCCESS) return Reason(path, err);
  // A read-only target makes the move fail, as an in-place write would.
  if (!MoveFileExW(temp.c_str(), Utf8ToWide(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = GetLastError();
    DeleteFileW(temp.c_str());
    return Reason(path, err);
  }
  return std::nullopt;
}

Result<NewFileOutcome> WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::wstring temp;
  DWORD err = WriteTempBeside(path, bytes, temp);
  if (err == ERROR_SUCCESS) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (MoveFileExW(temp.c_str(), Utf8ToWide(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
      return NewFileOutcome::kWritten;
    }
    err = GetLastError();
    DeleteFileW(temp.c_str());
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return NewFileOutcome::kNameTaken;
  }
  return Reason(path, err);
}

}  // namespace zorvik
