// File modes: what a user may not read or write is refused, and a replaced
// file keeps its mode. The system's super-user reads and writes past modes,
// so the refusals are skipped when the tests run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "failure_text.h"
#include "frame/image_format.h"
#include "frame/raw_file.h"
#include "sys/atomic_file.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Checks how WriteFileAtomically and LoadRawFile act on POSIX file modes and symbolic links. Each
// test sets up its files in a fresh TempDir, makes the call, then looks at what is left as well as
// at the result. ModeOf masks off the file type that stat reports along with the mode, so its
// value compares directly with an octal constant.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A macro because GTEST_SKIP returns from the function it stands in; in a helper function it would
// end only the helper, and the test would run on.
#define SKIP_AS_ROOT() \
  if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by file modes"

TEST(FileModes, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  TempDir folder;
  const std::string kept = folder.File("kept.ini");
  WriteBytes(kept, {'o', 'l', 'd'});
  // Differs from the 0644 that a new file gets under a umask of 022, as the second half of the
  // test shows.
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  ASSERT_EQ(FailureText(WriteFileAtomically(kept, std::vector<std::uint8_t>{'n', 'e', 'w'})), "");
  EXPECT_EQ(ModeOf(kept), 0640u);
  EXPECT_EQ(ReadBytes(kept), (std::vector<std::uint8_t>{'n', 'e', 'w'}));

  // The umask belongs to the whole process, so it is put back right after the write. That write
  // uses EXPECT, as an ASSERT could return early and leave 022 in force.
  const mode_t old = umask(022);
  const std::string fresh = folder.File("fresh.bmp");
  EXPECT_EQ(FailureText(WriteFileAtomically(fresh, std::vector<std::uint8_t>{'x'})), "");
  umask(old);
  EXPECT_EQ(ModeOf(fresh), 0644u);
}

// A settings file or a picture kept behind a link: the file it leads to gets
// the content, and the link stays.
TEST(FileLinks, AReplacedLinkIsWrittenThrough) {
  TempDir folder;
  const std::string real = folder.File("real.ini");
  const std::string link = folder.File("link.ini");
  WriteBytes(real, {'o', 'l', 'd'});
  // A relative target is resolved from the link's own folder, not from the working directory.
  ASSERT_EQ(symlink("real.ini", link.c_str()), 0);
  ASSERT_EQ(FailureText(WriteFileAtomically(link, std::vector<std::uint8_t>{'n', 'e', 'w'})), "");
  struct stat info {};
  // lstat describes the link itself; stat would follow it and report real.ini.
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadBytes(real), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST(FileModes, AFileThatMayNotBeReadCannotBeOpened) {
  SKIP_AS_ROOT();
  TempDir folder;
  const std::string path = folder.File("secret.raw");
  WriteBytes(path, std::vector<std::uint8_t>(100, 1));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  FrameBuffer frame;
  // A value other than zero, so that even a failed load that only cleared the frame would be
  // noticed.
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), std::uint8_t{9});
  EXPECT_EQ(LoadRawFile(path, frame), RawLoadResult::kCannotOpen);
  EXPECT_TRUE(std::all_of(frame.Bytes().begin(), frame.Bytes().end(),
                          [](std::uint8_t b) { return b == 9; }));
}

TEST(FileModes, AReadOnlyFileOrFolderIsNotReplaced) {
  SKIP_AS_ROOT();
  TempDir folder;
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  const std::string file = folder.File("read-only.bmp");
  WriteBytes(file, old);
  // The folder can still be written, and a rename over the file would need no more than that, so
  // the refusal has to come from the file's own mode.
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(FailureText(WriteFileAtomically(file, std::vector<std::uint8_t>{'n'})),
            "cannot write " + file + ": Permission denied");
  EXPECT_EQ(ReadBytes(file), old);

  const std::filesystem::path locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string inside = (locked / "x.bmp").string();
  WriteBytes(inside, old);
  // Mode 0555 lets the folder be listed and entered but nothing be created in it. It is set last,
  // since x.bmp has to be put there first.
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  EXPECT_EQ(FailureText(WriteFileAtomically(inside, std::vector<std::uint8_t>{'n'})),
            "cannot write " + inside + ": Permission denied");
  EXPECT_EQ(ReadBytes(inside), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace zorvik
