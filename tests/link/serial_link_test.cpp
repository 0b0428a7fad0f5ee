// Line and block framing on a scripted port: what each read gives, what it
// leaves queued, the exchange's budget, and a stop that ends any wait.
#include "link/serial_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "scripted_backend.h"

namespace zorvik {
namespace {

using namespace std::string_literals;
using testing::OpenScriptedPort;
using testing::ScriptedBackend;

std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

struct LineRig {
  ScriptedBackend backend;
  Port port = OpenScriptedPort(backend);
  SerialLink link{port};
};

struct LineExpected {
  bool ok;
  std::string text;
  std::size_t pendingAfter;
};

struct LineCase {
  const char* name;
  std::string incoming;
  std::size_t maxLen;
  std::vector<LineExpected> reads;
};

const LineCase kLineCases[] = {
    {"EmptyLineBetweenRepliesIsPassedOver",
     "ATZ\r\n\r\nOK\r\n",
     8,
     {{true, "ATZ", 6}, {true, "OK", 0}, {false, "", 0}}},
    {"EmptyLineLeavesNothingBehind", "\r\nX", 4, {{false, "X", 0}}},
    {"BytesBehindTheLineStayQueued", "OK\r\nNEXT", 6, {{true, "OK", 4}}},
    {"LineOfExactlyMaxLenThenItsCrLfAsEmptyLine",
     "ABCD\r\nX\r\n",
     4,
     {{true, "ABCD", 5}, {true, "X", 0}}},
    // The CR fills the line; the LF left behind opens the next read and is dropped.
    {"LineOfMaxLenMinusOneKeepsCrAndDropsTheLf",
     "ABC\r\nX\r\n",
     4,
     {{true, "ABC\r", 4}, {true, "X", 0}}},
    {"MaxLenOneCutsEveryByte",
     "\r\nA\r\n",
     1,
     {{true, "\r", 4}, {true, "A", 2}, {true, "\r", 1}, {false, "", 0}}},
    {"LoneCrIsText", "A\rB\r\n", 6, {{true, "A\rB", 0}}},
    {"LoneLfInsideIsText", "A\nB\r\n", 6, {{true, "A\nB", 0}}},
    {"CrBeforeCrLfIsText", "A\r\r\n", 6, {{true, "A\r", 0}}},
    {"LfOpeningALineIsDropped", "\nOK\r\n", 6, {{true, "OK", 0}}},
    {"LongLineComesInMaxLenPieces",
     "ABCDEFG\r\n",
     3,
     {{true, "ABC", 6}, {true, "DEF", 3}, {true, "G", 0}}},
    {"UnfinishedLineTimesOutWithWhatCame", "PART", 8, {{false, "PART", 0}}},
    {"SilenceTimesOutWithNothing", "", 4, {{false, "", 0}}},
    {"BytesAbove127AreText", "\xC0\xFF\r\n", 4, {{true, "\xC0\xFF", 0}}},
    // A line's text ends at a zero byte, as the phone's always do.
    {"ZeroByteEndsTheText", "OK\0junk\r\n"s, 16, {{true, "OK", 0}}},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTable, GivesLinesAndLeavesTheRestQueued) {
  const LineCase& c = GetParam();
  LineRig rig;
  rig.backend.Feed(c.incoming);
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    const LineRead read = rig.link.ReadLine(c.maxLen, 500);
    EXPECT_EQ(read.ok(), c.reads[i].ok);
    EXPECT_EQ(read.status, c.reads[i].ok ? ReadStatus::kDone : ReadStatus::kTimedOut);
    EXPECT_EQ(read.text, c.reads[i].text);
    EXPECT_EQ(rig.backend.PendingBytes(), c.reads[i].pendingAfter);
  }
  // A line is read byte by byte, never past its end.
  EXPECT_TRUE(std::all_of(rig.backend.asked.begin(), rig.backend.asked.end(),
                          [](std::size_t n) { return n == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadLineTable, ::testing::ValuesIn(kLineCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The fake clock starts far from zero, so that a limit taken as an absolute
// time instead of a duration shows.
constexpr std::uint64_t kStart = 1'000'000;

TEST(ReadLine, StreamOfEmptyLinesRunsIntoTheLimit) {
  LineRig rig;
  rig.backend.now = kStart;
  for (std::uint64_t t = 5; t < 3000; t += 10) rig.backend.Feed("\r\n", kStart + t);
  const LineRead read = rig.link.ReadLine(8, 500);
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(read.text, "");
  EXPECT_EQ(rig.backend.now - kStart, 500u);
  EXPECT_GT(rig.backend.PendingBytes(), 0u);  // later pairs are left for later reads
}

TEST(ReadLine, LimitCoversTheWholeCallAndTheNextCallStartsAfresh) {
  LineRig rig;
  rig.backend.now = kStart;
  rig.backend.Feed("\r\n", kStart);
  rig.backend.Feed("\r\n", kStart + 300);
  rig.backend.Feed("LATE\r\n", kStart + 600);
  EXPECT_FALSE(rig.link.ReadLine(8, 500).ok());
  EXPECT_EQ(rig.backend.now, kStart + 500);
  const LineRead late = rig.link.ReadLine(8, 500);
  ASSERT_TRUE(late.ok());
  EXPECT_EQ(late.text, "LATE");
  EXPECT_EQ(rig.backend.now, kStart + 600);
}

TEST(ReadLine, LineInTimedPiecesWithinTheLimit) {
  LineRig rig;
  rig.backend.Feed("AT", 0);
  rig.backend.Feed("Z\r", 200);
  rig.backend.Feed("\n", 450);
  const LineRead read = rig.link.ReadLine(8, 500);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.text, "ATZ");
  EXPECT_EQ(rig.backend.now, 450u);
}

TEST(ReadLine, LimitZeroMakesOneAttempt) {
  LineRig rig;
  EXPECT_FALSE(rig.link.ReadLine(4, 0).ok());
  EXPECT_EQ(rig.backend.readCalls, 1u);

  rig.backend.Feed("A");
  rig.backend.readCalls = 0;
  const LineRead read = rig.link.ReadLine(1, 0);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(rig.backend.readCalls, 1u);
  EXPECT_EQ(read.text, "A");
}

TEST(ReadBlock, TakesExactlyTheCountInOneRequestAndLeavesTheRest) {
  LineRig rig;
  rig.backend.Feed("ABCDEFGH");
  const BlockRead read = rig.link.ReadBlock(5, 100);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(Text(read.bytes), "ABCDE");
  EXPECT_EQ(rig.backend.asked, std::vector<std::size_t>{5});
  EXPECT_EQ(rig.backend.PendingBytes(), 3u);
}

TEST(ReadBlock, AsksForWhatIsStillMissingAsPiecesArrive) {
  LineRig rig;
  rig.backend.Feed("AB", 0);
  rig.backend.Feed("CD", 100);
  rig.backend.Feed("EF", 200);
  const BlockRead read = rig.link.ReadBlock(5, 1000);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(Text(read.bytes), "ABCDE");
  EXPECT_EQ(rig.backend.asked, (std::vector<std::size_t>{5, 3, 1}));
  EXPECT_EQ(rig.backend.PendingBytes(), 1u);
  EXPECT_EQ(rig.backend.now, 200u);
}

TEST(ReadBlock, ShortBlockTimesOutWithWhatCame) {
  LineRig rig;
  rig.backend.now = kStart;
  rig.backend.Feed("ABC", kStart + 50);
  rig.backend.Feed("DE", kStart + 400);  // too late
  const BlockRead read = rig.link.ReadBlock(5, 300);
  EXPECT_EQ(read.status, ReadStatus::kTimedOut);
  EXPECT_EQ(Text(read.bytes), "ABC");
  EXPECT_EQ(rig.backend.now, kStart + 300);
}

TEST(ReadBlock, LimitZeroMakesOneAttempt) {
  LineRig rig;
  EXPECT_FALSE(rig.link.ReadBlock(1, 0).ok());
  EXPECT_EQ(rig.backend.readCalls, 1u);

  rig.backend.Feed("\x7F");
  rig.backend.readCalls = 0;
  const BlockRead read = rig.link.ReadBlock(1, 0);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(rig.backend.readCalls, 1u);
  EXPECT_EQ(read.bytes[0], 0x7F);
}

// --- the exchange's budget -------------------------------------------------

// Bytes without a line end: every read gives a full line, and a caller that
// passes over lines would read for ever.
TEST(ExchangeBudget, AFloodEndsOnceTheExchangeHasReadItsFill) {
  LineRig rig;
  rig.backend.Feed(std::string(kExchangeBytes + 100000, 'Z'));
  rig.link.SendLine("ATZ");
  std::size_t lines = 0;
  while (rig.link.ReadLine(512, 1000).ok()) ++lines;
  EXPECT_EQ(lines, kExchangeBytes / 512);
  EXPECT_FALSE(rig.link.ReadBlock(10, 1000).ok());
  EXPECT_EQ(rig.backend.now, 0u) << "a spent budget fails at once";
  EXPECT_EQ(rig.backend.PendingBytes(), 100000u);

  // The next line sent opens a new exchange.
  rig.link.SendLine("AT+SOS");
  EXPECT_TRUE(rig.link.ReadLine(512, 1000).ok());
  EXPECT_TRUE(rig.link.ReadBlock(10, 1000).ok());
}

// Lines that come faster than a read's limit, for ever: the exchange ends
// at ten limits of the read under way.
TEST(ExchangeBudget, LinesWithoutEndStopAtTenLimits) {
  LineRig rig;
  rig.backend.now = kStart;
  for (std::uint64_t t = 100; t < 60000; t += 100) rig.backend.Feed("+NOISE\r\n", kStart + t);
  rig.link.SendLine("ATZ");
  while (rig.link.ReadLine(64, 1000).ok()) {
  }
  EXPECT_EQ(rig.backend.now - kStart, 10000u);
  rig.link.SendLine("AT+SOS");
  const LineRead next = rig.link.ReadLine(64, 1000);
  ASSERT_TRUE(next.ok());
  EXPECT_TRUE(next.text.ends_with("NOISE")) << next.text;
}

TEST(Drain, DropsWhatComesUntilTheLineIsQuietOrTheLimitPasses) {
  {
    LineRig rig;
    for (std::uint64_t t = 0; t <= 300; t += 50) rig.backend.Feed("stale\r\n", t);
    rig.backend.Feed("NEXT\r\n", 450);
    EXPECT_TRUE(rig.link.Drain(100, 1000));
    EXPECT_EQ(rig.backend.now, 400u);  // 100 ms of quiet behind the last stale byte
    const LineRead next = rig.link.ReadLine(8, 100);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next.text, "NEXT");
    EXPECT_EQ(rig.link.BytesReceived(), 7 * 7 + 6u) << "the dropped bytes count as heard";
  }
  {
    LineRig rig;
    for (std::uint64_t t = 0; t < 5000; t += 50) rig.backend.Feed("stale\r\n", t);
    EXPECT_TRUE(rig.link.Drain(100, 1000));
    EXPECT_EQ(rig.backend.now, 1000u);  // never quiet: a second at most
  }
  {
    LineRig rig;
    EXPECT_TRUE(rig.link.Drain(100, 1000));
    EXPECT_EQ(rig.backend.now, 100u);  // nothing waiting: the quiet is all it costs
    EXPECT_EQ(rig.link.BytesReceived(), 0u);
  }
}

TEST(SendLine, WritesTextThenCrLfInOneWrite) {
  LineRig rig;
  int writes = 0;
  rig.backend.onWrite = [&](std::string_view) { ++writes; };
  rig.link.SendLine("AT+SOS");
  EXPECT_EQ(rig.backend.written, "AT+SOS\r\n");
  EXPECT_EQ(writes, 1);

  rig.backend.written.clear();
  rig.link.SendLine("");
  EXPECT_EQ(rig.backend.written, "\r\n");
}

// --- a stop ------------------------------------------------------------------

// Asked for in the middle of a long wait, at 300 ms on the port's clock: every
// kind of read ends within one slice of it, and says it was stopped.
TEST(Stop, EndsEveryWaitWithinOneSlice) {
  const auto stopAt300 = [](ScriptedBackend& backend, std::atomic<bool>& stop) {
    backend.onRead = [&stop](std::uint64_t now) {
      if (now >= 300) stop = true;
    };
  };
  {
    ScriptedBackend backend;
    Port port = OpenScriptedPort(backend);
    std::atomic<bool> stop{false};
    stopAt300(backend, stop);
    SerialLink link(port, &stop);
    backend.Feed("PART", 100);
    const LineRead read = link.ReadLine(64, 5000);
    EXPECT_EQ(read.status, ReadStatus::kStopped);
    EXPECT_EQ(read.text, "PART");
    EXPECT_LE(backend.now, 300 + kStopSliceMs);
    // It stays asked for.
    EXPECT_EQ(link.ReadBlock(4, 5000).status, ReadStatus::kStopped);
  }
  {
    ScriptedBackend backend;
    Port port = OpenScriptedPort(backend);
    std::atomic<bool> stop{false};
    stopAt300(backend, stop);
    SerialLink link(port, &stop);
    EXPECT_EQ(link.ReadBlock(4, 5000).status, ReadStatus::kStopped);
    EXPECT_LE(backend.now, 300 + kStopSliceMs);
  }
  {
    ScriptedBackend backend;
    Port port = OpenScriptedPort(backend);
    std::atomic<bool> stop{false};
    stopAt300(backend, stop);
    for (std::uint64_t t = 0; t < 5000; t += 50) backend.Feed("stale", t);
    SerialLink link(port, &stop);
    EXPECT_FALSE(link.Drain(100, 5000));
    EXPECT_LE(backend.now, 300 + kStopSliceMs);
  }
}

// The lines either way, for a log of the dialogue: each line once, in order,
// the chunk's blocks not among them.
TEST(Watcher, HearsEveryLineSentAndReceived) {
  struct Log : LineWatcher {
    void LineSent(std::string_view line) override { lines.push_back("> " + std::string(line)); }
    void LineReceived(std::string_view line) override { lines.push_back("< " + std::string(line)); }
    std::vector<std::string> lines;
  } log;
  ScriptedBackend backend;
  Port port = OpenScriptedPort(backend);
  SerialLink link(port, nullptr, &log);
  backend.Feed("ATZ\r\n\r\nOK\r\nBLOCK");
  link.SendLine("ATZ");
  link.ReadLine(16, 100);
  link.ReadLine(16, 100);
  link.ReadBlock(5, 100);
  link.ReadLine(16, 100);  // nothing more: no line to hear of
  EXPECT_EQ(log.lines, (std::vector<std::string>{"> ATZ", "< ATZ", "< OK"}));
}

// --- the owned port ------------------------------------------------------

TEST(PortTest, OpensWithTheSpeedAndGivesTheSystemsReason) {
  ScriptedBackend backend;
  Result<Port> port = Port::Open(backend, "/dev/ttyUSB0", 57600);
  ASSERT_TRUE(port);
  EXPECT_EQ(backend.openedDevice, "/dev/ttyUSB0");
  EXPECT_EQ(backend.openedBaud, 57600);
  EXPECT_EQ(port->Baud(), 57600);
  EXPECT_TRUE(port->IsOpen());

  ScriptedBackend missing;
  missing.failOpen = true;
  missing.openError = "No such file or directory";
  const Result<Port> failed = Port::Open(missing, "/dev/ttyUSB9", 115200);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().reason, "No such file or directory");
  EXPECT_EQ(missing.closeCalls, 0);
}

// However many hands it passes through, the port is given back once.
TEST(PortTest, IsGivenBackExactlyOnce) {
  ScriptedBackend backend;
  {
    Port first = OpenScriptedPort(backend);
    Port second = std::move(first);
    EXPECT_FALSE(first.IsOpen());  // NOLINT: the moved-from port is asked on purpose
    Port third = OpenScriptedPort(backend);
    third = std::move(second);  // the third's own port goes back here
    EXPECT_EQ(backend.closeCalls, 1);
    third.Close();
    third.Close();
    EXPECT_EQ(backend.closeCalls, 2);
    // A closed port reads nothing and writes nowhere, at once.
    EXPECT_TRUE(third.ReadSome(16, 1000).empty());
    third.Write(std::span<const std::uint8_t>());
    EXPECT_EQ(backend.readCalls, 0u);
  }
  EXPECT_EQ(backend.closeCalls, 2);
  EXPECT_EQ(backend.openCalls, 2);
}

}  // namespace
}  // namespace zorvik
