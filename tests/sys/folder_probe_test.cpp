// Whether a folder takes new files, asked of real folders; the test file
// never stays behind.
#include "sys/folder_probe.h"

#include <gtest/gtest.h>

#include "failure_text.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::TempDir;
using testing::WriteBytes;

TEST(ProbeFolderForWriting, AFolderThatTakesFilesKeepsNothingOfTheTry) {
  TempDir folder;
  EXPECT_EQ(FailureText(ProbeFolderForWriting(folder.Path().string())), "");
  // Whatever the probe creates must be gone when it returns.
  EXPECT_TRUE(folder.Names().empty());
}

TEST(ProbeFolderForWriting, AFolderThatIsNoneGivesTheSystemsReason) {
  TempDir folder;
  const std::string file = folder.File("file.txt");
  WriteBytes(file, std::vector<std::uint8_t>{'x'});
  for (const std::string& bad : {folder.File("missing"), folder.File("missing/deeper"), file}) {
    SCOPED_TRACE(bad);
    const std::optional<Error> error = ProbeFolderForWriting(bad);
    ASSERT_TRUE(error);
    // The reason stands in a field of its own and again inside the text, which also names the
    // folder asked about; the wording around them is left open.
    EXPECT_FALSE(error->reason.empty());
    EXPECT_NE(error->text.find(bad), std::string::npos) << error->text;
    EXPECT_NE(error->text.find(error->reason), std::string::npos) << error->text;
  }
  // The probe must not create the missing folders on its way, nor remove the file it was given as
  // a folder.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"file.txt"});
}

}  // namespace
}  // namespace zorvik
