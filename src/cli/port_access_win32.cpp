#include "port_access.h"

namespace zorvik::cli {

// A COM port that denies access is held by another program; no group opens it.
std::optional<std::string> AccessAdvice(const std::string& /*port*/) { return std::nullopt; }

}  // namespace zorvik::cli
