// The phone dialogue over a scripted port: every status text, box, time limit
// and port release that each operation owes.
#include <gtest/gtest.h>

#include "phone/phone_dialogue.h"
#include "phone/phone_texts.h"
#include "phone_rig.h"
#include "phone_script.h"
#include "recording_reporter.h"
#include "scripted_backend.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

using testing::Line;
using testing::PhoneRig;
using testing::RecordingReporter;
using testing::ScriptedBackend;

class DialogueTest : public ::testing::Test {
 protected:
  void OpenPort() { phone.PortHandle = port.OpenPort("/dev/ttyFAKE", 115200, 0); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : reporter.boxes) texts.push_back(box.text);
    return texts;
  }

  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};
};

// --- set-up --------------------------------------------------------------

TEST_F(DialogueTest, PrepareResetsAndSavesTheScreen) {
  port.Feed(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"));
  ASSERT_TRUE(phone.PreparePhone("/dev/ttyFAKE", "115200"));
  EXPECT_EQ(port.written, "ATZ\r\nAT+SOS\r\n");  // no AT+FSIF without PIMS&FM mode
  EXPECT_EQ(reporter.statuses,
            (std::vector<std::string>{"Инициализация телефона", "Сохранение копии экрана"}));
  EXPECT_EQ(reporter.messagePumps, 1);
  EXPECT_GE(phone.PortHandle, 0);
  EXPECT_TRUE(port.isOpen);
  EXPECT_EQ(reporter.idleCalls, 0);  // the window stays disabled for the capture
  EXPECT_EQ(port.openedParity, 0);
}

TEST_F(DialogueTest, PrepareInPimsModeSwitchesItOn) {
  phone.PimsMode = true;
  port.Feed(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK") + Line("AT+FSIF") + Line("OK"));
  ASSERT_TRUE(phone.PreparePhone("p", "115200"));
  EXPECT_EQ(port.written, "ATZ\r\nAT+SOS\r\nAT+FSIF\r\n");
  EXPECT_EQ(reporter.status, "Инициализация режима PIMS&FM");
}

TEST_F(DialogueTest, SilentPhoneGivesUpAfterAboutFourSeconds) {
  EXPECT_FALSE(phone.PreparePhone("p", "115200"));
  EXPECT_EQ(reporter.status, "Телефон не отвечает");
  EXPECT_EQ(port.now, 4000u);  // 1000 ms for ATZ's OK, 3000 ms for the echo of AT+SOS
  EXPECT_FALSE(port.isOpen);
  EXPECT_EQ(phone.PortHandle, kNoPort);
  EXPECT_EQ(reporter.idleCalls, 1);
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(DialogueTest, SilenceAfterFsifEndsTheSetUp) {
  phone.PimsMode = true;
  port.Feed(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"));
  EXPECT_FALSE(phone.PreparePhone("p", "115200"));
  EXPECT_EQ(reporter.status, "Телефон не отвечает");
  EXPECT_FALSE(port.isOpen);
}

TEST_F(DialogueTest, OkWithoutEchoAfterSosIsTakenAsTheFirstLine) {
  port.Feed(Line("ATZ") + Line("OK") + Line("OK"));
  const std::uint64_t before = port.now;
  EXPECT_TRUE(phone.PreparePhone("p", "115200"));
  EXPECT_EQ(port.now - before, 1000u);  // the following wait for OK runs out
}

TEST_F(DialogueTest, ErrorAfterSosIsNotExamined) {
  port.Feed(Line("ATZ") + Line("ERROR"));
  // The wait for ATZ's OK runs out first; then AT+SOS is answered with an error.
  port.Feed(Line("AT+SOS") + Line("+CME ERROR: 3"), 1500);
  EXPECT_TRUE(phone.PreparePhone("p", "115200"));
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(DialogueTest, PortThatWontOpenShowsNothing) {
  port.failOpen = true;
  reporter.SetStatus("greeting");
  EXPECT_FALSE(phone.PreparePhone("/dev/ttyGONE", "115200"));
  EXPECT_EQ(reporter.status, "greeting");
  EXPECT_TRUE(reporter.boxes.empty());
  EXPECT_EQ(reporter.idleCalls, 1);
  EXPECT_EQ(phone.PortHandle, kNoPort);
  EXPECT_EQ(phone.LastOutcome().ending, Ending::kPortNotOpened);
  EXPECT_EQ(phone.LastOutcome().reason, port.openError);
  EXPECT_TRUE(port.written.empty());
}

TEST_F(DialogueTest, SpeedTextThatIsNotANumberOpensAt115200) {
  struct Case {
    const char* text;
    std::int32_t baud;
  } cases[] = {{"57600", 57600}, {"1250000", 1250000}, {"", 115200},     {"fast", 115200},
               {"96OO", 115200}, {"0", 115200},        {"-9600", 115200}};
  for (const Case& c : cases) {
    port.failOpen = true;
    phone.PreparePhone("p", c.text);
    EXPECT_EQ(port.openedBaud, c.baud) << c.text;
  }
}

TEST_F(DialogueTest, WaitForOkPassesOverEveryOtherLine) {
  OpenPort();
  port.Feed(Line("AT+X") + Line("+CME ERROR: 4") + Line("OK ") + Line("ok") + Line("OK"));
  std::array<char, 512> buffer{};
  EXPECT_TRUE(phone.WaitForOk(buffer, 1000));
  EXPECT_FALSE(phone.WaitForOk(buffer, 1000));
}

TEST_F(DialogueTest, ReleasePortWithNoPortOnlyHandsTheWindowBack) {
  phone.ReleasePort();
  EXPECT_EQ(port.closeCalls, 0);
  EXPECT_EQ(reporter.idleCalls, 1);
  OpenPort();
  phone.ReleasePort();
  phone.ReleasePort();
  EXPECT_EQ(port.closeCalls, 1);
  EXPECT_EQ(reporter.idleCalls, 3);
}

// --- directory change ----------------------------------------------------

TEST_F(DialogueTest, ChDirWritesTheDirectoryQuoted) {
  OpenPort();
  port.Feed(Line("AT+FSCD=\"/\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneChDir("/"));
  EXPECT_EQ(port.written, "AT+FSCD=\"/\"\r\n");
  EXPECT_EQ(reporter.statuses, (std::vector<std::string>{"Переход в каталог: /", "Готово."}));
  EXPECT_EQ(reporter.messagePumps, 1);
}

TEST_F(DialogueTest, ChDirOutcomes) {
  struct Case {
    const char* name;
    std::string reply;
    bool result;
    bool released;
  } cases[] = {
      {"echo of any directory, lines, then OK", Line("AT+FSCD=\"/other\"") + Line("x") + Line("OK"),
       true, false},
      {"error code is passed over", Line("AT+FSCD") + Line("+CME ERROR: 11"), false, false},
      {"ERROR is passed over", Line("AT+FSCD") + Line("ERROR") + Line("OK"), true, false},
      {"no echo", Line("OK"), false, false},
      {"no line at all", "", false, true},
      {"OK with a blank is no success", Line("AT+FSCD") + Line("OK "), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    p.Feed(c.reply);
    EXPECT_EQ(d.PhoneChDir("/photos"), c.result);
    EXPECT_EQ(!p.isOpen, c.released);
    EXPECT_TRUE(r.boxes.empty());
    const char* expected = c.result     ? "Готово."
                           : c.released ? "Телефон не отвечает"
                                        : "Переход в каталог: /photos";
    EXPECT_EQ(r.status, expected);
  }
}

TEST_F(DialogueTest, ChDirWithEmptyDirectorySendsNothing) {
  OpenPort();
  reporter.SetStatus("before");
  EXPECT_FALSE(phone.PhoneChDir(""));
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(reporter.status, "before");
}

TEST_F(DialogueTest, NameThatWouldChangeTheCommandIsRefusedBeforeSending) {
  OpenPort();
  EXPECT_FALSE(phone.PhoneChDir("/x\"\r\nAT+FSFE=-1,\"y"));
  EXPECT_FALSE(phone.PhoneDelete("a\nb"));
  std::vector<std::uint8_t> data;
  std::int32_t size = -7;
  EXPECT_FALSE(phone.PhoneReadFile("q\"", data, size));
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(reporter.boxes.size(), 3u);
  EXPECT_EQ(size, -7);
  EXPECT_TRUE(port.isOpen);
}

class CyrillicTest : public DialogueTest {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting("CP1251"); }
  void TearDown() override { SetAnsiCodePageForTesting(""); }
};

TEST_F(CyrillicTest, DirectoryGoesInUtf8AndShowsIn8Bit) {
  OpenPort();
  const std::string ansi = "/\xD4\xEE\xF2\xEE";  // "/Фото" in code page 1251
  const std::string utf8 = "/Фото";
  port.Feed(Line("AT+FSCD=\"" + utf8 + "\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneChDir(ansi));
  EXPECT_EQ(port.written, "AT+FSCD=\"" + utf8 + "\"\r\n");
  EXPECT_EQ(reporter.statuses.front(), "Переход в каталог: " + utf8);
}

// --- deletion ------------------------------------------------------------

TEST_F(DialogueTest, DeleteOutcomes) {
  const std::string echo = Line("AT+FSFE=-1,\"screenshot.raw\"");
  struct Case {
    const char* name;
    std::string reply;
    bool result;
    std::string box;  // empty: none
    bool released;
  } cases[] = {
      {"OK after other lines", echo + Line("+FSFE: 1") + Line("OK"), true, "", false},
      {"echo with more behind it", Line("AT+FSFE=-1,\"screenshot.raw\" ") + Line("OK"), true, "",
       false},
      {"not found", echo + Line("+CME ERROR: 11"), false, "Ошибка:  Файл не найден.", false},
      {"other code", echo + Line("+CME ERROR: 4"), false, "Ошибка:  4", false},
      {"no code", echo + Line("+CME ERROR:"), false, "Ошибка:  0", false},
      {"error before OK wins", echo + Line("+CME ERROR: 5") + Line("OK"), false, "Ошибка:  5",
       false},
      {"wrong echo", Line("AT+FSFE=-1,\"screenshot.ra_\"") + Line("OK"), false,
       "Неверный ответ телефона.", true},
      {"error as first line is a wrong echo", Line("+CME ERROR: 11"), false,
       "Неверный ответ телефона.", true},
      {"no echo", "", false, "", true},
      {"OK with a blank", echo + Line("OK "), false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    p.Feed(c.reply);
    EXPECT_EQ(d.PhoneDelete("screenshot.raw"), c.result);
    EXPECT_EQ(p.written, "AT+FSFE=-1,\"screenshot.raw\"\r\n");
    EXPECT_EQ(!p.isOpen, c.released);
    if (c.box.empty()) {
      EXPECT_TRUE(r.boxes.empty());
    } else {
      EXPECT_TRUE(OneZorvikBox(r, c.box));
      EXPECT_EQ(r.status, "");
    }
  }
}

TEST_F(DialogueTest, DeleteOfAnOverlongNameFailsWithoutReadingPastTheLine) {
  OpenPort();
  const std::string name(600, 'n');
  port.Feed(Line("AT+FSFE=-1,\"" + name + "\"") + Line("OK"));
  EXPECT_FALSE(phone.PhoneDelete(name));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Неверный ответ телефона."}));
}

TEST_F(DialogueTest, DeleteWithUtf8NameSendsItUnchanged) {
  OpenPort();
  port.Feed(Line("AT+FSFE=-1,\"x-utf8\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneDelete("x-ansi", "x-utf8"));
  EXPECT_EQ(reporter.statuses.front(), "Удаление файла: x-ansi");
  EXPECT_FALSE(phone.PhoneDelete("", "x-utf8"));
}

}  // namespace
}  // namespace zorvik
