// Every Windows desktop is a graphical session.
#include "start_options.h"

namespace zorvik::app {

bool HasGraphicalSession(std::span<const std::string>, const EnvLookup&) { return true; }

}  // namespace zorvik::app
