// The settings file, beside the executable or in the user's configuration
// folder: read once at start, written once at exit; and the port list it
// picks from.
#include <QComboBox>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "settings/ini_document.h"
#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

class WindowSettingsTest : public WindowTest {
 protected:
  std::optional<std::string> Stored(const char* section, const char* key) const {
    return IniDocument::Parse(ReadIni()).Get(section, key);
  }
  std::optional<std::string> StoredForUser(const char* section, const char* key) const {
    return IniDocument::Parse(ReadIni(UserIniPath())).Get(section, key);
  }
};

// With no file beside the window, the settings are the user's: the file and
// its folder come with the first exit.
TEST_F(WindowSettingsTest, FirstRunPicksTheFirstPortAndCreatesTheFile) {
  ASSERT_FALSE(IniExists());
  TMain& main = MakeWindow();
  EXPECT_EQ(main.IniFileName(), UserIniPath());
  EXPECT_EQ(main.cbComPort->count(), 2);
  EXPECT_EQ(main.cbComPort->currentText(), QStringLiteral("COM1"));
  EXPECT_EQ(main.cbBaudRate->currentText(), QStringLiteral("115200"));
  EXPECT_FALSE(main.PimsMode());
  EXPECT_TRUE(main.bnGetScreenShot->isEnabled());
  EXPECT_EQ(listerCalls, std::vector<std::string>{""});
  EXPECT_FALSE(IniExists()) << "nothing is written before exit";

  CloseWindow();
  EXPECT_EQ(StoredForUser("General", "ComPort"), "COM1");
  EXPECT_EQ(StoredForUser("General", "BaudRate"), "115200");
  EXPECT_EQ(StoredForUser("General", "PIMS_mode"), "0");
  EXPECT_EQ(ReadIni(UserIniPath()).find("[Phone]"), std::string::npos) << ReadIni(UserIniPath());
  EXPECT_FALSE(std::filesystem::exists(IniPath())) << "nothing beside the executable";
  EXPECT_TRUE(dialogs.errors.empty()) << "a box although the settings were written";
}

// A file beside the window wins over the user's, which stays as it was.
TEST_F(WindowSettingsTest, PortableFileBesideTheWindowWinsOverTheUsersFile) {
  std::filesystem::create_directories(Path("config/zorvik"));
  const std::string users = "[General]\r\nBaudRate=9600\r\n";
  std::ofstream(UserIniPath(), std::ios::binary) << users;
  WriteIni("[General]\r\nBaudRate=57600\r\n");
  TMain& main = MakeWindow();
  EXPECT_EQ(main.IniFileName(), IniPath());
  EXPECT_EQ(main.cbBaudRate->currentText(), QStringLiteral("57600"));
  CloseWindow();
  EXPECT_EQ(Stored("General", "BaudRate"), "57600");
  EXPECT_EQ(Stored("General", "ComPort"), "COM1");
  EXPECT_EQ(ReadIni(UserIniPath()), users);
}

// The user's file is read as the portable one is, and written back in place.
TEST_F(WindowSettingsTest, UsersFileIsReadAndWrittenBack) {
  std::filesystem::create_directories(Path("config/zorvik"));
  std::ofstream(UserIniPath(), std::ios::binary)
      << "[General]\r\nComPort=COM3\r\nBaudRate=57600\r\nPIMS_mode=1\r\n";
  TMain& main = MakeWindow();
  EXPECT_EQ(main.cbComPort->currentText(), QStringLiteral("COM3"));
  EXPECT_EQ(main.cbBaudRate->currentText(), QStringLiteral("57600"));
  EXPECT_TRUE(main.PimsMode());
  CloseWindow();
  EXPECT_EQ(ReadIni(UserIniPath()),
            "[General]\r\nComPort=COM3\r\nBaudRate=57600\r\nPIMS_mode=1\r\n");
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

struct StoredPortCase {
  const char* stored;
  const char* shown;    // the selected item's text
  const char* written;  // at exit
  int items;
};

// Byte by byte and case-sensitive: another spelling of a listed port leaves
// the first. A port that is not there now is kept, marked, and written back.
const StoredPortCase kStoredPorts[] = {
    {"COM3", "COM3", "COM3", 2},       {"com3", "COM1", "COM1", 2}, {"COM3:", "COM1", "COM1", 2},
    {"COM7", "COM7 (нет)", "COM7", 3}, {"", "COM1", "COM1", 2},
};

TEST_F(WindowSettingsTest, StoredPortSelectsOnlyTheItemThatEqualsIt) {
  for (const StoredPortCase& c : kStoredPorts) {
    SCOPED_TRACE(c.stored);
    listerCalls.clear();
    WriteIni(std::string("[General]\r\nComPort=") + c.stored + "\r\n");
    TMain& main = MakeWindow();
    EXPECT_EQ(main.cbComPort->currentText().toStdString(), c.shown);
    EXPECT_EQ(main.cbComPort->count(), c.items);
    EXPECT_EQ(main.cbComPort->itemText(0), QStringLiteral("COM1")) << "the ports found come first";
    EXPECT_TRUE(main.bnGetScreenShot->isEnabled());
    EXPECT_EQ(listerCalls, std::vector<std::string>{c.stored}) << "the lister sees the stored port";
    CloseWindow();
    EXPECT_EQ(Stored("General", "ComPort"), c.written);
  }
}

// With nothing found and nothing stored there is no port to try.
TEST_F(WindowSettingsTest, NoPortDisablesTheCaptureAndStoresAnEmptyPort) {
  ports.clear();
  WriteIni("[General]\r\n");
  TMain& main = MakeWindow();
  EXPECT_EQ(main.cbComPort->count(), 0);
  EXPECT_FALSE(main.bnGetScreenShot->isEnabled());
  EXPECT_TRUE(dialogs.errors.empty());
  CloseWindow();
  EXPECT_EQ(Stored("General", "ComPort"), "");
}

// The phone unplugged at start: its port stays chosen, the capture can be
// tried once it is plugged in, and the setting survives the run.
TEST_F(WindowSettingsTest, UnpluggedStoredPortIsKeptWhenNoPortIsFound) {
  ports.clear();
  WriteIni("[General]\r\nComPort=/dev/serial/by-id/usb-Phone_0123-if00\r\n");
  TMain& main = MakeWindow();
  ASSERT_EQ(main.cbComPort->count(), 1);
  EXPECT_EQ(main.cbComPort->currentText().toStdString(),
            "/dev/serial/by-id/usb-Phone_0123-if00 (нет)");
  EXPECT_EQ(main.cbComPort->toolTip().toStdString(),
            "/dev/serial/by-id/usb-Phone_0123-if00: порт не найден при запуске");
  EXPECT_TRUE(main.bnGetScreenShot->isEnabled());
  CloseWindow();
  EXPECT_EQ(Stored("General", "ComPort"), "/dev/serial/by-id/usb-Phone_0123-if00");
}

struct SpeedCase {
  const char* line;   // the BaudRate line of the file, or "" for none
  const char* shown;  // the list's text, and what is written back
};

const SpeedCase kSpeeds[] = {
    {"", "115200"},
    {"BaudRate=57600", "57600"},
    {"BaudRate=9600 bit/s", "9600"},
    {"BaudRate=1250000", "1250000"},
    // A speed outside the list is added to it, so that it is used and kept.
    {"BaudRate=500000", "500000"},
    // No number at all: the list keeps its 115200.
    {"BaudRate=fast", "115200"},
    {"BaudRate=", "115200"},
    {"BaudRate=-9600", "115200"},
};

TEST_F(WindowSettingsTest, StoredSpeedIsPutIntoTheSpeedList) {
  for (const SpeedCase& c : kSpeeds) {
    SCOPED_TRACE(c.line);
    WriteIni(std::string("[General]\r\n") + c.line + "\r\n");
    TMain& main = MakeWindow();
    EXPECT_EQ(main.cbBaudRate->currentText().toStdString(), c.shown);
    EXPECT_EQ(main.cbBaudRate->findText(QString::fromUtf8(c.shown)),
              main.cbBaudRate->currentIndex());
    CloseWindow();
    EXPECT_EQ(Stored("General", "BaudRate"), c.shown);
  }
}

struct PimsCase {
  const char* line;
  bool on;
  const char* written;
};

const PimsCase kPimsModes[] = {
    {"", false, "0"},
    {"PIMS_mode=1", true, "1"},
    {"PIMS_mode=2", false, "0"},
    {"PIMS_mode=0", false, "0"},
    {"PIMS_mode=1x", true, "1"},
    {"PIMS_mode=on", false, "0"},
};

TEST_F(WindowSettingsTest, PimsModeIsOnlyOneAndIsWrittenBackAsOneOrZero) {
  for (const PimsCase& c : kPimsModes) {
    SCOPED_TRACE(c.line);
    WriteIni(std::string("[General]\r\n") + c.line + "\r\n");
    EXPECT_EQ(MakeWindow().PimsMode(), c.on);
    CloseWindow();
    EXPECT_EQ(Stored("General", "PIMS_mode"), c.written);
  }
}

// The user's own lines and the Phone section survive a run.
TEST_F(WindowSettingsTest, ExitKeepsTheRestOfTheFile) {
  WriteIni(
      "; my phone\r\n[Phone]\r\nImagePath=/Pictures\r\n[General]\r\nComPort=COM3\r\n"
      "Extra=kept\r\n");
  TMain& main = MakeWindow();
  main.cbBaudRate->setCurrentIndex(3);  // the user picks 57600
  CloseWindow();
  EXPECT_EQ(Stored("Phone", "ImagePath"), "/Pictures");
  EXPECT_EQ(Stored("General", "Extra"), "kept");
  EXPECT_EQ(Stored("General", "ComPort"), "COM3");
  EXPECT_EQ(Stored("General", "BaudRate"), "57600");
  EXPECT_NE(ReadIni().find("; my phone"), std::string::npos);
}

// Settings that can't be written are said once, as the window closes, with
// the file and the system's reason: a folder where the file would be, or a
// file where the user's settings folder would be made.
TEST_F(WindowSettingsTest, UnwritableSettingsAreReportedOnceWithThePathAndTheReason) {
  const struct {
    const char* blocked;  // made a folder, or a file, in the way
    bool folder;
    int error;
    std::string settings;
  } cases[] = {
      {"zorvik.ini", true, EISDIR, IniPath()},
      {"config", false, ENOTDIR, UserIniPath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    std::filesystem::remove_all(Path(c.blocked));
    if (c.folder) {
      std::filesystem::create_directory(Path(c.blocked));
    } else {
      std::ofstream(Path(c.blocked)) << "x";
    }
    dialogs.errors.clear();
    EXPECT_EQ(MakeWindow().IniFileName(), c.settings);
    CloseWindow();
    ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
    EXPECT_EQ(dialogs.errors.back().text.toStdString(),
              "Не могу сохранить настройки в " + c.settings + ": " + std::strerror(c.error));
    EXPECT_EQ(std::filesystem::is_directory(Path(c.blocked)), c.folder);
    std::filesystem::remove_all(Path(c.blocked));
  }
}

}  // namespace
}  // namespace zorvik::app::testing
