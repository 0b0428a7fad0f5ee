#include "frame/raw_source.h"

namespace zorvik {

// Windows opens no folder this way, and has no pipes or terminals under an
// ordinary path.
StdFile OpenRawSource(const std::string& path) { return StdFile(std::fopen(path.c_str(), "rb")); }

}  // namespace zorvik
