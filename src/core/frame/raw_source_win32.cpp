#include "frame/raw_source.h"

namespace zorvik {

// Windows opens no folder this way, and has no pipes or terminals under an
// ordinary path.
RawSource OpenRawSource(const std::string& path) { return RawSource(std::fopen(path.c_str(), "rb")); }

}  // namespace zorvik
