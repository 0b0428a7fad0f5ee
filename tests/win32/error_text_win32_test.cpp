// The system's messages as the front ends quote them: asked for in the
// language in use, and in the system's own where it has none in that one,
// never a bare number for an error the system knows.
#include "sys/error_text_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/language.h"

namespace zorvik {
namespace {

TEST(Win32ErrorText, SpeaksTheLanguageInUseOrTheSystemsOwn) {
  const Language before = LanguageInUse();
  for (const Language language : kEveryLanguage) {
    SetLanguageInUse(language);
    const std::string text = Win32ErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(text.starts_with("Windows error")) << text;
    EXPECT_FALSE(text.ends_with("\n")) << text;
    std::printf("[ figures  ] language %d: %s\n", static_cast<int>(language), text.c_str());
  }
  // An error the system has no words for still says which it was.
  EXPECT_EQ(Win32ErrorText(0xDEADBEEF), "Windows error " + std::to_string(0xDEADBEEFu));
  SetLanguageInUse(before);
}

}  // namespace
}  // namespace zorvik
