// Default picture names: time-stamped, numbered rather than replacing a file.
#include "frame/picture_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::TempDir;

// Checks how saved pictures are named: a default made from a time, a number put before the
// extension, and WriteUnderFreeName, which tries numbered names until one is free and gives back
// the path it used or an error. The file helpers use plain streams, so what the tests read and
// plant doesn't pass through the code they check. FileNames returns a set, because a directory is
// listed in no fixed order.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(OutputNamingTest, DefaultNameCarriesTheLocalTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024. Single
  // digits are padded with a zero in the name.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(DefaultImageName(t), "screenshot-20240305-070809.png");
}

TEST(OutputNamingTest, NumberGoesBeforeTheExtensionOfTheFileName) {
  struct Row {
    std::string path;
    int number;
    std::string expected;
  };
  const Row rows[] = {
      {"shot.png", 1, "shot.png"},
      {"shot.png", 2, "shot-2.png"},
      {"shot.png", 12, "shot-12.png"},
      {"a/b.tar.png", 3, "a/b.tar-3.png"},
      {"pics.v2/shot", 2, "pics.v2/shot-2"},  // a dot in a folder is no extension
      {"C:\\x.y\\shot", 2, "C:\\x.y\\shot-2"},
      {".hidden", 2, ".hidden-2"},  // nor is a leading dot
      {"dir/.hidden", 2, "dir/.hidden-2"},
  };
  for (const Row& row : rows) {
    // Number 1 leaves the path as it is, so the first suffix is -2. It goes before the last dot of
    // the file name: b.tar.png becomes b.tar-3.png.
    EXPECT_EQ(NumberedName(row.path, row.number), row.expected) << row.path << " " << row.number;
  }
}

TEST(OutputNamingTest, NeverReplacesAFileAndLeavesNothingElseBehind) {
  TempDir dir;
  const std::string base = dir.File("screenshot-20240305-070809.png");
  // Takes number 3 in advance, so the third write has to step over it and end at 4.
  WriteFileBytes(dir.File("screenshot-20240305-070809-3.png"), "someone else's");

  std::vector<std::string> written;
  for (const char* content : {"first", "second", "third"}) {
    // The same base is passed each time; only the files already in the folder lead to a different
    // name.
    const Result<std::string> saved = WriteUnderFreeName(base, Bytes(content));
    ASSERT_TRUE(saved) << saved.error().text;
    written.push_back(*saved);
  }

  EXPECT_EQ(written, (std::vector<std::string>{base, dir.File("screenshot-20240305-070809-2.png"),
                                               dir.File("screenshot-20240305-070809-4.png")}));
  EXPECT_EQ(ReadFileBytes(written[0]), Bytes("first"));
  EXPECT_EQ(ReadFileBytes(written[1]), Bytes("second"));
  EXPECT_EQ(ReadFileBytes(written[2]), Bytes("third"));
  EXPECT_EQ(ReadFileBytes(dir.File("screenshot-20240305-070809-3.png")), Bytes("someone else's"));
  // No temporary file stays beside them.
  EXPECT_EQ(FileNames(dir.Path()),
            (std::set<std::string>{
                "screenshot-20240305-070809.png", "screenshot-20240305-070809-2.png",
                "screenshot-20240305-070809-3.png", "screenshot-20240305-070809-4.png"}));
}

TEST(OutputNamingTest, AFolderThatCantTakeTheFileGivesTheReason) {
  TempDir dir;
  const Result<std::string> saved = WriteUnderFreeName(dir.File("missing/shot.png"), Bytes("x"));
  ASSERT_FALSE(saved) << *saved;
  // A missing folder is no name clash that another number could solve, so it must end in an error
  // that names the path.
  EXPECT_EQ(saved.error().kind, ErrorKind::kSystem);
  EXPECT_NE(saved.error().text.find(dir.File("missing/shot.png")), std::string::npos)
      << saved.error().text;
  // An empty listing also shows that the missing folder was not created.
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

}  // namespace
}  // namespace zorvik
