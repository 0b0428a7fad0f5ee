// Writing files so that none is ever half-written.
#include "sys/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "failure_text.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(WriteFileAtomically, CreatesOrReplacesAndLeavesNothingElse) {
  TempDir folder;
  const std::string path = folder.File("picture.bmp");
  const std::vector<std::uint8_t> first(1000, 'a');
  // An empty text stands for success, so a failed write shows its own message in the test's
  // output.
  ASSERT_EQ(FailureText(WriteFileAtomically(path, first)), "");
  EXPECT_EQ(ReadBytes(path), first);

  // A longer file replaced by a shorter one keeps nothing of the old.
  const std::vector<std::uint8_t> second = {'b', 'c', 'd'};
  ASSERT_EQ(FailureText(WriteFileAtomically(path, second)), "");
  EXPECT_EQ(ReadBytes(path), second);

  ASSERT_EQ(FailureText(WriteFileAtomically(path, {})), "");
  EXPECT_TRUE(ReadBytes(path).empty());
  // The file written with no bytes is still there under its name, and no temporary file is left
  // from any of the three writes.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.bmp"});
}

TEST(WriteFileAtomically, FailuresNameThePathAndTheReasonAndLeaveNothing) {
  TempDir folder;
  const std::filesystem::path directory = folder.Path() / "taken";
  std::filesystem::create_directory(directory);
  const std::vector<std::uint8_t> bytes(10, 'x');

  // The parent folder is missing, and the write must fail rather than create it.
  const std::string missing = folder.File("no-such-folder/x.bmp");
  const std::optional<Error> failure = WriteFileAtomically(missing, bytes);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, ErrorKind::kSystem);
  const std::string& error = failure->text;
  // Searching backwards from position 0 can match only at the start, so 0 means the text begins
  // with this prefix; the next check wants a reason after it.
  EXPECT_EQ(error.rfind("cannot write " + missing + ": ", 0), 0u) << error;
  EXPECT_GT(error.size(), ("cannot write " + missing + ": ").size()) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no-such-folder"));

  // A folder in the way is not replaced.
  const std::string onFolder = FailureText(WriteFileAtomically(directory.string(), bytes));
  EXPECT_EQ(onFolder.rfind("cannot write " + directory.string() + ": ", 0), 0u) << onFolder;
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

TEST(WriteFileAtomically, WritesALargeFileWhole) {
  TempDir folder;
  const std::string path = folder.File("big.raw");
  std::vector<std::uint8_t> bytes(5u << 20);
  // Mixing in i >> 9 makes neighbouring 512-byte blocks differ: byte 0 is 0 but byte 512 is 1, so
  // a block lost or written twice shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i ^ (i >> 9));
  // The 3 bytes already there make this the replacement of a short file by a longer one.
  WriteBytes(path, {1, 2, 3});
  ASSERT_EQ(FailureText(WriteFileAtomically(path, bytes)), "");
  EXPECT_EQ(ReadBytes(path), bytes);
}

}  // namespace
}  // namespace zorvik
