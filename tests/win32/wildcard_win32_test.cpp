// `convert *.raw` on Windows, where no shell expands the pattern: the rule
// by itself, and the expansion in a real folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "sys/file_path.h"
#include "temp_dir.h"
#include "wildcard.h"

namespace zorvik::cli {
namespace {

using zorvik::testing::TempDir;
using zorvik::testing::WriteText;

TEST(WildcardMatches, StarsQuestionMarksAndTheWindowsEndings) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
  } cases[] = {
      {L"*.RAW", L"SHOT.RAW", true},
      {L"*.RAW", L".RAW", true},
      {L"*.RAW", L"SHOT.RAWX", false},  // the short 8.3 name would match it
      {L"*.RAW", L"SHOT.PNG", false},
      {L"SHOT-?.RAW", L"SHOT-1.RAW", true},
      {L"SHOT-?.RAW", L"SHOT-12.RAW", false},
      {L"SHOT-?.RAW", L"SHOT-.RAW", false},
      {L"*-*.RAW", L"A-B-C.RAW", true},
      {L"A*B*C", L"AXBXXC", true},
      {L"A*B*C", L"AXBXXCX", false},
      {L"*", L"", true},
      {L"**", L"X", true},
      {L"СНИМОК*", L"СНИМОК 1.RAW", true},
      {L"*.*", L"README", true},  // every name, as on Windows
      {L"SHOT.*", L"SHOT", true},
      {L"SHOT.*", L"SHOTS", false},
      {L"*.", L"README", true},  // a name without any dot
      {L"*.", L"SHOT.RAW", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches)
        << PathText(c.pattern) << " against " << PathText(c.name);
  }
}

class WildcardFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.raw", "A.RAW", "снимок 2.raw", "shot.rawx", "notes.txt"}) {
      WriteText(dir.File(name), "x");
    }
    std::filesystem::create_directory(dir.Path() / "folder.raw");
  }
  TempDir dir;
};

// The files in the order of their names whatever their letter case, the
// folder as it was typed; no folder, and nothing that only the short name
// would match.
TEST_F(WildcardFolder, APatternBecomesTheFilesItMatches) {
  const std::string in = dir.File("");
  EXPECT_EQ(ExpandWildcards({in + "*.raw"}),
            (std::vector<std::string>{in + "A.RAW", in + "b.raw", in + "снимок 2.raw"}));
  EXPECT_EQ(ExpandWildcards({in + "СНИМОК ?.RAW", "-", in + "notes.txt"}),
            (std::vector<std::string>{in + "снимок 2.raw", "-", in + "notes.txt"}));
}

TEST_F(WildcardFolder, WhatMatchesNothingStaysAsGiven) {
  const std::string in = dir.File("");
  const std::vector<std::string> kept = {in + "*.bmp", in + "missing\\*.raw", in + "f*\\b.raw",
                                         "C:\\no such folder\\*.raw"};
  EXPECT_EQ(ExpandWildcards(kept), kept);
}

}  // namespace
}  // namespace zorvik::cli
