// The settings file through the system's private-profile calls, in real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/profile.h"
#include "settings/settings_path.h"
#include "sys/executable_path.h"
#include "temp_folder.h"

namespace zorvik {
namespace {

namespace keys = settings_keys;
using testing::TempFolder;

// Binary mode keeps the line ends as they are on disk. A file that can't be opened gives an empty
// string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode keeps "\r\n" from becoming "\r\r\n". The stream is a temporary, so the file is
// closed when the statement ends and the profile calls that follow see all of it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Win32Profile, AMissingFileGivesTheDefaultsAndTheFirstWriteCreatesIt) {
  TempFolder folder;
  const std::string ini = folder.File("zorvik.ini");
  // These reads come before any write, so each answer can only be the default passed in.
  EXPECT_EQ(GetProfileString(keys::kGeneral, keys::kComPort, "", ini), "");
  EXPECT_EQ(GetProfileInt(keys::kGeneral, keys::kBaudRate, keys::kDefaultBaud, ini), 115200);
  EXPECT_EQ(GetProfileString(keys::kPhone, keys::kImagePath, "/", ini), "/");

  EXPECT_TRUE(WriteProfileString(keys::kGeneral, keys::kComPort, "COM3", ini));
  EXPECT_TRUE(WriteProfileString(keys::kGeneral, keys::kBaudRate, "57600", ini));
  EXPECT_TRUE(WriteProfileString(keys::kGeneral, keys::kPimsMode, "0", ini));
  EXPECT_EQ(GetProfileString(keys::kGeneral, keys::kComPort, "", ini), "COM3");
  EXPECT_EQ(GetProfileInt(keys::kGeneral, keys::kBaudRate, keys::kDefaultBaud, ini), 57600);
  const std::string text = Contents(ini);
  EXPECT_NE(text.find("[General]"), std::string::npos) << text;
  EXPECT_NE(text.find("ComPort=COM3"), std::string::npos) << text;
  // Reading ImagePath with a default must not store it: only the section that was written to may
  // appear.
  EXPECT_EQ(text.find("[Phone]"), std::string::npos) << text;
}

TEST(Win32Profile, ReadsAFileWrittenByHand) {
  TempFolder folder;
  const std::string ini = folder.File("zorvik.ini");
  WriteText(ini,
            "; kept by hand\r\n"
            "[General]\r\n"
            "ComPort=\r\n"
            "BaudRate=  230400  \r\n"
            "PIMS_mode=2\r\n"
            "[Phone]\r\n"
            "ImagePath=/Pictures/Screens\r\n");
  // Present but empty is empty, not the default.
  EXPECT_EQ(GetProfileString(keys::kGeneral, keys::kComPort, "COM1", ini), "");
  // The blanks around the number in the file do not count.
  EXPECT_EQ(GetProfileInt(keys::kGeneral, keys::kBaudRate, keys::kDefaultBaud, ini), 230400);
  EXPECT_EQ(GetProfileInt(keys::kGeneral, keys::kPimsMode, 0, ini), 2);
  EXPECT_EQ(GetProfileString(keys::kPhone, keys::kImagePath, "/", ini), "/Pictures/Screens");
  // Section and key names are the system's: letter case does not matter.
  EXPECT_EQ(GetProfileString("PHONE", "imagepath", "/", ini), "/Pictures/Screens");
  // The section exists but the key does not, which gives the default just as a missing file does.
  EXPECT_EQ(GetProfileInt(keys::kGeneral, "Missing", 7, ini), 7);
}

TEST(Win32Profile, AReadStoresAtMostOneByteLessThanItsBuffer) {
  TempFolder folder;
  const std::string ini = folder.File("zorvik.ini");
  const std::string longPath(600, 'd');
  ASSERT_TRUE(WriteProfileString(keys::kPhone, keys::kImagePath, "/" + longPath, ini));
  // The stored value has 601 characters. Without a size argument the read returns 511, which
  // leaves one byte of a 512-byte buffer for the terminator.
  EXPECT_EQ(GetProfileString(keys::kPhone, keys::kImagePath, "/", ini).size(), 511u);
  // A buffer of 4 holds three characters and the terminator, so the value is cut to "/dd" and the
  // default is not used.
  EXPECT_EQ(GetProfileString(keys::kPhone, keys::kImagePath, "/", ini, 4), "/dd");
}

TEST(Win32Profile, AWriteKeepsTheRestOfTheFile) {
  TempFolder folder;
  const std::string ini = folder.File("zorvik.ini");
  WriteText(ini, "[General]\r\nComPort=COM1\r\n[Phone]\r\nImagePath=/Pics\r\n");
  ASSERT_TRUE(WriteProfileString(keys::kGeneral, keys::kComPort, "COM4", ini));
  EXPECT_EQ(GetProfileString(keys::kGeneral, keys::kComPort, "", ini), "COM4");
  // The changed key stands before this section in the file, so a write that cut off what follows
  // it would show here.
  EXPECT_EQ(GetProfileString(keys::kPhone, keys::kImagePath, "/", ini), "/Pics");
}

TEST(Win32Profile, AFolderThatCantBeWrittenGivesFalse) {
  TempFolder folder;
  // The write may create a missing file, as the first test shows, but not the folder it belongs
  // in.
  EXPECT_FALSE(WriteProfileString(keys::kGeneral, keys::kComPort, "COM1",
                                  folder.File("no such folder\\zorvik.ini")));
}

TEST(Win32ExecutablePath, IsTheFullPathOfThisTestAndGivesTheSettingsBesideIt) {
  const std::string path = ExecutablePath();
  // Stops the test on an empty or very short path, on which the substr calls below could throw.
  ASSERT_GE(path.size(), 3u);
  // The second and third characters must be a colon and a backslash, as in "C:\", which rules out
  // a bare or relative name.
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_TRUE(path.ends_with(".exe")) << path;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  // The last four characters, ".exe", give way to ".ini", so "C:\a\b.exe" expects "C:\a\b.ini".
  EXPECT_EQ(SettingsPathFor(path), path.substr(0, path.size() - 4) + ".ini");
}

}  // namespace
}  // namespace zorvik
