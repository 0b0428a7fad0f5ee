// Our own INI module in real files, beyond the contract it shares with the
// system's calls (profile_test.cpp): the exact bytes it writes, files of any
// line end and size, and writes that never leave a damaged file behind.
//
// Refusals by file mode are skipped as root, whom modes don't stop; the
// refusals that hold for root too (a missing folder, a folder in the place of
// the file, a file in the place of a folder) always run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "failure_text.h"
#include "settings/profile.h"
#include "sys/file_texts.h"
#include "temp_dir.h"
#include "time_factor.h"

namespace zorvik {
namespace {

using testing::FailureText;

using testing::TempDir;

using testing::ReadText;
using testing::WriteText;

TEST(PosixProfile, FirstRunGivesTheDefaultsAndTheWritesCreateTheFile) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  EXPECT_EQ(GetProfileInt("General", "PIMS_mode", 0, ini), 0);
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini), "/");
  EXPECT_FALSE(std::filesystem::exists(ini)) << "reading creates nothing";

  EXPECT_EQ(FailureText(WriteProfileString("General", "ComPort", "/dev/ttyUSB0", ini)), "");
  EXPECT_EQ(FailureText(WriteProfileString("General", "BaudRate", "115200", ini)), "");
  EXPECT_EQ(FailureText(WriteProfileString("General", "PIMS_mode", "0", ini)), "");
  EXPECT_EQ(ReadText(ini),
            "[General]\r\nComPort=/dev/ttyUSB0\r\nBaudRate=115200\r\nPIMS_mode=0\r\n");
  EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "/dev/ttyUSB0");
}

// Line ends of LF alone; and an integer key that is present but empty reads
// as 0, not as its default.
TEST(PosixProfile, ReadsAFileWrittenByHandWithUnixLineEnds) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  WriteText(ini,
            "; kept by hand\n"
            "[general]\n"
            "comport=\n"
            "BaudRate=  57600  \n"
            "PIMS_mode=2\n"
            "Empty=\n"
            "Word=abc\n"
            "[Phone]\n"
            "ImagePath=\"/Pictures/Screens\"\n");
  // Present but empty is empty, not the default.
  EXPECT_EQ(GetProfileString("General", "ComPort", "COM1", ini), "");
  EXPECT_EQ(GetProfileInt("General", "BaudRate", 115200, ini), 57600);
  EXPECT_EQ(GetProfileInt("General", "PIMS_mode", 0, ini), 2);
  EXPECT_EQ(GetProfileInt("General", "Empty", 7, ini), 0);
  EXPECT_EQ(GetProfileInt("General", "Word", 7, ini), 0);
  EXPECT_EQ(GetProfileInt("General", "Missing", 7, ini), 7);
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini), "/Pictures/Screens");
}

TEST(PosixProfile, AWriteKeepsTheRestOfTheFileAndItsMode) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  const std::string before =
      "; port and speed\n[General]\nComPort=COM1\nBaudRate = 9600\n\n[Phone]\nImagePath=/Pics";
  WriteText(ini, before);
  ASSERT_EQ(chmod(ini.c_str(), 0600), 0);
  ASSERT_EQ(FailureText(WriteProfileString("General", "BaudRate", "57600", ini)), "");
  ASSERT_EQ(FailureText(WriteProfileString("General", "PIMS_mode", "1", ini)), "");
  EXPECT_EQ(ReadText(ini),
            "; port and speed\n[General]\nComPort=COM1\nBaudRate = 57600\nPIMS_mode=1\n\n"
            "[Phone]\nImagePath=/Pics");
  struct stat info {};
  ASSERT_EQ(stat(ini.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"zorvik.ini"}) << "no temporary file left";
}

TEST(PosixProfile, ATenMegabyteFileIsReadAndWritten) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  std::string text = "[Padding]\r\n";
  while (text.size() < (10u << 20)) text += "Line" + std::to_string(text.size()) + "=x\r\n";
  text += "[Phone]\r\nImagePath=/deep\r\n";
  WriteText(ini, text);
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini), "/deep");
  ASSERT_EQ(FailureText(WriteProfileString("General", "ComPort", "COM2", ini)), "");
  EXPECT_EQ(ReadText(ini), text + "\r\n[General]\r\nComPort=COM2\r\n");
}

TEST(PosixProfile, WhatCannotBeWrittenGivesTheReasonAndLeavesTheFileAsItWas) {
  TempDir folder;
  // No folder to put the file in.
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1",
                                           folder.File("no-such-folder/zorvik.ini"))),
            "");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no-such-folder"));
  // A folder where the file should be.
  const std::string taken = folder.File("taken.ini");
  std::filesystem::create_directory(taken);
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1", taken)), "");
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", taken), "none");
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  // A file where a folder should be.
  const std::string file = folder.File("plain");
  WriteText(file, "x");
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1", file + "/zorvik.ini")),
            "");
  EXPECT_EQ(ReadText(file), "x");
}

TEST(PosixProfile, AReadOnlyFileOrFolderGivesTheReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by file modes";
  TempDir folder;
  const std::string old = "[General]\r\nComPort=COM1\r\n";

  const std::string readOnly = folder.File("read-only.ini");
  WriteText(readOnly, old);
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM2", readOnly)), "");
  EXPECT_EQ(ReadText(readOnly), old);

  const std::string unreadable = folder.File("unreadable.ini");
  WriteText(unreadable, old);
  ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);
  EXPECT_EQ(GetProfileString("General", "ComPort", "def", unreadable), "def");
  EXPECT_NE(FailureText(WriteProfileString("General", "BaudRate", "1", unreadable)), "");
  ASSERT_EQ(chmod(unreadable.c_str(), 0600), 0);
  EXPECT_EQ(ReadText(unreadable), old);

  const std::filesystem::path locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string inside = (locked / "zorvik.ini").string();
  WriteText(inside, old);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM2", inside)), "");
  EXPECT_EQ(ReadText(inside), old);
  EXPECT_NE(
      FailureText(WriteProfileString("General", "ComPort", "COM2", (locked / "new.ini").string())),
      "");
  EXPECT_FALSE(std::filesystem::exists(locked / "new.ini"));
}

// What is no ordinary file reads as missing at once, is named with its
// reason, and is never written over: a pipe (which would block the reader),
// a folder, a device (which would fill the memory) and a link to one.
TEST(PosixProfile, WhatIsNoOrdinaryFileReadsAsMissingAtOnceAndIsNeverWritten) {
  TempDir folder;
  struct Row {
    std::string path;
    std::string reason;
  };
  std::vector<Row> rows;
  const std::string pipe = folder.File("pipe.ini");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  rows.push_back({pipe, NotAnOrdinaryFile()});
  const std::string dir = folder.File("folder.ini");
  std::filesystem::create_directory(dir);
  rows.push_back({dir, std::strerror(EISDIR)});
  const std::string zero = folder.File("zero");
  if (mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
    const std::string link = folder.File("link.ini");
    ASSERT_EQ(symlink(zero.c_str(), link.c_str()), 0);
    rows.push_back({zero, NotAnOrdinaryFile()});
    rows.push_back({link, NotAnOrdinaryFile()});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetProfileString("General", "ComPort", "none", row.path), "none");
    EXPECT_EQ(GetProfileInt("General", "BaudRate", 7, row.path), 7);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              testing::Ceiling(std::chrono::milliseconds(1000)));
    const std::optional<Error> problem = ProfileFileProblem(row.path);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text, "cannot read " + row.path + ": " + row.reason);
    EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1", row.path)), "");
  }
  struct stat info {};
  EXPECT_TRUE(lstat(pipe.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  if (rows.size() > 2) {
    EXPECT_TRUE(lstat(zero.c_str(), &info) == 0 && S_ISCHR(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.ini")));
  }
  // A missing file is no problem: it is the first run.
  EXPECT_FALSE(ProfileFileProblem(folder.File("missing.ini")));
}

TEST(PosixProfile, AFileOver16MiBIsRefusedAndLeftAsItWas) {
  TempDir folder;
  const std::string keys = "[General]\r\nComPort=COM5\r\n";
  const auto padded = [&keys](std::size_t size) {
    std::string text(size - keys.size(), '\n');
    return text + keys;
  };
  const std::string atCap = folder.File("at-cap.ini");
  WriteText(atCap, padded(kMaxSettingsBytes));
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", atCap), "COM5");
  EXPECT_FALSE(ProfileFileProblem(atCap));

  const std::string over = folder.File("over.ini");
  const std::string text = padded(kMaxSettingsBytes + 1);
  WriteText(over, text);
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", over), "none");
  const std::optional<Error> problem = ProfileFileProblem(over);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "cannot read " + over + ": " + SettingsTooLarge());
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1", over)), "");
  EXPECT_EQ(std::filesystem::file_size(over), text.size());
}

// A figure of /proc/self/status, in KiB.
long StatusKb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

// The memory a read takes grows with the file's size alone: a file of line
// feeds, the most lines a file can hold, costs about what it weighs. Run in
// a child, so that the peak is this read's own.
TEST(PosixProfile, MemoryIsAtMostTwiceTheFileWhateverItsLines) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's quarantine keeps freed memory resident";
#endif
#endif
  TempDir folder;
  const std::string path = folder.File("lines.ini");
  WriteText(path, std::string(kMaxSettingsBytes, '\n'));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The peak starts afresh here, not at the test program's own.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    const bool read = GetProfileString("General", "ComPort", "none", path) == "none" &&
                      !WriteProfileString("General", "ComPort", "COM1", path);
    const long grownKb = StatusKb("VmHWM:") - before;
    _exit(!read ? 2 : grownKb * 1024 > 2 * static_cast<long>(kMaxSettingsBytes) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: more than twice the file; 2: not read or written";
}

// The byte-order marks: a UTF-8 mark hides nothing, and a UTF-16LE file is
// read and written as UTF-16LE, as the system's own calls do.
TEST(PosixProfile, AByteOrderMarkHidesNothingAndStaysOnAWrite) {
  TempDir folder;
  const std::string utf8 = folder.File("utf8.ini");
  WriteText(utf8, "\xEF\xBB\xBF[General]\r\nComPort=COM3\r\n");
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", utf8), "COM3");
  ASSERT_EQ(FailureText(WriteProfileString("General", "BaudRate", "57600", utf8)), "");
  EXPECT_EQ(ReadText(utf8), "\xEF\xBB\xBF[General]\r\nComPort=COM3\r\nBaudRate=57600\r\n");

  const auto utf16 = [](std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
      bytes += c;
      bytes += '\0';
    }
    return bytes;
  };
  const std::string wide = folder.File("utf16.ini");
  WriteText(wide, utf16("[General]\r\nComPort=COM4\r\nPIMS_mode=1\r\n"));
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", wide), "COM4");
  EXPECT_EQ(GetProfileInt("General", "PIMS_mode", 0, wide), 1);
  ASSERT_EQ(FailureText(WriteProfileString("General", "ComPort", "COM9", wide)), "");
  EXPECT_EQ(ReadText(wide), utf16("[General]\r\nComPort=COM9\r\nPIMS_mode=1\r\n"));
}

}  // namespace
}  // namespace zorvik
