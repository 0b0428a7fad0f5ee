// Whether a folder takes new files, asked of real folders; the test file
// never stays behind.
#include "sys/folder_check.h"

#include <gtest/gtest.h>

#include "failure_text.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::TempDir;
using testing::WriteBytes;

TEST(CheckFolderWritable, AFolderThatTakesFilesKeepsNothingOfTheTest) {
  TempDir folder;
  EXPECT_EQ(FailureText(CheckFolderWritable(folder.Path().string())), "");
  EXPECT_TRUE(folder.Names().empty());
}

TEST(CheckFolderWritable, AFolderThatIsNoneSaysWhy) {
  TempDir folder;
  const std::string file = folder.File("file.txt");
  WriteBytes(file, std::vector<std::uint8_t>{'x'});
  // A folder that is missing, one whose parent is missing too, and an ordinary file where a folder
  // is expected.
  for (const std::string& bad : {folder.File("missing"), folder.File("missing/deeper"), file}) {
    SCOPED_TRACE(bad);
    const std::optional<Error> error = CheckFolderWritable(bad);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->text.starts_with("cannot write in " + bad + ": ")) << error->text;
    // Equal lengths would mean that no reason follows the colon.
    EXPECT_GT(error->text.size(), ("cannot write in " + bad + ": ").size());
  }
  // A failed check creates none of the missing folders and does not remove the ordinary file.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"file.txt"});
}

TEST(FolderOf, IsTheFolderPartOfAPath) {
  // A bare name has no folder part and gives an empty text, while a file in the root keeps the
  // slash, so the two stay distinct.
  EXPECT_EQ(FolderOf("shot.png"), "");
  EXPECT_EQ(FolderOf("shots/menu-%03d.png"), "shots");
  EXPECT_EQ(FolderOf("/tmp/a/b.png"), "/tmp/a");
  EXPECT_EQ(FolderOf("/b.png"), "/");
}

}  // namespace
}  // namespace zorvik
