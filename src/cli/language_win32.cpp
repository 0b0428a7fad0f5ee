/*
 * Maps the user's Windows display language to the program's: Russian of any region, else English.
 */
#include <windows.h>

#include "language.h"

namespace zorvik::cli {

Language SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::kRussian
                                                                   : Language::kEnglish;
}

}  // namespace zorvik::cli
