#include <stdio.h>

#include "frame/raw_source.h"
#include "sys/error_text_win32.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

// Windows opens no folder this way, and has no pipes or terminals under an
// ordinary path.
Result<StdFile> OpenRawSource(const std::string& path) {
  std::FILE* file = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (file == nullptr) {
    const std::string reason = Win32ErrorText(static_cast<DWORD>(_doserrno));
    return Error(ErrorKind::kSystem, reason, reason);
  }
  return StdFile(file);
}

}  // namespace zorvik
