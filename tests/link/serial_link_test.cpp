// Line and block framing on a scripted port: what each read stores, what it
// leaves queued, and that it never touches a byte outside its span.
#include "link/serial_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scripted_backend.h"

namespace zorvik {
namespace {

using namespace std::string_literals;
using testing::ScriptedBackend;

constexpr char kGuard = '\xA5';
constexpr std::size_t kGuardBytes = 16;

// A caller's buffer with guard bytes on both sides of the span a read gets.
template <typename Byte>
class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::size_t size)
      : bytes_(size + 2 * kGuardBytes, static_cast<Byte>(kGuard)) {}
  std::span<Byte> Span() { return std::span(bytes_).subspan(kGuardBytes, Size()); }
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + kGuardBytes, Size());
  }
  bool GuardsIntact() const {
    const auto intact = [](Byte b) { return b == static_cast<Byte>(kGuard); };
    return std::all_of(bytes_.begin(), bytes_.begin() + kGuardBytes, intact) &&
           std::all_of(bytes_.end() - kGuardBytes, bytes_.end(), intact);
  }

 private:
  std::size_t Size() const { return bytes_.size() - 2 * kGuardBytes; }
  std::vector<Byte> bytes_;
};

struct LineRead {
  bool ok;
  std::string buffer;  // all maxLen bytes of the span afterwards
  std::size_t pendingAfter;
};

struct LineCase {
  const char* name;
  std::string incoming;
  std::size_t maxLen;
  std::vector<LineRead> reads;
};

const LineCase kLineCases[] = {
    {"EmptyLineBetweenRepliesIsPassedOver",
     "ATZ\r\n\r\nOK\r\n",
     8,
     {{true, "ATZ\0\n\0\0\0"s, 6}, {true, "OK\0\n\0\0\0\0"s, 0}, {false, "\0\0\0\0\0\0\0\0"s, 0}}},
    {"EmptyLineLeavesNothingBehind", "\r\nX", 4, {{false, "X\0\0\0"s, 0}}},
    {"BytesBehindTheLineStayQueued", "OK\r\nNEXT", 6, {{true, "OK\0\n\0\0"s, 4}}},
    {"LineOfExactlyMaxLenThenItsCrLfAsEmptyLine",
     "ABCD\r\nX\r\n",
     4,
     {{true, "ABCD", 5}, {true, "X\0\n\0"s, 0}}},
    {"LineOfMaxLenMinusOneKeepsCrAndDropsTheLf",
     "ABC\r\nX\r\n",
     4,
     {{true, "ABC\r", 4}, {true, "X\0\n\0"s, 0}}},
    {"MaxLenOneCutsEveryByte",
     "\r\nA\r\n",
     1,
     {{true, "\r", 4}, {true, "A", 2}, {true, "\r", 1}, {false, "\0"s, 0}}},
    {"LoneCrIsText", "A\rB\r\n", 6, {{true, "A\rB\0\n\0"s, 0}}},
    {"LoneLfInsideIsText", "A\nB\r\n", 6, {{true, "A\nB\0\n\0"s, 0}}},
    {"CrBeforeCrLfIsText", "A\r\r\n", 6, {{true, "A\r\0\n\0\0"s, 0}}},
    {"LfOpeningALineIsDropped", "\nOK\r\n", 6, {{true, "OK\0\n\0\0"s, 0}}},
    {"LongLineComesInMaxLenPieces",
     "ABCDEFG\r\n",
     3,
     {{true, "ABC", 6}, {true, "DEF", 3}, {true, "G\0\n"s, 0}}},
    {"UnfinishedLineGivesFalseWithWhatCame", "PART", 8, {{false, "PART\0\0\0\0"s, 0}}},
    {"SilenceGivesFalseAndZeros", "", 4, {{false, "\0\0\0\0"s, 0}}},
    {"BytesAbove127AreText", "\xC0\xFF\r\n", 4, {{true, "\xC0\xFF\0\n"s, 0}}},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTable, StoresLinesAndLeavesTheRestQueued) {
  const LineCase& c = GetParam();
  ScriptedBackend port;
  port.Feed(c.incoming);
  SerialLink link(port);
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    GuardedBuffer<char> buffer(c.maxLen);
    EXPECT_EQ(link.ReadLine(3, buffer.Span(), 500), c.reads[i].ok);
    EXPECT_EQ(buffer.Text(), c.reads[i].buffer);
    EXPECT_EQ(port.PendingBytes(), c.reads[i].pendingAfter);
    EXPECT_TRUE(buffer.GuardsIntact());
  }
  // A line is read byte by byte, never past its end.
  EXPECT_TRUE(
      std::all_of(port.asked.begin(), port.asked.end(), [](std::size_t n) { return n == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadLineTable, ::testing::ValuesIn(kLineCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The fake clock starts far from zero, so that a limit taken as an absolute
// time instead of a duration shows.
constexpr std::uint64_t kStart = 1'000'000;

TEST(ReadLine, StreamOfEmptyLinesRunsIntoTheLimit) {
  ScriptedBackend port;
  port.now = kStart;
  for (std::uint64_t t = 5; t < 3000; t += 10) port.Feed("\r\n", kStart + t);
  SerialLink link(port);
  GuardedBuffer<char> buffer(8);
  EXPECT_FALSE(link.ReadLine(3, buffer.Span(), 500));
  EXPECT_EQ(port.now - kStart, 500u);
  EXPECT_EQ(buffer.Text(), std::string(8, '\0'));
  EXPECT_GT(port.PendingBytes(), 0u);  // later pairs are left for later reads
  EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(ReadLine, LimitCoversTheWholeCallAndTheNextCallStartsAfresh) {
  ScriptedBackend port;
  port.now = kStart;
  port.Feed("\r\n", kStart);
  port.Feed("\r\n", kStart + 300);
  port.Feed("LATE\r\n", kStart + 600);
  SerialLink link(port);
  std::vector<char> line(8);
  EXPECT_FALSE(link.ReadLine(3, line, 500));
  EXPECT_EQ(port.now, kStart + 500);
  EXPECT_TRUE(link.ReadLine(3, line, 500));
  EXPECT_EQ(LineText(line), "LATE");
  EXPECT_EQ(port.now, kStart + 600);
}

TEST(ReadLine, LineInTimedPiecesWithinTheLimit) {
  ScriptedBackend port;
  port.Feed("AT", 0);
  port.Feed("Z\r", 200);
  port.Feed("\n", 450);
  SerialLink link(port);
  std::vector<char> line(8);
  EXPECT_TRUE(link.ReadLine(3, line, 500));
  EXPECT_EQ(LineText(line), "ATZ");
  EXPECT_EQ(port.now, 450u);
}

TEST(ReadLine, LimitZeroMakesOneAttempt) {
  ScriptedBackend port;
  SerialLink link(port);
  std::vector<char> line(4);
  EXPECT_FALSE(link.ReadLine(3, line, 0));
  EXPECT_EQ(port.readCalls, 1u);

  port.Feed("A");
  port.readCalls = 0;
  EXPECT_TRUE(link.ReadLine(3, std::span(line).first(1), 0));
  EXPECT_EQ(port.readCalls, 1u);
  EXPECT_EQ(line[0], 'A');
}

TEST(ReadBlock, TakesExactlyTheCountInOneRequestAndLeavesTheRest) {
  ScriptedBackend port;
  port.Feed("ABCDEFGH");
  SerialLink link(port);
  GuardedBuffer<std::uint8_t> buffer(5);
  EXPECT_TRUE(link.ReadBlock(3, buffer.Span(), 100));
  EXPECT_EQ(buffer.Text(), "ABCDE");
  EXPECT_EQ(port.asked, std::vector<std::size_t>{5});
  EXPECT_EQ(port.PendingBytes(), 3u);
  EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(ReadBlock, AsksForWhatIsStillMissingAsPiecesArrive) {
  ScriptedBackend port;
  port.Feed("AB", 0);
  port.Feed("CD", 100);
  port.Feed("EF", 200);
  SerialLink link(port);
  GuardedBuffer<std::uint8_t> buffer(5);
  EXPECT_TRUE(link.ReadBlock(3, buffer.Span(), 1000));
  EXPECT_EQ(buffer.Text(), "ABCDE");
  EXPECT_EQ(port.asked, (std::vector<std::size_t>{5, 3, 1}));
  EXPECT_EQ(port.PendingBytes(), 1u);
  EXPECT_EQ(port.now, 200u);
}

TEST(ReadBlock, ShortBlockGivesFalseAtTheLimitWithWhatCame) {
  ScriptedBackend port;
  port.now = kStart;
  port.Feed("ABC", kStart + 50);
  port.Feed("DE", kStart + 400);  // too late
  SerialLink link(port);
  GuardedBuffer<std::uint8_t> buffer(5);
  EXPECT_FALSE(link.ReadBlock(3, buffer.Span(), 300));
  EXPECT_EQ(port.now, kStart + 300);
  // The rest of the span is left as it was: a block read does not clear.
  EXPECT_EQ(buffer.Text(), "ABC\xA5\xA5");
  EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(ReadBlock, LimitZeroMakesOneAttempt) {
  ScriptedBackend port;
  SerialLink link(port);
  std::vector<std::uint8_t> byte(1);
  EXPECT_FALSE(link.ReadBlock(3, byte, 0));
  EXPECT_EQ(port.readCalls, 1u);

  port.Feed("\x7F");
  port.readCalls = 0;
  EXPECT_TRUE(link.ReadBlock(3, byte, 0));
  EXPECT_EQ(port.readCalls, 1u);
  EXPECT_EQ(byte[0], 0x7F);
}

TEST(SendLine, WritesTextThenCrLfInOneWrite) {
  ScriptedBackend port;
  int writes = 0;
  port.onWrite = [&](std::string_view) { ++writes; };
  SerialLink link(port);
  link.SendLine(3, "AT+SOS");
  EXPECT_EQ(port.written, "AT+SOS\r\n");
  EXPECT_EQ(writes, 1);

  port.written.clear();
  link.SendLine(3, "");
  EXPECT_EQ(port.written, "\r\n");
}

TEST(OpenClose, OpenPassesItsArgumentsAndReportsAFailure) {
  ScriptedBackend port;
  SerialLink link(port);
  EXPECT_EQ(link.Open("/dev/ttyUSB0", 57600, 2), 3);
  EXPECT_EQ(port.openedDevice, "/dev/ttyUSB0");
  EXPECT_EQ(port.openedBaud, 57600);
  EXPECT_EQ(port.openedParity, 2);

  port.failOpen = true;
  port.openError = "No such file or directory";
  EXPECT_LT(link.Open("/dev/ttyUSB9", 115200, 0), 0);
  EXPECT_EQ(link.LastError(), "No such file or directory");
}

TEST(OpenClose, CloseOfANegativeHandleMakesNoCall) {
  ScriptedBackend port;
  SerialLink link(port);
  link.Close(kNoPort);
  link.Close(-7);
  EXPECT_EQ(port.closeCalls, 0);
  link.Close(3);
  EXPECT_EQ(port.closeCalls, 1);
}

TEST(LineTextTest, EndsAtTheZeroOrTheBufferEnd) {
  const std::string stored = "OK\0\n"s;
  EXPECT_EQ(LineText(stored), "OK");
  EXPECT_EQ(LineText(std::string_view("ABCD")), "ABCD");
  EXPECT_EQ(LineText(std::span<const char>()), "");
}

}  // namespace
}  // namespace zorvik
