#include "wildcard.h"

namespace zorvik::cli {

// The shell has expanded what was meant; a pattern that reaches the program
// was quoted, or matched nothing.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
  return arguments;
}

}  // namespace zorvik::cli
