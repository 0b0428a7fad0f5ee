#include <stdio.h>

#include "frame/raw_source.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

// Windows opens no folder this way, and has no pipes or terminals under an
// ordinary path.
StdFile OpenRawSource(const std::string& path) {
  return StdFile(_wfopen(Utf8ToWide(path).c_str(), L"rb"));
}

}  // namespace zorvik
