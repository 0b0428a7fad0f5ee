// One capture session over a scripted phone: what reaches the frame, what is
// deleted on the phone, what each failure comes to, a stop at each step, and
// that the port is given back exactly once however the capture ends.
#include "phone/capture_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "phone/outcome_text.h"
#include "phone/phone_texts.h"
#include "phone_script.h"
#include "recording_observer.h"
#include "scripted_backend.h"

namespace zorvik {
namespace {

using namespace zorvik::testing;

// The phone echoes each command before its OK, so every reply here is a pair of echo and answer.
// The pairs stand in the order the session sends its commands, and a changed command order needs
// the same change here.
std::string SetUpReply() { return Line("ATZ") + Line("OK") + Line("AT+SOS") + Line("OK"); }
std::string ChDirReply(const std::string& dir) {
  return Line("AT+FSCD=\"" + dir + "\"") + Line("OK");
}
std::string DeleteReply() { return Line("AT+FSFE=-1,\"screenshot.raw\"") + Line("OK"); }
// The directory in this script is fixed at "/", which matches the fixture's default `dir`. A test
// that sets another `dir` has to build its replies with ChDirReply, because the echoed path would
// no longer agree.
std::string WholeDialogue(std::string_view file) {
  return SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", file) + DeleteReply();
}

class CaptureSessionTest : public ::testing::Test {
 protected:
  CaptureSessionTest() {
    request.port = "/dev/ttyFAKE";
    request.baudText = "115200";
    // The path is fetched through `this` when the session asks for it, so a test can change `dir`
    // after the fixture is built and still have it take effect.
    request.imagePath = [this] { return dir; };
    // The counters let a test tell whether the frame was handed over, how often, and with how many
    // received bytes. Returning true is what lets the session go on to the deletion; false ends
    // the capture as kNotKept.
    request.keepFrame = [this](const FrameBuffer& frame, std::span<const std::uint8_t> received) {
      ++kept;
      keptFirst = frame.Bytes()[0];
      keptBytes = received.size();
      return true;
    };
  }

  CaptureResult Capture() {
    // The session stays in the optional after Run, so tests can still read Frame() and Received().
    // Each call replaces the former session, and a test that captures in a loop starts every round
    // with a new one.
    session.emplace(request, port);
    return session->Run(observer);
  }
  // This looks for the text anywhere in all that was written, so a prefix of a longer command
  // matches too. Include the closing quote and CR LF where the exact end of a command matters.
  bool Sent(std::string_view command) const {
    return port.written.find(command) != std::string::npos;
  }
  // Given back, and only once.
  void ExpectPortBack() const {
    EXPECT_FALSE(port.isOpen);
    // Comparing the two counts, instead of asking for one close, also holds for a capture that
    // never opened the port.
    EXPECT_EQ(port.closeCalls, port.openCalls);
  }

  ScriptedBackend port;
  RecordingObserver observer;
  CaptureRequest request;
  // Members are destroyed in reverse order, so the session goes before the request, observer and
  // port declared above it. Keep it below them.
  std::optional<CaptureSession> session;
  std::string dir = "/";
  int kept = 0;
  std::uint8_t keptFirst = 0;
  std::size_t keptBytes = 0;
};

TEST_F(CaptureSessionTest, WholeCapture) {
  // A file of exactly RawFrameSize bytes needs neither padding nor cutting, so the frame must
  // equal it byte for byte.
  const std::string file = PatternText(RawFrameSize);
  port.FeedOnceWritten(WholeDialogue(file));
  const CaptureResult result = Capture();
  ASSERT_TRUE(result.Done());
  EXPECT_TRUE(result.deletion.ok());
  const auto frame = session->Frame().Bytes();
  EXPECT_TRUE(std::equal(file.begin(), file.end(), reinterpret_cast<const char*>(frame.data())));
  EXPECT_EQ(session->Received().size(), RawFrameSize);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(keptFirst, std::uint8_t(file[0]));
  EXPECT_TRUE(Sent("AT+FSFE=-1,\"screenshot.raw\"\r\n"));
  ExpectPortBack();
  // Set-up and screen saving are announced one after the other without a "Готово." between them;
  // the directory change, the reading and the deletion each get their own.
  const std::vector<std::string> expected = {
      "Инициализация телефона",         "Сохранение копии экрана",
      "Переход в каталог: /",           "Готово.",
      "Чтение файла: screenshot.raw",   "Готово.",
      "Удаление файла: screenshot.raw", "Готово."};
  EXPECT_EQ(observer.statuses, expected);
  // The dialogue line by line, as a verbose log would show it.
  EXPECT_EQ(observer.sent.front(), "ATZ");
  EXPECT_EQ(observer.sent.back(), "AT+FSFE=-1,\"screenshot.raw\"");
  EXPECT_EQ(observer.received.back(), "OK");
}

TEST_F(CaptureSessionTest, ShortFileFillsTheStartAndTheRestIsZero) {
  const std::string file = PatternText(1000);
  port.FeedOnceWritten(WholeDialogue(file));
  ASSERT_TRUE(Capture().Done());
  const FrameBuffer& frame = session->Frame();
  // Word 249 covers bytes 996 to 999, since 249 * 4 = 996, and the byte at the lowest address is
  // the lowest in the word. The 1000 bytes fill words 0 to 249, so zeros must begin at word 250.
  EXPECT_EQ(frame.Word(249), (std::uint32_t(std::uint8_t(file[999])) << 24) |
                                 (std::uint32_t(std::uint8_t(file[998])) << 16) |
                                 (std::uint32_t(std::uint8_t(file[997])) << 8) |
                                 std::uint8_t(file[996]));
  for (std::size_t i = 250; i < kFramePixels; ++i) ASSERT_EQ(frame.Word(i), 0u) << i;
}

TEST_F(CaptureSessionTest, LongFileIsCutToTheFrame) {
  const std::string file = PatternText(RawFrameSize + 500);
  port.FeedOnceWritten(WholeDialogue(file));
  ASSERT_TRUE(Capture().Done());
  EXPECT_EQ(session->Frame().Bytes().size(), RawFrameSize);
  EXPECT_EQ(session->Frame().Bytes()[RawFrameSize - 1], std::uint8_t(file[RawFrameSize - 1]));
  // Only the frame is cut: keepFrame is still given all the received bytes, the 500 surplus ones
  // included.
  EXPECT_EQ(keptBytes, RawFrameSize + 500);
}

TEST_F(CaptureSessionTest, FailedDeletionStillGivesTheFrame) {
  port.FeedOnceWritten(SetUpReply() + ChDirReply("/") + FileReply("screenshot.raw", "abcd") +
                       Line("AT+FSFE=-1,\"screenshot.raw\"") + Line("+CME ERROR: 4"));
  const CaptureResult result = Capture();
  // Done() speaks for the frame alone. The refused deletion is reported separately in `deletion`,
  // so a caller has to look at both.
  EXPECT_TRUE(result.Done());
  EXPECT_EQ(result.deletion.cause, Cause::kRefused);
  EXPECT_EQ(FailureText(result.deletion), "Ошибка:  4");
  EXPECT_EQ(kept, 1);
  ExpectPortBack();
}

// Each failure says what it came to; the frame is not kept and the phone's
// copy stays.
TEST_F(CaptureSessionTest, FailuresLeaveTheFileOnThePhone) {
  const std::string readEcho = Line("AT+FSFR=-1,\"screenshot.raw\"");
  const std::string read = SetUpReply() + ChDirReply("/") + readEcho;
  struct Case {
    const char* name;
    std::string reply;
    Cause cause;
    Step step;
    // The limit is not tied to timeouts alone: a refused directory change still carries its 1000
    // ms, while a refused read carries 0.
    std::uint32_t limitMs = 0;
    std::optional<std::int32_t> code = std::nullopt;
    std::int64_t received = 0;
    // Here -1 stands for a size the phone never announced, which keeps it apart from the empty
    // file's announced 0. In the stalled case the header promises 8 bytes and one chunk brings 4,
    // so 4 received of 8 announced is expected.
    std::int64_t announced = -1;
    bool heard = true;
  } cases[] = {
      {"silent phone", "", Cause::kNoAnswer, Step::kSaveScreen, 3000, {}, 0, -1, false},
      {"directory refused", SetUpReply() + Line("AT+FSCD") + Line("+CME ERROR: 5"), Cause::kRefused,
       Step::kChangeDir, 1000, 5},
      {"directory change echoed, then nothing", SetUpReply() + Line("AT+FSCD=\"/\""), Cause::kNoOk,
       Step::kChangeDir, 1000},
      {"directory change not echoed", SetUpReply() + Line("OK"), Cause::kNoEcho, Step::kChangeDir},
      {"no echo of the read", SetUpReply() + ChDirReply("/"), Cause::kNoAnswer, Step::kReadFile,
       1000},
      {"no file header", read, Cause::kStalled, Step::kReadFile, 5000},
      {"stalled after a chunk",
       read + Header("screenshot.raw", 8) + Chunk("abcd"),
       Cause::kStalled,
       Step::kReadFile,
       5000,
       {},
       4,
       8},
      {"wrong CRC",
       read + Header("screenshot.raw", 4) + Chunk("abcd", "1") + Line("OK"),
       Cause::kCrcError,
       Step::kReadFile,
       0,
       {},
       4,
       4},
      {"file not found", read + Line("+CME ERROR: 2000"), Cause::kRefused, Step::kReadFile, 0,
       2000},
      {"a header without a size", read + Line("+FSFR: \"screenshot.raw\""), Cause::kNoSize,
       Step::kReadFile},
      // Whole and clean as far as the phone tells, but a screen of nothing.
      {"an empty file",
       read + Header("screenshot.raw", 0) + Chunk("") + Line("OK"),
       Cause::kEmptyFile,
       Step::kReadFile,
       0,
       {},
       0,
       0},
  };
  // Each case has its own phone and session, so the written text and the close count start fresh.
  // `kept` belongs to the fixture and is shared, so it has to stay 0 through all the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend phone;
    phone.FeedOnceWritten(c.reply);
    CaptureSession capture(request, phone);
    RecordingObserver seen;
    const CaptureResult result = capture.Run(seen);
    EXPECT_FALSE(result.Done());
    EXPECT_EQ(result.outcome.cause, c.cause);
    EXPECT_EQ(result.outcome.step, c.step);
    EXPECT_EQ(result.outcome.limitMs, c.limitMs);
    EXPECT_EQ(result.outcome.code, c.code);
    EXPECT_EQ(result.outcome.received, c.received);
    EXPECT_EQ(result.outcome.announced, c.announced);
    EXPECT_EQ(result.outcome.heardAnything, c.heard);
    EXPECT_EQ(phone.written.find("AT+FSFE"), std::string::npos);
    EXPECT_EQ(kept, 0);
    EXPECT_FALSE(phone.isOpen);
    EXPECT_EQ(phone.closeCalls, 1);
  }
}

TEST_F(CaptureSessionTest, PortThatWontOpenEndsAtOnceWithTheSystemsReason) {
  port.failOpen = true;
  const CaptureResult result = Capture();
  EXPECT_EQ(result.outcome.cause, Cause::kPortNotOpened);
  EXPECT_EQ(result.outcome.reason, port.openError);
  EXPECT_TRUE(observer.statuses.empty());
  EXPECT_TRUE(port.written.empty());
  // A port that failed to open was never held, so there is nothing to close.
  EXPECT_EQ(port.closeCalls, 0);
}

TEST_F(CaptureSessionTest, SpeedTextThatIsNotANumberOpensAt115200) {
  // "96OO" ends in two letters O, not zeros: a parser that stopped at the first non-digit would
  // give 96. "0" and "-9600" do read as numbers, but a speed must be positive, so they fall back
  // as well.
  const struct {
    const char* text;
    std::int32_t baud;
  } cases[] = {{"57600", 57600}, {"1250000", 1250000}, {"", 115200},     {"fast", 115200},
               {"96OO", 115200}, {"0", 115200},        {"-9600", 115200}};
  // The backend notes the requested speed even when the open fails, so each round ends right there
  // and needs no scripted dialogue.
  port.failOpen = true;
  for (const auto& c : cases) {
    request.baudText = c.text;
    Capture();
    EXPECT_EQ(port.openedBaud, c.baud) << c.text;
  }
}

TEST_F(CaptureSessionTest, ImagePathIsReadAtEveryCaptureAndCutTo511) {
  dir = "/" + std::string(600, 'd');
  // Only the set-up is answered. The capture goes no further than the directory command, whose
  // text is all this test looks at.
  port.FeedOnceWritten(SetUpReply());
  Capture();
  // The 601 characters of `dir` are cut to the slash and 510 letters. The quote straight after
  // them shows that the command is still closed properly after the cut.
  EXPECT_TRUE(Sent("AT+FSCD=\"" + dir.substr(0, 511) + "\"\r\n"));
  EXPECT_FALSE(Sent(dir.substr(0, 512)));
}

// Refused before the phone saves its screen, so no copy is left behind.
TEST_F(CaptureSessionTest, UnusableImagePathIsRefusedBeforeAnythingIsSent) {
  const struct {
    const char* name;
    std::string dir;
    Cause cause;
    std::string_view says;
  } cases[] = {
      {"a name that would add a command", "/x\"\r\nAT+FSFE=-1,\"important.txt", Cause::kUnsafeName,
       "Недопустимое имя для команды телефона"},
      {"an empty ImagePath", "", Cause::kNoImagePath,
       Text(PhoneText::kNoImagePath, Language::kRussian)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir = c.dir;
    const CaptureResult result = Capture();
    EXPECT_EQ(result.outcome.cause, c.cause);
    // rfind with position 0 matches only at the start, so the message may go on after the expected
    // words.
    EXPECT_EQ(FailureText(result.outcome).rfind(c.says, 0), 0u) << FailureText(result.outcome);
    EXPECT_EQ(port.openCalls, 0);
    EXPECT_TRUE(port.written.empty());
  }
}

TEST_F(CaptureSessionTest, FrameThatCantBeKeptStaysOnThePhone) {
  // The script still holds an answer to the deletion, so only the false returned here keeps that
  // command from being sent.
  request.keepFrame = [](const FrameBuffer&, std::span<const std::uint8_t>) { return false; };
  port.FeedOnceWritten(WholeDialogue("abcd"));
  EXPECT_EQ(Capture().outcome.cause, Cause::kNotKept);
  EXPECT_FALSE(Sent("AT+FSFE"));
  ExpectPortBack();
}

// Whatever throws, from the settings before the port is open to the front
// end while the phone is set up or the frame kept, the port is given back.
TEST_F(CaptureSessionTest, AnExceptionStillGivesThePortBack) {
  struct Throwing : RecordingObserver {
    void StepStarted(Step step, std::string_view about) override {
      // The step is recorded before the throw, so the observer's record includes the step that
      // failed.
      RecordingObserver::StepStarted(step, about);
      if (step == throwAt) throw std::runtime_error("cannot show");
    }
    Step throwAt = Step::kNone;
  };
  const struct {
    const char* name;
    bool pathThrows;
    Step stepThrows;
    bool keepThrows;
  } cases[] = {
      {"reading ImagePath", true, Step::kNone, false},
      {"showing a step of the set-up", false, Step::kSaveScreen, false},
      {"keeping the frame", false, Step::kNone, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend phone;
    phone.FeedOnceWritten(WholeDialogue("abcd"));
    CaptureRequest throwing = request;
    throwing.imagePath = [&]() -> std::string {
      if (c.pathThrows) throw std::runtime_error("cannot read the settings");
      return "/";
    };
    throwing.keepFrame = [&](const FrameBuffer&, std::span<const std::uint8_t>) -> bool {
      if (c.keepThrows) throw std::runtime_error("cannot write");
      return true;
    };
    Throwing seen;
    seen.throwAt = c.stepThrows;
    CaptureSession capture(throwing, phone);
    EXPECT_THROW(capture.Run(seen), std::runtime_error);
    EXPECT_FALSE(phone.isOpen);
    // When reading ImagePath throws, the port has not been opened and both counts are 0, so a
    // fixed count of 1 would be wrong for that case.
    EXPECT_EQ(phone.closeCalls, phone.openCalls);
    EXPECT_EQ(phone.written.find("AT+FSFE"), std::string::npos);
  }
}

// A stop asked for while the capture waits on the phone at each step: the
// capture ends "stopped" within one slice of the request, the port given
// back, nothing sent after it, the phone's copy kept.
TEST_F(CaptureSessionTest, AStopAtEachStepEndsItAndKeepsThePhonesCopy) {
  const struct {
    const char* waitingFor;  // the line after which the phone holds its answer
    std::string answered;    // what the phone answered before
  } cases[] = {
      {"ATZ", ""},
      {"AT+SOS", Line("ATZ") + Line("OK")},
      {"AT+FSCD=\"/\"", SetUpReply()},
      {"AT+FSFR=-1,\"screenshot.raw\"", SetUpReply() + ChDirReply("/")},
      {"##>", SetUpReply() + ChDirReply("/") + Line("AT+FSFR=-1,\"screenshot.raw\"") +
                  Header("screenshot.raw", 2000) + Chunk(PatternText(1000))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waitingFor);
    ScriptedBackend phone;
    phone.FeedOnceWritten(c.answered);
    CaptureSession capture(request, phone);
    // The CR LF makes sure the whole line has gone out before the clock starts. "##>" is the
    // session's answer to a chunk, so that case stops in the middle of a file, with 1000 of 2000
    // bytes read.
    const std::string held = std::string(c.waitingFor) + "\r\n";
    std::optional<std::uint64_t> askedAt;
    phone.onRead = [&](std::uint64_t now) {
      // 300 ms after the phone heard the line it holds its answer to.
      if (!askedAt && phone.written.ends_with(held)) askedAt = now + 300;
      if (askedAt && now >= *askedAt) capture.RequestStop();
    };
    RecordingObserver seen;
    const CaptureResult result = capture.Run(seen);
    EXPECT_EQ(result.outcome.cause, Cause::kStopped);
    // This shows that the capture really reached the wait under test, and it guards the
    // dereference below.
    ASSERT_TRUE(askedAt);
    EXPECT_LE(phone.now, *askedAt + kStopSliceMs);
    EXPECT_TRUE(phone.written.ends_with(held)) << "nothing sent after the stop";
    EXPECT_EQ(phone.written.find("AT+FSFE"), std::string::npos);
    EXPECT_FALSE(phone.isOpen);
    EXPECT_EQ(phone.closeCalls, 1);
    EXPECT_EQ(kept, 0);
  }
}

// Once the frame is kept the capture is done: a stop then only keeps the
// phone's copy. Asked for before the capture, it opens nothing.
TEST_F(CaptureSessionTest, AStopOnceTheFrameIsKeptSkipsOnlyTheDeletion) {
  port.FeedOnceWritten(WholeDialogue("abcd"));
  request.keepFrame = [this](const FrameBuffer&, std::span<const std::uint8_t>) {
    // The callback runs inside Run, when Capture() has already filled `session`. It has to be set
    // before Capture(), which builds the session from the request.
    session->RequestStop();
    return true;
  };
  const CaptureResult result = Capture();
  EXPECT_TRUE(result.Done());
  EXPECT_EQ(result.deletion.cause, Cause::kStopped);
  EXPECT_FALSE(Sent("AT+FSFE"));
  ExpectPortBack();

  ScriptedBackend untouched;
  CaptureSession early(request, untouched);
  // Run must not clear a stop that was asked for before it began, or this capture would open the
  // port.
  early.RequestStop();
  EXPECT_EQ(early.Run(observer).outcome.cause, Cause::kStopped);
  EXPECT_EQ(untouched.openCalls, 0);
}

}  // namespace
}  // namespace zorvik
