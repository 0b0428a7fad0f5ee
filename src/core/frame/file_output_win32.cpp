// The temporary file is made beside the target, on the same volume, so that
// one move puts the whole of it in place; it is flushed to the disk first,
// so that a crash leaves the old file or the new one.
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "frame/file_output.h"
#include "sys/error_text_win32.h"

namespace zorvik {

namespace {

std::string Reason(const std::string& path, DWORD code) {
  return "cannot write " + path + ": " + Win32ErrorText(code);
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

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  static std::atomic<unsigned> counter{0};
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string temp;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temp = path + ".tmp" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(counter++);
    file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return Reason(path, GetLastError());

  DWORD err = ERROR_SUCCESS;
  if (!WriteAll(file, bytes) || !FlushFileBuffers(file)) err = GetLastError();
  if (!CloseHandle(file) && err == ERROR_SUCCESS) err = GetLastError();
  // A read-only target makes the move fail, as an in-place write would.
  if (err == ERROR_SUCCESS &&
      !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = GetLastError();
  }
  if (err != ERROR_SUCCESS) {
    DeleteFileA(temp.c_str());
    return Reason(path, err);
  }
  return {};
}

}  // namespace zorvik
