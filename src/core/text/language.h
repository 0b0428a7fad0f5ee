// The two languages Zorvik speaks: the window always Russian, the command
// line the locale's.
#pragma once

namespace zorvik {

enum class Language { kEnglish, kRussian };

}  // namespace zorvik
