// The phone dialogue over a scripted port: what each operation sends, the
// status texts it leads to, its time limits, and the outcome it comes to,
// with the system's words for it where it has some.
#include <gtest/gtest.h>

#include "phone/outcome_text.h"
#include "phone/phone_dialogue.h"
#include "phone/phone_texts.h"
#include "phone_rig.h"
#include "phone_script.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

using testing::Line;
using testing::PhoneRig;

class DialogueTest : public ::testing::Test, protected PhoneRig {
 protected:
  // A phone that answers each command line it hears, as `answer` says, 5 ms later.
  void Answer(std::function<std::string(std::string_view line)> answer) {
    port.onWrite = [this, answer = std::move(answer)](std::string_view bytes) {
      const std::string line(bytes.substr(0, bytes.size() - 2));
      port.Feed(answer(line), port.now + 5);
    };
  }
};

// --- set-up --------------------------------------------------------------

TEST_F(DialogueTest, PrepareResetsAndSavesTheScreenAtOnce) {
  port.FeedOnceWritten(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"));
  const Outcome outcome = phone.PreparePhone(false);
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.cause);
  EXPECT_EQ(port.written, "ATZ\r\nAT+SOS\r\n");  // no AT+FSIF without PIMS&FM mode
  EXPECT_EQ(observer.statuses,
            (std::vector<std::string>{"Инициализация телефона", "Сохранение копии экрана"}));
  // The reset goes out before anything is read: no wait for quiet first.
  EXPECT_EQ(port.written.find("ATZ"), 0u);
  EXPECT_LT(port.now, 20u);
  EXPECT_TRUE(port.isOpen);  // the port is its owner's to give back
}

TEST_F(DialogueTest, PrepareInPimsModeSwitchesItOn) {
  port.FeedOnceWritten(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK") + Line("AT+FSIF") +
                       Line("OK"));
  ASSERT_TRUE(phone.PreparePhone(true).ok());
  EXPECT_EQ(port.written, "ATZ\r\nAT+SOS\r\nAT+FSIF\r\n");
  EXPECT_EQ(observer.statuses.back(), "Инициализация режима PIMS&FM");
}

// ATZ's one second, then AT+SOS's three: nothing more.
TEST_F(DialogueTest, SilentPhoneGivesUpAfterFourSeconds) {
  const Outcome outcome = phone.PreparePhone(false);
  EXPECT_EQ(outcome.cause, Cause::kNoAnswer);
  EXPECT_EQ(outcome.step, Step::kSaveScreen);
  EXPECT_EQ(outcome.limitMs, 3000u);
  EXPECT_FALSE(outcome.heardAnything);
  EXPECT_EQ(port.now, 4000u);
  EXPECT_EQ(FailureText(outcome), "Телефон не отвечает");
}

TEST_F(DialogueTest, SilenceAfterFsifEndsTheSetUp) {
  port.FeedOnceWritten(Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"));
  const Outcome outcome = phone.PreparePhone(true);
  EXPECT_EQ(outcome.cause, Cause::kNoAnswer);
  EXPECT_EQ(outcome.step, Step::kPimsMode);
  EXPECT_TRUE(outcome.heardAnything);
}

// No line is taken for a set-up command's answer before its echo: an OK
// without the echo may be an ended run's, and the wait for the echo runs out.
TEST_F(DialogueTest, OkWithoutEchoAfterSosIsNoAnswer) {
  port.FeedOnceWritten(Line("ATZ") + Line("OK") + Line("OK"));
  const Outcome outcome = phone.PreparePhone(false);
  EXPECT_EQ(outcome.cause, Cause::kNoAnswer);
  EXPECT_EQ(outcome.step, Step::kSaveScreen);
  EXPECT_TRUE(outcome.heardAnything) << "a phone that answers without echo is heard";
  EXPECT_EQ(port.written, "ATZ\r\nAT+SOS\r\n");
}

TEST_F(DialogueTest, ErrorAfterSosIsNotExamined) {
  port.FeedOnceWritten(Line("ATZ") + Line("ERROR"));
  // The wait for ATZ's OK runs out first; then AT+SOS is answered with an error.
  port.Feed(Line("AT+SOS") + Line("+CME ERROR: 3"), 1500);
  EXPECT_TRUE(phone.PreparePhone(false).ok());
}

// Something other than the reset's echo comes first: the line is drained
// of an ended run's answers until it is quiet, and the reset sent again.
TEST_F(DialogueTest, ResetIsSentAgainWhenOtherBytesComeFirst) {
  const struct {
    const char* name;
    std::string first;  // before the phone answers the first ATZ
  } cases[] = {
      {"an ended run's late OK", Line("OK")},
      {"an ended run's chunk", testing::Chunk("abcdef") + Line("OK")},
      {"an unsolicited line", Line("RING")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    int resets = 0;
    rig.port.onWrite = [&](std::string_view bytes) {
      if (bytes == "ATZ\r\n") {
        rig.port.Feed((++resets == 1 ? c.first : "") + Line("ATZ") + Line("OK"), rig.port.now + 5);
      } else if (bytes == "AT+SOS\r\n") {
        rig.port.Feed(Line("AT+SOS") + Line("OK"), rig.port.now + 5);
      }
    };
    ASSERT_TRUE(rig.phone.PreparePhone(false).ok());
    EXPECT_EQ(rig.port.written, "ATZ\r\nATZ\r\nAT+SOS\r\n");
    EXPECT_EQ(rig.port.PendingBytes(), 0u);
    // Once: the statuses are those of one set-up.
    EXPECT_EQ(rig.observer.statuses.size(), 2u);
  }
}

// After the reset's handshake the late answers of an ended run may still
// come before AT+SOS's echo: they are passed over.
TEST_F(DialogueTest, LinesBeforeTheSaveScreensEchoArePassedOver) {
  Answer([](std::string_view line) {
    if (line == "ATZ") return Line("ATZ") + Line("OK");
    return Line("OK") + Line("+CME ERROR: 3") + Line("RING") + Line("AT+SOS") + Line("OK");
  });
  EXPECT_TRUE(phone.PreparePhone(false).ok());
  EXPECT_EQ(port.PendingBytes(), 0u);
}

// --- directory change ----------------------------------------------------

TEST_F(DialogueTest, ChDirWritesTheDirectoryQuoted) {
  port.Feed(Line("AT+FSCD=\"/\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneChDir("/").ok());
  EXPECT_EQ(port.written, "AT+FSCD=\"/\"\r\n");
  EXPECT_EQ(observer.statuses, (std::vector<std::string>{"Переход в каталог: /", "Готово."}));
}

TEST_F(DialogueTest, ChDirOutcomes) {
  struct Case {
    const char* name;
    std::string reply;
    Cause cause;
    std::optional<std::int32_t> code = std::nullopt;
    std::uint32_t limitMs = 0;
  } cases[] = {
      {"echo of any directory, lines, then OK", Line("AT+FSCD=\"/other\"") + Line("x") + Line("OK"),
       Cause::kDone},
      {"error code is passed over, then kept", Line("AT+FSCD") + Line("+CME ERROR: 11"),
       Cause::kRefused, 11, 1000},
      {"ERROR is passed over", Line("AT+FSCD") + Line("ERROR") + Line("OK"), Cause::kDone},
      {"no echo", Line("OK"), Cause::kNoEcho},
      {"a refusal before any echo", Line("+CME ERROR: 3"), Cause::kNoEcho},
      {"no line at all", "", Cause::kNoAnswer, std::nullopt, 1000},
      {"OK with a blank is no success", Line("AT+FSCD") + Line("OK "), Cause::kNoOk, std::nullopt,
       1000},
      // Lines the phone sends unasked come before the echo too.
      {"RING before the echo", Line("RING") + Line("AT+FSCD=\"/photos\"") + Line("OK"),
       Cause::kDone},
      {"a message notice before the echo",
       Line("+CMTI: \"SM\",3") + Line("AT+FSCD=\"/photos\"") + Line("OK"), Cause::kDone},
      {"5000 bytes of noise before the echo",
       Line(std::string(5000, 'Z')) + Line("AT+FSCD=\"/photos\"") + Line("OK"), Cause::kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    rig.port.Feed(c.reply);
    const Outcome outcome = rig.phone.PhoneChDir("/photos");
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.step, Step::kChangeDir);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.limitMs, c.limitMs);
    EXPECT_EQ(rig.observer.statuses.back(),
              c.cause == Cause::kDone ? "Готово." : "Переход в каталог: /photos");
  }
}

TEST_F(DialogueTest, ChDirWithEmptyDirectorySendsNothing) {
  EXPECT_EQ(phone.PhoneChDir("").cause, Cause::kEmptyName);
  EXPECT_TRUE(port.written.empty());
  EXPECT_TRUE(observer.statuses.empty());
}

TEST_F(DialogueTest, NameThatWouldChangeTheCommandIsRefusedBeforeSending) {
  const Outcome dir = phone.PhoneChDir("/x\"\r\nAT+FSFE=-1,\"y");
  EXPECT_EQ(dir.cause, Cause::kUnsafeName);
  EXPECT_EQ(dir.name, "/x\"\r\nAT+FSFE=-1,\"y");
  EXPECT_EQ(phone.PhoneDelete("a\nb").cause, Cause::kUnsafeName);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(phone.PhoneReadFile("q\"", data).cause, Cause::kUnsafeName);
  EXPECT_TRUE(port.written.empty());
  EXPECT_TRUE(observer.statuses.empty());
  EXPECT_EQ(
      FailureText(dir).rfind(std::string(Text(PhoneText::kUnsafeName, Language::kRussian)), 0), 0u);
}

class CyrillicTest : public DialogueTest {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting("CP1251"); }
  void TearDown() override { SetAnsiCodePageForTesting(""); }
};

TEST_F(CyrillicTest, DirectoryGoesInUtf8AndShowsIn8Bit) {
  const std::string ansi = "/\xD4\xEE\xF2\xEE";  // "/Фото" in code page 1251
  const std::string utf8 = "/Фото";
  port.Feed(Line("AT+FSCD=\"" + utf8 + "\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneChDir(ansi).ok());
  EXPECT_EQ(port.written, "AT+FSCD=\"" + utf8 + "\"\r\n");
  EXPECT_EQ(observer.statuses.front(), "Переход в каталог: " + utf8);
}

// --- deletion ------------------------------------------------------------

TEST_F(DialogueTest, DeleteOutcomes) {
  const std::string echo = Line("AT+FSFE=-1,\"screenshot.raw\"");
  struct Case {
    const char* name;
    std::string reply;
    Cause cause;
    std::string says;  // the system's words for it; empty: none
  } cases[] = {
      {"OK after other lines", echo + Line("+FSFE: 1") + Line("OK"), Cause::kDone, ""},
      {"echo with more behind it", Line("AT+FSFE=-1,\"screenshot.raw\" ") + Line("OK"),
       Cause::kDone, ""},
      {"not found", echo + Line("+CME ERROR: 11"), Cause::kRefused, "Ошибка:  Файл не найден."},
      {"other code", echo + Line("+CME ERROR: 4"), Cause::kRefused, "Ошибка:  4"},
      {"no code", echo + Line("+CME ERROR:"), Cause::kRefused, "Ошибка:  0"},
      {"error before OK wins", echo + Line("+CME ERROR: 5") + Line("OK"), Cause::kRefused,
       "Ошибка:  5"},
      {"wrong echo", Line("AT+FSFE=-1,\"screenshot.ra_\"") + Line("OK"), Cause::kWrongEcho,
       "Неверный ответ телефона."},
      {"error as first line is no echo", Line("+CME ERROR: 11"), Cause::kNoEcho,
       "Неверный ответ телефона."},
      {"no echo", "", Cause::kNoAnswer, "Телефон не отвечает"},
      {"OK with a blank", echo + Line("OK "), Cause::kNoOk, ""},
      {"RING before the echo", Line("RING") + echo + Line("OK"), Cause::kDone, ""},
      {"a message notice before the echo", Line("+CMTI: \"SM\",3") + echo + Line("OK"),
       Cause::kDone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    rig.port.Feed(c.reply);
    const Outcome outcome = rig.phone.PhoneDelete("screenshot.raw");
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.step, Step::kDeleteFile);
    EXPECT_EQ(rig.port.written, "AT+FSFE=-1,\"screenshot.raw\"\r\n");
    EXPECT_EQ(FailureText(outcome), c.says);
  }
}

TEST_F(DialogueTest, DeleteOfAnOverlongNameFailsWithoutReadingPastTheLine) {
  const std::string name(600, 'n');
  port.Feed(Line("AT+FSFE=-1,\"" + name + "\"") + Line("OK"));
  const Outcome outcome = phone.PhoneDelete(name);
  EXPECT_EQ(outcome.cause, Cause::kWrongEcho);
  EXPECT_EQ(FailureText(outcome), "Неверный ответ телефона.");
}

TEST_F(DialogueTest, DeleteWithUtf8NameSendsItUnchanged) {
  port.Feed(Line("AT+FSFE=-1,\"x-utf8\"") + Line("OK"));
  EXPECT_TRUE(phone.PhoneDelete("x-ansi", "x-utf8").ok());
  EXPECT_EQ(observer.statuses.front(), "Удаление файла: x-ansi");
  EXPECT_EQ(phone.PhoneDelete("", "x-utf8").cause, Cause::kEmptyName);
}

}  // namespace
}  // namespace zorvik
