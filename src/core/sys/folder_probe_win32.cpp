/*
 * Creates a new file named after the process id and a counter, and lets the closing of its handle
 * delete it.
 */
#include <windows.h>

#include <atomic>

#include "sys/error_text_win32.h"
#include "sys/folder_probe.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

std::optional<Error> ProbeFolderForWriting(const std::string& folder) {
  // Shared by all calls in the process, so probes on several threads get different names: process
  // 42 tries .zorvik-42-0, then .zorvik-42-1.
  static std::atomic<unsigned> counter{0};
  std::string prefix = folder.empty() ? std::string(".") : folder;
  if (prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  DWORD err = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name =
        Utf8ToWide(prefix + ".zorvik-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(counter++));
    // Gone again as soon as it is closed.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return std::nullopt;
    }
    err = GetLastError();
    // CREATE_NEW fails on a taken name instead of opening that file, so delete-on-close can't
    // remove one that was already there. Only this error is worth another name; the rest end the
    // loop and are reported.
    if (err != ERROR_FILE_EXISTS) break;
  }
  const std::string reason = Win32ErrorText(err);
  const bool memory = err == ERROR_NOT_ENOUGH_MEMORY || err == ERROR_OUTOFMEMORY;
  return Error{memory ? ErrorKind::kMemory : ErrorKind::kSystem,
               "cannot write into " + folder + ": " + reason, reason};
}

}  // namespace zorvik
