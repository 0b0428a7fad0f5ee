// A phone that garbles or lies, on a real pseudo-terminal: line noise, lines
// it sends unasked, wrong CRCs, chunk sizes at both ends, and file headers
// and chunks that don't keep to what was announced. Each row ends in bounded
// time with the port given back; the screen copy is deleted on the phone
// only after it came whole and CRC-clean, and a failed capture leaves the
// frame alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

#include "pty_capture.h"
#include "time_factor.h"
#include "vphone/test_card.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kDelete = R"(AT+FSFE=-1,"screenshot.raw")";
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

const std::vector<std::uint8_t>& Card() {
  static const std::vector<std::uint8_t> card = vphone::MakeTestCard();
  return card;
}

struct Row {
  std::string name{};
  std::vector<std::string> phoneArgs{};
  bool shown = false;             // the capture gave the frame
  std::string says{};             // the system's words for how it ended, "" for none
  bool deleted = false;           // AT+FSFE reached the phone
  std::size_t received = kWhole;  // bytes of the phone's file that make the frame
  milliseconds atMost{3000};
  std::size_t screen = kWhole;  // the phone's screen: this much of the test card
  std::size_t prompts = 0;      // "##>" the phone heard; 0: not counted
};

void Check(const Row& row) {
  SCOPED_TRACE(row.name);
  TempDir dir;
  std::vector<std::string> args = row.phoneArgs;
  std::vector<std::uint8_t> screen = Card();
  if (row.screen != kWhole) {
    screen.resize(row.screen);
    const std::string raw = dir.File("screen.raw");
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(screen.data()), std::streamsize(screen.size()));
    args.insert(args.end(), {"--raw", raw});
  }
  std::optional<VphoneProcess> phone = VphoneProcess::Start(args);
  ASSERT_TRUE(phone);
  const PtyCapture capture = CaptureFrom(*phone);
  const std::string context = capture.Context();

  EXPECT_EQ(capture.result.Done(), row.shown) << context;
  EXPECT_EQ(capture.frameKept, row.shown) << context;
  EXPECT_EQ(capture.Said(), row.says) << context;
  EXPECT_EQ(capture.PhoneHeard(kDelete), row.deleted) << context;
  EXPECT_TRUE(capture.portClosed) << context;
  EXPECT_LE(capture.elapsed, Ceiling(row.atMost)) << context;
  if (row.prompts != 0) {
    EXPECT_EQ(capture.Prompts(), row.prompts) << context;
  }
  if (row.shown) {
    EXPECT_TRUE(capture.result.deletion.ok()) << context;
    EXPECT_EQ(capture.descriptorsWhileOpen, 1) << context;
    std::vector<std::uint8_t> file = screen;
    if (row.received != kWhole) file.resize(row.received);
    const FrameBuffer expected = FrameOf(file);
    EXPECT_TRUE(
        std::equal(expected.Bytes().begin(), expected.Bytes().end(), capture.frame.Bytes().begin()))
        << "the frame is not the phone's screen\n"
        << context;
  } else {
    EXPECT_TRUE(std::all_of(capture.frame.Bytes().begin(), capture.frame.Bytes().end(),
                            [](std::uint8_t b) { return b == kFrameBefore; }))
        << "a failed capture changed the frame\n"
        << context;
  }
  std::printf("[ figures  ] %-44s %6lld ms, CPU %4lld ms\n", row.name.c_str(),
              static_cast<long long>(capture.elapsed.count()),
              static_cast<long long>(capture.cpu.count()));
}

// Noise between the lines the dialogue waits for is passed over: the
// capture succeeds with the exact frame.
TEST(TransferFaults, LineNoiseIsPassedOver) {
  const Row rows[] = {
      {"noise: NUL bytes", {"--noise", "nul"}, true, "", true},
      {"noise: 8-bit bytes", {"--noise", "8bit"}, true, "", true},
      {"noise: a CR without LF", {"--noise", "cr"}, true, "", true},
      {"noise: a LF without CR", {"--noise", "lf"}, true, "", true},
      {"noise: 10000 bytes before the line end", {"--noise", "long"}, true, "", true},
      // 10000 lines behind each of the six echoes: read as fast as they come.
      {"noise: a flood of 10000 lines",
       {"--noise", "flood"},
       true,
       "",
       true,
       kWhole,
       milliseconds(60000)},
  };
  for (const Row& row : rows) Check(row);
}

// 10000 bytes without a line end run into the phone's next line, so that
// line is lost: after AT+FSCD it is the echo, and the capture ends there
// without a word, as for a phone that doesn't echo; nothing is deleted.
TEST(TransferFaults, AnUnendedLineSpoilsTheLineItRunsInto) {
  Check({"noise: 10000 bytes with no line end",
         {"--noise", "unended"},
         false,
         "",
         false,
         kWhole,
         milliseconds(6000)});
}

// Lines the phone sends unasked, when a call or a message comes in: just
// before the echo of each command, and before every chunk, where the chunk
// is still to come and is asked for once (155 chunks, one "##>" each and
// one after the file header).
TEST(TransferFaults, UnsolicitedLinesArePassedOver) {
  const Row rows[] = {
      {"RING before the echo of ATZ", {"--unsolicited-at", "atz"}, true, "", true},
      {"RING before the echo of AT+SOS", {"--unsolicited-at", "sos"}, true, "", true},
      {"RING before the echo of AT+FSCD", {"--unsolicited-at", "fscd"}, true, "", true},
      {"a message notice before the echo of AT+FSCD",
       {"--unsolicited-at", "fscd,cmti"},
       true,
       "",
       true},
      {"5000 bytes of noise before the echo of AT+FSCD",
       {"--unsolicited-at", "fscd,noise"},
       true,
       "",
       true},
      {"RING before the echo of AT+FSFR", {"--unsolicited-at", "fsfr"}, true, "", true},
      {"a message notice before the echo of AT+FSFR",
       {"--unsolicited-at", "fsfr,cmti"},
       true,
       "",
       true},
      {"5000 bytes of noise before the echo of AT+FSFR",
       {"--unsolicited-at", "fsfr,noise"},
       true,
       "",
       true},
      {"RING before the echo of AT+FSFE", {"--unsolicited-at", "fsfe"}, true, "", true},
      {"a message notice before the echo of AT+FSFE",
       {"--unsolicited-at", "fsfe,cmti"},
       true,
       "",
       true},
      {.name = "RING before every chunk",
       .phoneArgs = {"--unsolicited-at", "chunk"},
       .shown = true,
       .deleted = true,
       .prompts = 156},
      {.name = "a message notice before every chunk",
       .phoneArgs = {"--unsolicited-at", "chunk,cmti"},
       .shown = true,
       .deleted = true,
       .prompts = 156},
  };
  for (const Row& row : rows) Check(row);
}

TEST(TransferFaults, CrcsAndChunkSizes) {
  const Row rows[] = {
      // A wrong CRC is told once the phone's OK comes; every chunk is still asked for.
      {"wrong CRC in the first chunk", {"--bad-crc", "1"}, false, "Ошибка контрольной суммы."},
      {"wrong CRC in a middle chunk", {"--bad-crc", "78"}, false, "Ошибка контрольной суммы."},
      {"wrong CRC in the last chunk", {"--bad-crc", "155"}, false, "Ошибка контрольной суммы."},
      {"CRCs as negative numbers", {"--negative-crc"}, true, "", true},
      {"chunks of 1 byte", {"--chunk", "1"}, true, "", true, kWhole, milliseconds(10000), 3000},
      // CRC text, comma and data fill the 1024-byte chunk buffer at most.
      {"chunks of 1013 bytes, the most any CRC leaves", {"--chunk", "1013"}, true, "", true},
      {"chunks of 1022 bytes behind a 10-digit CRC",
       {"--chunk", "1022"},
       false,
       "Неверный ответ телефона: блок данных длиннее 1024 байт."},
  };
  for (const Row& row : rows) Check(row);
}

TEST(TransferFaults, LiesAboutTheFile) {
  const std::string longName(600, 'n');
  const Row rows[] = {
      // Whole and CRC-clean as far as the phone tells, but a screen of
      // nothing: no black frame shown as a success, and the copy stays.
      {"announced size 0", {"--announce", "0"}, false, "Телефон передал пустой файл."},
      // No size, or none in digits: no file of nothing made of it, and the copy stays.
      {"a file header without a size",
       {"--header-size", "none"},
       false,
       "Неверный ответ телефона: в заголовке файла нет размера."},
      {"a file header whose size is a word",
       {"--header-size", "text"},
       false,
       "Неверный ответ телефона: в заголовке файла нет размера."},
      // Every prompt answered with a chunk of nothing: the first ends it.
      {.name = "empty chunks for ever",
       .phoneArgs = {"--empty-chunks"},
       .says = "Неверный ответ телефона: пустой блок данных.",
       .prompts = 1},
      {"announced size -1",
       {"--announce", "-1"},
       false,
       "Неверный ответ телефона: отрицательный размер."},
      // The phone's OK comes where the next chunk header should: the file is short.
      {"announced size 2^31-1",
       {"--announce", "2147483647"},
       false,
       "Файл получен не полностью: 154880 из 2147483647 байт."},
      {"a chunk longer than the size announced",
       {"--announce", "500", "--overrun"},
       false,
       "Неверный ответ телефона: данных больше, чем объявлено."},
      {"a chunk past the end of the file",
       {"--announce", "153500", "--overrun"},
       false,
       "Неверный ответ телефона: данных больше, чем объявлено."},
      // Read as the final line, it is no OK; the reply loop gives up 5 s later.
      {"a chunk after the end of the file",
       {"--announce", "154000", "--overrun"},
       false,
       "",
       false,
       kWhole,
       milliseconds(6500)},
      // The byte too many is read as the closing line, and the closing line
      // where the next chunk's header belongs: a chunk of no length.
      {"a chunk with a byte more than it says",
       {"--long-chunk", "1"},
       false,
       "Неверный ответ телефона: пустой блок данных."},
      {"a header naming another file",
       {"--header-name", "other.raw"},
       false,
       "Неверное имя файла в ответе телефона."},
      {"a header naming a file of 600 bytes",
       {"--header-name", longName},
       false,
       "Неверный ответ телефона: имя файла длиннее 511 байт."},
      // The second header is no chunk: it is passed over, and the file comes
      // whole with one prompt a chunk.
      {.name = "two file headers",
       .phoneArgs = {"--header-twice"},
       .shown = true,
       .deleted = true,
       .prompts = 156},
  };
  for (const Row& row : rows) Check(row);
}

}  // namespace
}  // namespace zorvik::testing
