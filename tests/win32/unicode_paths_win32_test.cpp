// Names in any script on Windows: the UTF-8 and UTF-16 of the system calls,
// real files in folders named in Cyrillic, Greek and Japanese, whatever the
// ANSI code page, and the settings file that keeps such a folder.
#include <windows.h>
// <windows.h> makes macros of the names of the settings calls.
#undef GetProfileString
#undef GetProfileInt
#undef WriteProfileString

#include <gtest/gtest.h>

#include <filesystem>

#include "failure_text.h"
#include "frame/raw_file.h"
#include "settings/profile.h"
#include "settings/settings_path.h"
#include "sys/atomic_file.h"
#include "sys/file_path.h"
#include "sys/folder_probe.h"
#include "sys/wide_text_win32.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;
using testing::ReadBytes;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// One folder name of each kind the ANSI code pages can't all hold: none of
// them is in code page 1252, Greek and Japanese are not in 1251 either.
const char* const kFolders[] = {"Снимки", "Ωμέγα", "日本語", "😀 emoji"};

TEST(Win32WideText, ConvertsEveryScriptBothWays) {
  const struct {
    const char* utf8;
    const wchar_t* wide;
  } cases[] = {
      {"", L""},
      {"C:\\users\\a.raw", L"C:\\users\\a.raw"},
      {"C:\\users\\Иван\\Снимки",
       L"C:\\users\\\u0418\u0432\u0430\u043d\\\u0421\u043d\u0438\u043c"
       L"\u043a\u0438"},
      {"Ωμέγα", L"\u03a9\u03bc\u03ad\u03b3\u03b1"},
      {"日本", L"\u65e5\u672c"},
      {"😀", L"\xd83d\xde00"},  // beyond 16 bits: a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
  }
}

TEST(Win32WideText, WhatIsNotWellFormedBecomesTheReplacementCharacter) {
  EXPECT_EQ(Utf8ToWide("a\xff"
                       "b"),
            L"a\xfffd"
            L"b");
  EXPECT_EQ(Utf8ToWide("\xd0"), L"\xfffd");  // cut in the middle of a letter
  EXPECT_EQ(WideToUtf8(L"a\xd800"
                       L"b"),
            "a\xef\xbf\xbd"
            "b");  // a lone surrogate
}

TEST(Win32FilePath, FilesystemPathsHoldEveryNameTheProgramHolds) {
  for (const char* folder : kFolders) {
    const std::string path = std::string("C:\\users\\") + folder + "\\shot.png";
    EXPECT_EQ(PathText(FsPath(path)), path);
    EXPECT_EQ(PathText(FsPath(path).parent_path().filename()), folder);
  }
}

// The files of a capture and the folder probe, in folders that only UTF-16
// names: a name that went through the ANSI code page would be "?" there.
TEST(Win32UnicodePaths, FilesAreWrittenReadAndProbedInAnyFolder) {
  TempDir dir;
  const std::vector<std::uint8_t> frame(RawFrameSize, 0x5a);
  for (const char* name : kFolders) {
    SCOPED_TRACE(name);
    const std::string folder = dir.File(name);
    ASSERT_TRUE(std::filesystem::create_directory(FsPath(folder)));
    EXPECT_EQ(FailureText(ProbeFolderForWriting(folder)), "");

    const std::string raw = folder + "\\кадр " + name + ".raw";
    ASSERT_EQ(FailureText(WriteFileAtomically(raw, frame)), "");
    EXPECT_EQ(ReadBytes(raw), frame);
    FrameBuffer loaded;
    RawFileSize size;
    ASSERT_EQ(LoadRawFile(raw, loaded, size), RawLoadResult::kOk);
    EXPECT_EQ(size.bytes, RawFrameSize);
    EXPECT_EQ(loaded.Bytes()[0], 0x5a);

    const Result<NewFileOutcome> fresh = WriteNewFile(folder + "\\new.png", {frame.data(), 4});
    ASSERT_EQ(FailureText(fresh), "");
    EXPECT_EQ(*fresh, NewFileOutcome::kWritten);
    const Result<NewFileOutcome> again = WriteNewFile(folder + "\\new.png", {frame.data(), 4});
    ASSERT_EQ(FailureText(again), "");
    EXPECT_EQ(*again, NewFileOutcome::kNameTaken);
  }
  // A folder that is not there is named in the error as it was given.
  const std::string missing = dir.File("Нет такой");
  const std::optional<Error> error = ProbeFolderForWriting(missing);
  ASSERT_TRUE(error);
  EXPECT_NE(error->text.find(missing), std::string::npos) << error->text;
}

// A folder that the ANSI code page can't hold turns the 8-bit file into
// UTF-16, which the system's calls keep; the other keys stay as they were.
TEST(Win32Profile, AValueOutsideTheCodePageIsKeptWholeInAUnicodeFile) {
  TempDir dir;
  const std::string ini = dir.File("zorvik.ini");
  WriteText(ini, "; mine\r\n[General]\r\nComPort=COM5\r\nBaudRate=57600\r\n");
  ASSERT_EQ(FailureText(WriteProfileString("General", "PIMS_mode", "0", ini)), "");
  EXPECT_EQ(ReadText(ini),
            "; mine\r\n[General]\r\nComPort=COM5\r\nBaudRate=57600\r\nPIMS_mode=0\r\n")
      << "plain text stays 8-bit";

  for (const char* name : kFolders) {
    SCOPED_TRACE(name);
    const std::string folder = std::string("C:\\users\\Иван\\") + name;
    ASSERT_EQ(FailureText(WriteProfileString("Series", "Folder", folder, ini)), "");
    EXPECT_EQ(GetProfileString("Series", "Folder", "", ini, 4096), folder);
  }
  EXPECT_EQ(ReadText(ini).substr(0, 2), "\xff\xfe") << "not UTF-16 behind its mark";
  EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "COM5");
  EXPECT_EQ(GetProfileInt("General", "BaudRate", 0, ini), 57600);
  ASSERT_EQ(FailureText(WriteProfileString("General", "BaudRate", "9600", ini)), "");
  EXPECT_EQ(GetProfileInt("General", "BaudRate", 0, ini), 9600);
}

// The settings file itself in such a folder, as %APPDATA% of a user named
// in Cyrillic is.
TEST(Win32Profile, ASettingsFileInAFolderOfAnyNameIsReadAndWritten) {
  TempDir dir;
  for (const char* name : kFolders) {
    SCOPED_TRACE(name);
    const std::string ini = dir.File(name) + "\\Zorvik\\zorvik.ini";
    ASSERT_EQ(FailureText(MakeSettingsFolder(ini)), "");
    ASSERT_EQ(FailureText(WriteProfileString("General", "ComPort", "COM3", ini)), "");
    EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "COM3");
    EXPECT_EQ(FailureText(ProfileFileProblem(ini)), "");
  }
}

TEST(Win32SettingsLocation, BesideTheProgramWhenItsFolderTakesFilesElseInAppData) {
  TempDir dir;
  const std::string beside = dir.File("Программа") + "\\zorvik";
  ASSERT_TRUE(std::filesystem::create_directory(dir.Path() / FsPath("Программа")));
  EXPECT_EQ(SettingsFile(beside), beside + ".ini");

  // A folder that takes no file: here one that is not there at all.
  const std::string elsewhere = SettingsFile(dir.File("нет такой") + "\\zorvik");
  wchar_t appData[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
  EXPECT_EQ(elsewhere, WideToUtf8(appData) + "\\Zorvik\\zorvik.ini");
}

}  // namespace
}  // namespace zorvik
