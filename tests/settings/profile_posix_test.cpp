// Our own INI module in real files, beyond the contract it shares with the
// system's calls (profile_test.cpp): the exact bytes it writes, files of any
// line end and size, and writes that never leave a damaged file behind.
//
// Refusals by file mode are skipped as root, whom modes don't stop; the
// refusals that hold for root too (a missing folder, a folder in the place of
// the file, a file in the place of a folder) always run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/profile.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::TempDir;

std::string Contents(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) {
  testing::WriteBytes(path, {text.begin(), text.end()});
}

TEST(PosixProfile, FirstRunGivesTheDefaultsAndTheWritesCreateTheFile) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  EXPECT_EQ(GetProfileInt("General", "PIMS_mode", 0, ini), 0);
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini), "/");
  EXPECT_FALSE(std::filesystem::exists(ini)) << "reading creates nothing";

  EXPECT_TRUE(WriteProfileString("General", "ComPort", "/dev/ttyUSB0", ini));
  EXPECT_TRUE(WriteProfileString("General", "BaudRate", "115200", ini));
  EXPECT_TRUE(WriteProfileString("General", "PIMS_mode", "0", ini));
  EXPECT_EQ(Contents(ini),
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
  ASSERT_TRUE(WriteProfileString("General", "BaudRate", "57600", ini));
  ASSERT_TRUE(WriteProfileString("General", "PIMS_mode", "1", ini));
  EXPECT_EQ(Contents(ini),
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
  ASSERT_TRUE(WriteProfileString("General", "ComPort", "COM2", ini));
  EXPECT_EQ(Contents(ini), text + "\r\n[General]\r\nComPort=COM2\r\n");
}

TEST(PosixProfile, WhatCannotBeWrittenGivesFalseAndLeavesTheFileAsItWas) {
  TempDir folder;
  // No folder to put the file in.
  EXPECT_FALSE(
      WriteProfileString("General", "ComPort", "COM1", folder.File("no-such-folder/zorvik.ini")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no-such-folder"));
  // A folder where the file should be.
  const std::string taken = folder.File("taken.ini");
  std::filesystem::create_directory(taken);
  EXPECT_FALSE(WriteProfileString("General", "ComPort", "COM1", taken));
  EXPECT_EQ(GetProfileString("General", "ComPort", "none", taken), "none");
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  // A file where a folder should be.
  const std::string file = folder.File("plain");
  WriteText(file, "x");
  EXPECT_FALSE(WriteProfileString("General", "ComPort", "COM1", file + "/zorvik.ini"));
  EXPECT_EQ(Contents(file), "x");
}

TEST(PosixProfile, AReadOnlyFileOrFolderGivesFalse) {
  if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by file modes";
  TempDir folder;
  const std::string old = "[General]\r\nComPort=COM1\r\n";

  const std::string readOnly = folder.File("read-only.ini");
  WriteText(readOnly, old);
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  EXPECT_FALSE(WriteProfileString("General", "ComPort", "COM2", readOnly));
  EXPECT_EQ(Contents(readOnly), old);

  const std::string unreadable = folder.File("unreadable.ini");
  WriteText(unreadable, old);
  ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);
  EXPECT_EQ(GetProfileString("General", "ComPort", "def", unreadable), "def");
  EXPECT_FALSE(WriteProfileString("General", "BaudRate", "1", unreadable));
  ASSERT_EQ(chmod(unreadable.c_str(), 0600), 0);
  EXPECT_EQ(Contents(unreadable), old);

  const std::filesystem::path locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string inside = (locked / "zorvik.ini").string();
  WriteText(inside, old);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  EXPECT_FALSE(WriteProfileString("General", "ComPort", "COM2", inside));
  EXPECT_EQ(Contents(inside), old);
  EXPECT_FALSE(WriteProfileString("General", "ComPort", "COM2", (locked / "new.ini").string()));
  EXPECT_FALSE(std::filesystem::exists(locked / "new.ini"));
}

}  // namespace
}  // namespace zorvik
