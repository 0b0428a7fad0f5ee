// The executable's path as the system's loader knows it.
#include <windows.h>

#include "sys/executable_path.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

std::string ExecutablePath() {
  // A path that fills the buffer may have been cut: grow and ask again.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return WideToUtf8(path);
    }
    if (path.size() >= 0x8000) return {};  // beyond the longest path Windows has
    path.resize(path.size() * 2);
  }
}

}  // namespace zorvik
