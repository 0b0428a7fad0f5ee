#include "language.h"

namespace zorvik::cli {

// Without any of the variables the C library's locale is "C": English.
Language SystemLanguage() { return Language::kEnglish; }

}  // namespace zorvik::cli
