/*
 * Tests a folder by creating a hidden file in it, moving on to another name while one is taken.
 */
#include <windows.h>

#include <atomic>

#include "sys/error_text_win32.h"
#include "sys/folder_check.h"

namespace zorvik {

std::optional<std::string> FolderWriteProblem(const std::string& folder) {
  // Shared by all calls in the process, so that two threads testing one folder get different
  // names, such as those ending in -0 and -1.
  static std::atomic<unsigned> counter{0};
  const std::string shown = folder.empty() ? "." : folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = shown + "\\.zorvik-check-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(counter++);
    // Removed by the system as the handle closes, whatever else happens.
    const HANDLE file = CreateFileA(
        name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return std::nullopt;
    }
    const DWORD code = GetLastError();
    // A taken name says nothing about the folder, so it alone earns another try.
    if (code != ERROR_FILE_EXISTS) return Win32ErrorText(code);
  }
  return std::string("no free name for a test file");
}

}  // namespace zorvik
