// Files that are no ordinary files, names near the longest a folder takes,
// and interrupts: an atomic write never puts an ordinary file where a device
// node or a pipe was, and no temporary file outlives it, an interrupt
// included. Device nodes are the test's own, made with mknod in its folder;
// making them needs root (as CI runs), so those rows are skipped otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "failure_text.h"
#include "fifo_reader.h"
#include "sys/atomic_file.h"
#include "sys/interrupt.h"
#include "sys/interrupt_posix.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::ReadFifoToEnd;
using testing::TempDir;

const std::vector<std::uint8_t> kBytes(100000, 0x5A);

// A character device like the system's own /dev/null (1,3), /dev/zero (1,5)
// or /dev/full (1,7), in the test's folder; false when this user can't.
bool MakeDevice(const std::string& path, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

TEST(AtomicWriteOnSpecialFiles, ADeviceIsWrittenInPlaceAndStaysADevice) {
  TempDir folder;
  const std::string null = folder.File("null");
  const std::string full = folder.File("full");
  if (!MakeDevice(null, 3) || !MakeDevice(full, 7)) {
    GTEST_SKIP() << "no device nodes for this user: " << std::strerror(errno);
  }
  const std::string link = folder.File("picture.png");
  ASSERT_EQ(symlink(null.c_str(), link.c_str()), 0);

  for (const std::string& target : {null, link}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(FailureText(WriteFileAtomically(target, kBytes)), "");
    EXPECT_TRUE(IsCharacterDevice(null));
  }
  // The device's own refusal is the reason, and the node stays.
  EXPECT_EQ(FailureText(WriteFileAtomically(full, kBytes)),
            "cannot write " + full + ": " + std::strerror(ENOSPC));
  EXPECT_TRUE(IsCharacterDevice(full));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"full", "null", "picture.png"}));
}

TEST(AtomicWriteOnSpecialFiles, APipeIsWrittenIntoAndOneNobodyReadsFailsAtOnce) {
  TempDir folder;
  const std::string pipe = folder.File("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  const auto start = std::chrono::steady_clock::now();
  const std::string alone = FailureText(WriteFileAtomically(pipe, kBytes));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(alone, "cannot write " + pipe + ": " + std::strerror(ENXIO));

  // With a reader, everything goes through the pipe, however much.
  std::future<std::vector<std::uint8_t>> read = ReadFifoToEnd(pipe);
  EXPECT_EQ(FailureText(WriteFileAtomically(pipe, kBytes)), "");
  EXPECT_EQ(read.get(), kBytes);

  struct stat info {};
  ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.png"});
}

// The temporary name is the folder's own, not the target's with a tail.
TEST(AtomicWriteNames, NamesUpToTheLongestAFolderTakesAreWritten) {
  TempDir folder;
  const long longest = pathconf(folder.Path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  for (long length = longest - 6; length <= longest; ++length) {
    SCOPED_TRACE(length);
    const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'n') + ".png";
    const std::string path = folder.File(name);
    EXPECT_EQ(FailureText(WriteFileAtomically(path, kBytes)), "");
    EXPECT_EQ(FailureText(WriteFileAtomically(path, kBytes)), "");  // and replaced
    EXPECT_EQ(testing::ReadBytes(path), kBytes);
    std::filesystem::remove(path);
    const Result<NewFileOutcome> fresh = WriteNewFile(path, kBytes);
    EXPECT_EQ(FailureText(fresh), "");
    std::filesystem::remove(path);
  }
  EXPECT_TRUE(folder.Names().empty());
}

// The process's exit, as its parent sees it: the signal that ended it, or
// 1000 + its exit code.
int Ended(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

TEST(Interrupts, ATemporaryFileGoesAndTheProcessEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir folder;
    const std::string temp = folder.File(".zorvik-test");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CleanUpOnInterrupt();
      const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      posix::WatchTempFile(temp);
      static_cast<void>(::write(fd, kBytes.data(), kBytes.size()));
      std::raise(signal);
      _exit(0);
    }
    EXPECT_EQ(Ended(child), signal);
    EXPECT_TRUE(folder.Names().empty());
  }
}

TEST(Interrupts, AFileNoLongerWatchedStaysAndAnIgnoredSignalStaysIgnored) {
  TempDir folder;
  const std::string kept = folder.File("kept");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);  // as nohup starts it
    CleanUpOnInterrupt();
    close(open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    posix::WatchTempFile(kept);
    posix::ForgetTempFile(kept);  // renamed into place, say
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    _exit(0);
  }
  EXPECT_EQ(Ended(child), SIGTERM);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace zorvik
