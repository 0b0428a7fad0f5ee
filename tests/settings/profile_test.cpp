// The settings file in real files, one contract for both backends: our own
// INI module on POSIX and the system's private-profile calls on Windows (run
// under Wine in the cross build). Then the Settings value on top of them:
// the defaults, what a file written by hand gives, and what is written back.
#include "settings/profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "failure_text.h"
#include "settings/settings.h"
#include "settings/settings_path.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;

using testing::TempDir;

using testing::ReadText;
using testing::WriteText;

// A file as a user might keep it: comments, letter case of their own,
// blanks, quotes, an empty value.
constexpr const char* kByHand =
    "; kept by hand\r\n"
    "[general]\r\n"
    "comport=\r\n"
    "BaudRate=  57600  \r\n"
    "PIMS_mode=2\r\n"
    "Word=abc\r\n"
    "[Phone]\r\n"
    "ImagePath=\"/Pictures/Screens\"\r\n";

TEST(Profile, ReadsAFileWrittenByHand) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  WriteText(ini, kByHand);
  const struct {
    const char* section;
    const char* key;
    const char* absent;
    std::size_t buffer;
    const char* value;
  } texts[] = {
      {"General", "ComPort", "COM1", 512, ""},  // present but empty is empty
      {"Phone", "ImagePath", "/", 512, "/Pictures/Screens"},
      {"PHONE", "imagepath", "/", 512, "/Pictures/Screens"},  // names in any letter case
      {"Phone", "ImagePath", "/", 4, "/Pi"},                  // one byte less than the buffer
      {"Phone", "ImagePath", "/", 1, ""},
      {"Phone", "Missing", "default", 4, "def"},
      {"Missing", "ImagePath", "/", 512, "/"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(GetProfileString(t.section, t.key, t.absent, ini, t.buffer), t.value)
        << t.section << "/" << t.key << " in " << t.buffer;
  }
  const struct {
    const char* key;
    int absent;
    int value;
  } numbers[] = {
      {"BaudRate", 115200, 57600},
      {"PIMS_mode", 0, 2},
      {"Word", 7, 0},  // no number at its start
      {"Missing", 7, 7},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(GetProfileInt("General", n.key, n.absent, ini), n.value) << n.key;
  }
}

TEST(Profile, AMissingFileGivesTheDefaultsAndTheFirstWriteCreatesIt) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "");
  EXPECT_EQ(GetProfileInt("General", "BaudRate", 115200, ini), 115200);
  EXPECT_FALSE(std::filesystem::exists(ini)) << "reading creates nothing";

  EXPECT_EQ(FailureText(WriteProfileString("General", "ComPort", "COM3", ini)), "");
  EXPECT_EQ(FailureText(WriteProfileString("General", "BaudRate", "57600", ini)), "");
  EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "COM3");
  EXPECT_EQ(GetProfileInt("General", "BaudRate", 115200, ini), 57600);
  const std::string text = ReadText(ini);
  EXPECT_NE(text.find("[General]"), std::string::npos) << text;
  EXPECT_NE(text.find("ComPort=COM3"), std::string::npos) << text;
}

TEST(Profile, AWriteKeepsTheRestOfTheFile) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  WriteText(ini, "[General]\r\nComPort=COM1\r\n[Phone]\r\nImagePath=/Pics\r\n");
  ASSERT_EQ(FailureText(WriteProfileString("General", "ComPort", "COM4", ini)), "");
  ASSERT_EQ(FailureText(WriteProfileString("Phone", "Other", "x", ini)), "");
  EXPECT_EQ(GetProfileString("General", "ComPort", "", ini), "COM4");
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini), "/Pics");
  EXPECT_EQ(GetProfileString("Phone", "Other", "", ini), "x");
}

TEST(Profile, AValueTooLongForTheBufferIsCut) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  ASSERT_EQ(FailureText(WriteProfileString("Phone", "ImagePath", "/" + std::string(600, 'd'), ini)),
            "");
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "/", ini).size(), 511u);
}

TEST(Profile, AFolderThatIsMissingGivesTheReason) {
  TempDir folder;
  const std::string ini = (folder.Path() / "no such folder" / "zorvik.ini").string();
  EXPECT_NE(FailureText(WriteProfileString("General", "ComPort", "COM1", ini)), "");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no such folder"));
}

TEST(Settings, LoadGivesEachKeysDefaultWhereTheFileSaysNothing) {
  TempDir folder;
  const struct {
    const char* what;
    std::optional<std::string> file;
    Settings expected;
  } rows[] = {
      {"no file", std::nullopt, {"", "115200", false, "/"}},
      {"no sections", "; nothing yet\r\n", {"", "115200", false, "/"}},
      {"written by hand", kByHand, {"", "57600", false, "/Pictures/Screens"}},
      {"PIMS on", "[General]\r\nPIMS_mode=1\r\nComPort=COM3\r\n", {"COM3", "115200", true, "/"}},
      {"a speed that is no number",
       "[General]\r\nBaudRate=fast\r\n[Phone]\r\nImagePath=\r\n",
       {"", "0", false, ""}},
  };
  for (const auto& row : rows) {
    const std::string ini = folder.File(std::string(row.what) + ".ini");
    if (row.file) WriteText(ini, *row.file);
    const Settings got = Settings::Load(ini);
    EXPECT_EQ(got.port, row.expected.port) << row.what;
    EXPECT_EQ(got.baudText, row.expected.baudText) << row.what;
    EXPECT_EQ(got.pims, row.expected.pims) << row.what;
    EXPECT_EQ(got.imagePath, row.expected.imagePath) << row.what;
  }
}

TEST(Settings, SaveWritesPortSpeedAndModeAndNeverThePhoneDirectory) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  const Settings first{"COM3", "57600", false, "/never/written"};
  ASSERT_EQ(FailureText(first.Save(ini)), "");
  EXPECT_EQ(GetProfileString("General", "ComPort", "-", ini), "COM3");
  EXPECT_EQ(GetProfileString("General", "BaudRate", "-", ini), "57600");
  EXPECT_EQ(GetProfileString("General", "PIMS_mode", "-", ini), "0");
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "-", ini), "-");
  EXPECT_EQ(ReadText(ini).find("[Phone]"), std::string::npos) << ReadText(ini);

  // A PIMS_mode of 2 reads as off and is written back as "0"; a speed of the
  // user's own goes back as it stands; the directory kept by hand stays.
  WriteText(ini, "[General]\r\nPIMS_mode=2\r\nBaudRate=500000\r\n[Phone]\r\nImagePath=/Pics\r\n");
  Settings loaded = Settings::Load(ini);
  EXPECT_FALSE(loaded.pims);
  loaded.port = "";
  ASSERT_EQ(FailureText(loaded.Save(ini)), "");
  EXPECT_EQ(GetProfileString("General", "PIMS_mode", "-", ini), "0");
  EXPECT_EQ(GetProfileString("General", "BaudRate", "-", ini), "500000");
  EXPECT_EQ(GetProfileString("General", "ComPort", "-", ini), "");
  EXPECT_EQ(GetProfileString("Phone", "ImagePath", "-", ini), "/Pics");

  EXPECT_NE(FailureText(first.Save((folder.Path() / "no such folder" / "zorvik.ini").string())),
            "");
}

// Where a value came from, and how long it is where Load cuts it: the
// file's own text, told from a missing key, an empty one and a long one.
TEST(Settings, StoredValueIsTheFilesOwnAndTellsAMissingKey) {
  TempDir folder;
  const std::string ini = folder.File("zorvik.ini");
  const std::string longDir = "/" + std::string(600, 'd');
  WriteText(ini,
            "[General]\r\nComPort=\r\nBaudRate=57600\r\n[Phone]\r\nImagePath=" + longDir + "\r\n");
  EXPECT_EQ(StoredValue(ini, SettingsKey::kComPort), "");
  EXPECT_EQ(StoredValue(ini, SettingsKey::kBaudRate), "57600");
  EXPECT_EQ(StoredValue(ini, SettingsKey::kPimsMode), std::nullopt);
  EXPECT_EQ(StoredValue(ini, SettingsKey::kImagePath), longDir);
  EXPECT_EQ(Settings::Load(ini).imagePath, longDir.substr(0, 511));
  EXPECT_EQ(StoredValue(folder.File("none.ini"), SettingsKey::kComPort), std::nullopt);
  EXPECT_EQ(KeyName(SettingsKey::kImagePath), "ImagePath");
}

// A file whose lines end in CR alone reads as one line: no key of it counts.
TEST(Settings, LinesThatEndInCrAloneAreTold) {
  TempDir folder;
  const struct {
    std::string text;
    bool crAlone;
  } rows[] = {
      {"[General]\rComPort=COM3\r", true},
      {"[General]\r\nComPort=COM3\r\n", false},
      {"[General]\nComPort=COM3\n", false},
      {"[General]", false},
  };
  for (const auto& row : rows) {
    const std::string ini = folder.File("zorvik.ini");
    WriteText(ini, row.text);
    EXPECT_EQ(LinesEndInCrAlone(ini), row.crAlone) << row.text;
  }
  EXPECT_FALSE(LinesEndInCrAlone(folder.File("none.ini")));
}

// The help's "Files:" block (and so the manual pages): where the file is
// looked for, this run's file, and each key with its meaning and default,
// all in the language asked.
TEST(SettingsFileHelp, NamesTheFileAndEachKeyInEachLanguage) {
  const std::string path = "/x/zorvik.ini";
  EXPECT_EQ(SettingsFileHelp(path, Language::kRussian),
            "Файлы:\n" + std::string(SettingsLocationText(Language::kRussian)) +
                "\n"
                "Здесь это /x/zorvik.ini.\n"
                "  [General] ComPort    последовательный порт\n"
                "  [General] BaudRate   скорость линии, бит/с (115200, если ключа нет)\n"
                "  [General] PIMS_mode  1: включить режим PIMS&FM телефона перед снимком\n"
                "  [Phone] ImagePath    каталог телефона с копией экрана (/, если ключа нет)\n");
  EXPECT_EQ(SettingsFileHelp(path, Language::kEnglish),
            "Files:\n" + std::string(SettingsLocationText(Language::kEnglish)) +
                "\n"
                "Here that is /x/zorvik.ini.\n"
                "  [General] ComPort    the serial port\n"
                "  [General] BaudRate   the line speed in bits per second (115200 when missing)\n"
                "  [General] PIMS_mode  1: switch the phone to PIMS&FM mode before a capture\n"
                "  [Phone] ImagePath    the phone's folder of the screen copy (/ when missing)\n");
  EXPECT_NE(SettingsLocationText(Language::kRussian), SettingsLocationText(Language::kEnglish));
}

}  // namespace
}  // namespace zorvik
