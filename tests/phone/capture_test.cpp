// The capture procedure over a scripted phone: what reaches the frame, what is
// deleted on the phone, and that the port and the window always come back.
#include "phone/capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "phone/phone_texts.h"
#include "phone_rig.h"
#include "phone_script.h"
#include "recording_reporter.h"
#include "scripted_backend.h"

namespace zorvik {
namespace {

using namespace zorvik::testing;

// Echo and OK for the reset and for AT+SOS, in the order the set-up sends them. Nothing here
// answers AT+FSIF, so the reply fits a set-up without PIMS&FM mode; with that mode on, the set-up
// would end in silence.
std::string SetUpReply() { return Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"); }
std::string ChDirReply(const std::string& dir) {
  return Line("AT+FSCD=\"" + dir + "\"") + Line("OK");
}
// The echo must name the same file as the command: a deletion whose echo differs counts as a wrong
// answer, not as done.
std::string DeleteReply() { return Line("AT+FSFE=-1,\"screenshot.raw\"") + Line("OK"); }

// Scripts the phone's whole side before the capture starts, then checks the frame, the port and
// the reporter. Members are built in the order declared, so the port must stay above the link, and
// the link and reporter above the dialogue that is built from them.
class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    request.port = "/dev/ttyFAKE";
    request.baudText = "115200";
    // Looks up dir when it is called, so a test may change dir after the fixture has built the
    // request.
    request.imagePath = [this] { return dir; };
    // Records the size of the received bytes rather than of the frame; the two differ when the
    // file is longer or shorter than a frame.
    request.showFrame = [this](const FrameBuffer&, std::span<const std::uint8_t> received) {
      ++shown;
      shownBytes = received.size();
    };
    // A frame that was there before, to see what a capture leaves of it.
    frame.Bytes()[0] = 0xAB;
    // Marks the last byte as well as the first, so a change at either end of the frame shows.
    frame.Bytes()[RawFrameSize - 1] = 0xCD;
  }

  CaptureOutcome Capture() { return CaptureScreen(phone, frame, request); }
  // Finds the text anywhere in what was written since the port was made, so a bare command name
  // such as AT+FSFE matches whatever its parameters.
  bool Sent(std::string_view command) const {
    return port.written.find(command) != std::string::npos;
  }

  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};
  FrameBuffer frame;
  CaptureRequest request;
  std::string dir = "/";
  int shown = 0;
  std::size_t shownBytes = 0;
};

TEST_F(CaptureTest, WholeCapture) {
  const std::string file = PatternText(RawFrameSize);
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", file) + DeleteReply());
  const CaptureOutcome outcome = Capture();
  EXPECT_TRUE(outcome.Shown());
  EXPECT_EQ(outcome.deletion.ending, Ending::kDone);
  // Walks the length of the file, which covers the whole frame here because both are RawFrameSize
  // bytes long.
  EXPECT_TRUE(
      std::equal(file.begin(), file.end(), reinterpret_cast<const char*>(frame.Bytes().data())));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shownBytes, RawFrameSize);
  EXPECT_TRUE(Sent("AT+FSFE=-1,\"screenshot.raw\"\r\n"));
  EXPECT_EQ(reporter.status, "Готово.");
  EXPECT_FALSE(reporter.progressVisible);
  EXPECT_FALSE(port.isOpen);
  EXPECT_FALSE(reporter.busy);
  // Of the four "Готово." the first three close the directory change, the read and the deletion;
  // the last is for the capture as a whole. The set-up's two statuses have none of their own.
  const std::vector<std::string> expected = {"Инициализация телефона",
                                             "Сохранение копии экрана",
                                             "Переход в каталог: /",
                                             "Готово.",
                                             "Чтение файла: screenshot.raw",
                                             "Готово.",
                                             "Удаление файла: screenshot.raw",
                                             "Готово.",
                                             "Готово."};
  EXPECT_EQ(reporter.statuses, expected);
}

TEST_F(CaptureTest, ShortFileFillsTheStartAndTheRestIsZero) {
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", PatternText(1000)) +
            DeleteReply());
  ASSERT_TRUE(Capture().Shown());
  // 1000 bytes fill words 0 to 249, so word 249 is made of bytes 996 to 999, the lowest byte
  // first. The casts to uint8_t keep a negative char from spreading its sign over the higher bits.
  EXPECT_EQ(frame.Word(249), (std::uint32_t(std::uint8_t(PatternText(1000)[999])) << 24) |
                                 (std::uint32_t(std::uint8_t(PatternText(1000)[998])) << 16) |
                                 (std::uint32_t(std::uint8_t(PatternText(1000)[997])) << 8) |
                                 std::uint8_t(PatternText(1000)[996]));
  // The last of these words held the fixture's 0xCD, so zeros here mean the old picture was
  // cleared and not just left alone.
  for (std::size_t i = 250; i < kFramePixels; ++i) ASSERT_EQ(frame.Word(i), 0u) << i;
}

TEST_F(CaptureTest, LongFileIsCutToTheFrame) {
  const std::string file = PatternText(RawFrameSize + 500);
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", file) + DeleteReply());
  ASSERT_TRUE(Capture().Shown());
  EXPECT_EQ(frame.Bytes().size(), RawFrameSize);
  EXPECT_EQ(frame.Bytes()[RawFrameSize - 1], std::uint8_t(file[RawFrameSize - 1]));
  // The callback is given the whole file, including the 500 bytes that the frame has no room for.
  EXPECT_EQ(shownBytes, RawFrameSize + 500);
}

TEST_F(CaptureTest, FailedDeletionStillShowsTheFrame) {
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", "abcd") +
            Line("AT+FSFE=-1,\"screenshot.raw\"") + Line("+CME ERROR: 4"));
  EXPECT_TRUE(Capture().Shown());
  // The refusal is told in one box, yet the closing status is still the one of a finished capture:
  // the deletion's outcome is kept apart from the result that Shown() goes by.
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].text, "Ошибка:  4");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(reporter.status, "Готово.");
}

// Each failure says what it came to, beyond what the window was shown.
TEST_F(CaptureTest, FailuresLeaveTheFrameAndTheFileOnThePhone) {
  const std::string readEcho = Line("AT+FSFR=-1,\"screenshot.raw\"");
  // One broken-off or refused dialogue and the outcome it must give. A limitMs above zero does not
  // mean that time ran out: the wrong CRC and the missing file expect 5000 although the phone has
  // answered.
  struct Case {
    const char* name;
    std::string reply;
    Ending ending;
    std::string_view command;
    std::uint32_t limitMs = 0;
    std::int32_t code = 0;
    Silence silence = Silence::kNone;
    std::int64_t received = 0;
    // Stays -1 until a file header has told the size; the row stalled after a chunk expects 4
    // bytes received of 8 announced.
    std::int64_t announced = -1;
  } cases[] = {
      {"silent phone", "", Ending::kNoAnswer, "AT+SOS", 3000},
      {"directory refused", SetUpReply() + Line("AT+FSCD") + Line("+CME ERROR: 5"),
       Ending::kRefused, "AT+FSCD", 0, 5},
      {"directory change echoed, then nothing", SetUpReply() + Line("AT+FSCD=\"/\""),
       Ending::kSilent, "AT+FSCD", 1000, 0, Silence::kNoOk},
      {"directory change not echoed", SetUpReply() + Line("OK"), Ending::kSilent, "AT+FSCD", 0, 0,
       Silence::kNoEcho},
      {"no echo of the read", SetUpReply() + ChDirReply("/"), Ending::kNoAnswer, "AT+FSFR", 1000},
      {"no file header", SetUpReply() + ChDirReply("/") + readEcho, Ending::kSilent, "AT+FSFR",
       5000, 0, Silence::kStalled},
      {"stalled after a chunk",
       SetUpReply() + ChDirReply("/") + readEcho + Header("screenshot.raw", 8) + Chunk("abcd"),
       Ending::kSilent, "AT+FSFR", 5000, 0, Silence::kStalled, 4, 8},
      {"wrong CRC",
       SetUpReply() + ChDirReply("/") + readEcho + Header("screenshot.raw", 4) +
           Chunk("abcd", "1") + Line("OK"),
       Ending::kReported, "AT+FSFR", 5000, 0, Silence::kNone, 4, 4},
      {"file not found", SetUpReply() + ChDirReply("/") + readEcho + Line("+CME ERROR: 2000"),
       Ending::kReported, "AT+FSFR", 5000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own port and dialogue, so unread replies and old statuses can't reach the
    // next one. The frame, the request and the shown counter are the fixture's and run on through
    // all rows.
    PhoneRig rig(false);
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    FrameBuffer before = frame;
    p.Feed(c.reply);
    const CaptureOutcome outcome = CaptureScreen(d, frame, request);
    EXPECT_FALSE(outcome.Shown());
    EXPECT_EQ(outcome.result.ending, c.ending);
    EXPECT_EQ(outcome.result.command, c.command);
    EXPECT_EQ(outcome.result.limitMs, c.limitMs);
    EXPECT_EQ(outcome.result.code, c.code);
    EXPECT_EQ(outcome.result.silence, c.silence);
    EXPECT_EQ(outcome.result.received, c.received);
    EXPECT_EQ(outcome.result.announced, c.announced);
    EXPECT_TRUE(std::equal(before.Bytes().begin(), before.Bytes().end(), frame.Bytes().begin()));
    // After a failed capture the phone's file may be the one copy of the screen, so no deletion
    // may be sent.
    EXPECT_EQ(p.written.find("AT+FSFE"), std::string::npos);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(p.isOpen);
    EXPECT_FALSE(r.busy);
    EXPECT_FALSE(r.progressVisible);
  }
}

TEST_F(CaptureTest, PortThatWontOpenEndsAtOnceWithNothingShown) {
  port.failOpen = true;
  const CaptureOutcome outcome = Capture();
  EXPECT_EQ(outcome.result.ending, Ending::kPortNotOpened);
  // The port's own error text goes into the outcome; no status or box repeats it.
  EXPECT_EQ(outcome.result.reason, port.openError);
  EXPECT_TRUE(reporter.statuses.empty());
  EXPECT_TRUE(reporter.boxes.empty());
  EXPECT_EQ(reporter.idleCalls, 1);
}

TEST_F(CaptureTest, ImagePathIsReadAtEveryCaptureAndCutTo511) {
  // The path has 601 characters. Its first 511, the slash and 510 letters, must stand in the
  // command, and a 512th must not.
  dir = "/" + std::string(600, 'd');
  // With no answer to the directory change the capture fails after sending it, which is enough
  // here; the outcome is not looked at.
  port.Feed(SetUpReply());
  Capture();
  EXPECT_TRUE(Sent("AT+FSCD=\"" + dir.substr(0, 511) + "\"\r\n"));
  EXPECT_FALSE(Sent(dir.substr(0, 512)));
}

// Refused before the phone saves its screen, so no copy is left behind.
TEST_F(CaptureTest, UnusableImagePathIsRefusedBeforeAnythingIsSent) {
  // In the first row the quote would end the name and the line break would start a deletion of
  // another file.
  const struct {
    const char* name;
    std::string dir;
    std::string_view box;
  } cases[] = {
      {"a name that would add a command", "/x\"\r\nAT+FSFE=-1,\"important.txt",
       "Недопустимое имя для команды телефона"},
      {"an empty ImagePath", "", texts::kNoImagePath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reporter per row keeps the box and idle counts apart. The port is shared, which works
    // because neither row may open it or write to it.
    RecordingReporter seen;
    PhoneDialogue fresh{link, seen};
    dir = c.dir;
    EXPECT_EQ(CaptureScreen(fresh, frame, request).result.ending, Ending::kReported);
    EXPECT_EQ(port.openCalls, 0);
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(OneZorvikBox(seen, c.box, /*prefix=*/true));
    EXPECT_FALSE(seen.busy);
    EXPECT_EQ(seen.idleCalls, 1);
  }
}

TEST_F(CaptureTest, FrameThatCantBeKeptStaysOnThePhone) {
  // Other tests leave keepFrame unset and their captures go on to the deletion; a false from it
  // stops both the deletion and showFrame.
  request.keepFrame = [](const FrameBuffer&, std::span<const std::uint8_t>) { return false; };
  // The deletion's answer is scripted too, so a deletion sent by mistake would succeed and be
  // caught by the check of what was written.
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", "abcd") + DeleteReply());
  EXPECT_EQ(Capture().result.ending, Ending::kReported) << "the callback has said why";
  EXPECT_FALSE(Sent("AT+FSFE"));
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(port.isOpen);
}

TEST_F(CaptureTest, ExceptionStillGivesThePortAndTheWindowBack) {
  request.showFrame = [](const FrameBuffer&, std::span<const std::uint8_t>) {
    throw std::runtime_error("cannot draw");
  };
  port.Feed(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", "abcd") + DeleteReply());
  // The exception must reach the caller, and the checks below see what was put back while it
  // passed through.
  EXPECT_THROW(Capture(), std::runtime_error);
  EXPECT_FALSE(port.isOpen);
  EXPECT_FALSE(reporter.busy);
  EXPECT_FALSE(reporter.progressVisible);
}

// Whatever throws, from the settings before the port is open to the window
// while the phone is set up, the port is closed and the window given back.
TEST(CaptureExceptions, ThrownBeforeTheTransferStillGivesThePortAndTheWindowBack) {
  // Records the status before throwing, so the base class's list also holds the text at which it
  // threw.
  struct ThrowingReporter : RecordingReporter {
    void SetStatus(std::string_view text) override {
      RecordingReporter::SetStatus(text);
      if (text == throwAt) throw std::runtime_error("cannot show");
    }
    std::string_view throwAt;
  };
  const struct {
    const char* name;
    bool pathThrows;
    std::string_view statusThrows;
  } cases[] = {
      {"reading ImagePath", true, ""},
      {"showing a status of the set-up", false, texts::kSavingScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend port;
    port.Feed(SetUpReply());
    SerialLink link{port};
    ThrowingReporter reporter;
    reporter.throwAt = c.statusThrows;
    PhoneDialogue phone{link, reporter};
    FrameBuffer frame;
    CaptureRequest request;
    request.port = "/dev/ttyFAKE";
    request.baudText = "115200";
    request.imagePath = [&]() -> std::string {
      if (c.pathThrows) throw std::runtime_error("cannot read the settings");
      return "/";
    };
    EXPECT_THROW(CaptureScreen(phone, frame, request), std::runtime_error);
    EXPECT_FALSE(port.isOpen);
    // The dialogue keeps a handle of its own, which must be reset along with the closing of the
    // backend's port.
    EXPECT_EQ(phone.PortHandle, kNoPort);
    EXPECT_FALSE(reporter.busy);
  }
}

}  // namespace
}  // namespace zorvik
