// AT+FSFR over a scripted port: the chunk framing, CRCs, the phone's errors,
// and replies that break the bounds a phone must keep.
#include <gtest/gtest.h>

#include "phone/phone_dialogue.h"
#include "phone_rig.h"
#include "phone_script.h"
#include "recording_reporter.h"
#include "scripted_backend.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

using namespace zorvik::testing;

const std::string kName = "screenshot.raw";
const std::string kEcho = Line("AT+FSFR=-1,\"screenshot.raw\"");

class FileReadTest : public ::testing::Test {
 protected:
  FileReadTest() { phone.PortHandle = port.OpenPort("/dev/ttyFAKE", 115200, 0); }

  bool Read(const std::string& reply, const std::string& name = kName,
            const std::string& utf8 = {}) {
    port.Feed(reply);
    return phone.PhoneReadFile(name, data, size, utf8);
  }
  std::string Data() const { return std::string(data.begin(), data.end()); }
  std::string OnlyBox() const {
    EXPECT_EQ(reporter.boxes.size(), 1u);
    return reporter.boxes.empty() ? "" : reporter.boxes[0].text;
  }
  std::size_t Prompts() const {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = port.written.find("##>\r\n", at)) != std::string::npos; ++at)
      ++n;
    return n;
  }

  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};
  std::vector<std::uint8_t> data;
  std::int32_t size = -99;
};

TEST_F(FileReadTest, WholeFileInChunks) {
  const std::string file = PatternText(2500);  // commas, zeros and CR LF among the data
  ASSERT_TRUE(Read(FileReply(kName, file)));
  EXPECT_EQ(Data(), file);
  EXPECT_EQ(size, 2500);
  EXPECT_EQ(port.written.rfind("AT+FSFR=-1,\"screenshot.raw\"\r\n##>\r\n", 0), 0u);
  EXPECT_EQ(Prompts(), 4u);  // after the header and after every chunk, the last included
  EXPECT_EQ(reporter.statuses,
            (std::vector<std::string>{"Чтение файла: screenshot.raw", "Готово."}));
  EXPECT_EQ(reporter.messagePumps, 1);
  EXPECT_EQ(reporter.progressMax, 2500);
  EXPECT_TRUE(reporter.progressVisible);
  EXPECT_EQ(reporter.progressPosition, 0);
  EXPECT_TRUE(reporter.boxes.empty());
  EXPECT_TRUE(port.isOpen);
}

TEST_F(FileReadTest, ChunkBodyComesInTheFewBlockReadsOfItsLength) {
  const std::string chunk = PatternText(1000);
  ASSERT_TRUE(Read(FileReply(kName, chunk)));
  // One read of length + 2, then one for what the 10-digit CRC text pushed out.
  const std::string crc = std::to_string(CrcOf(chunk));
  const auto& asked = port.asked;
  const auto first = std::find(asked.begin(), asked.end(), 1002u);
  ASSERT_NE(first, asked.end());
  EXPECT_EQ(*(first + 1), crc.size() - 1);
}

TEST_F(FileReadTest, LinesBeforeTheHeaderArePassedOver) {
  ASSERT_TRUE(Read(kEcho + Line("hello") + Line("+CME WARN") + Header(kName, 3) + Chunk("abc") +
                   Line("OK")));
  EXPECT_EQ(Data(), "abc");
}

TEST_F(FileReadTest, CrcWrittenSignedOrUnsignedMatches) {
  const std::string chunk = "x";
  const std::uint32_t crc = CrcOf(chunk);
  const std::string asSigned = std::to_string(static_cast<std::int32_t>(crc));
  const std::string asUnsigned = std::to_string(crc);
  for (const std::string& text : {asSigned, asUnsigned}) {
    SCOPED_TRACE(text);
    PhoneRig rig;
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    p.Feed(kEcho + Header(kName, 1) + Chunk(chunk, text) + Line("OK"));
    std::vector<std::uint8_t> out;
    std::int32_t n = 0;
    EXPECT_TRUE(d.PhoneReadFile(kName, out, n));
  }
}

TEST_F(FileReadTest, WrongCrcStillFetchesEveryChunkThenFails) {
  const std::string file = PatternText(3000);
  std::string reply = kEcho + Header(kName, 3000) + Chunk(file.substr(0, 1000)) +
                      Chunk(file.substr(1000, 1000), "12345") + Chunk(file.substr(2000)) +
                      Line("OK");
  EXPECT_FALSE(Read(reply));
  EXPECT_EQ(Prompts(), 4u);
  EXPECT_EQ(OnlyBox(), "Ошибка контрольной суммы.");
  EXPECT_EQ(reporter.status, "");
  EXPECT_FALSE(reporter.progressVisible);
  EXPECT_TRUE(port.isOpen);  // the capture releases it
  EXPECT_EQ(size, 3000);
}

TEST_F(FileReadTest, SingleDigitCrcTextNeedsNoFurtherDataRead) {
  // The first read brings the whole body; the wrong CRC only shows at "OK".
  EXPECT_FALSE(Read(kEcho + Header(kName, 4) + Chunk("data", "7") + Line("OK")));
  EXPECT_EQ(OnlyBox(), "Ошибка контрольной суммы.");
  EXPECT_EQ(std::count(port.asked.begin(), port.asked.end(), 6u), 1);
  EXPECT_EQ(Data(), "data");
}

TEST_F(FileReadTest, PhoneErrorsAndWrongAnswers) {
  struct Case {
    const char* name;
    std::string reply;
    std::string box;     // empty: none
    std::string status;  // afterwards
    bool released;
  } cases[] = {
      {"file not found", kEcho + Line("+CME ERROR: 2000"), "Ошибка:  Файл не найден.", "", false},
      {"other code", kEcho + Line("+CME ERROR: 5"), "Ошибка:  5", "", false},
      {"no echo", "", "", "Телефон не отвечает", true},
      {"phone that doesn't echo", Header(kName, 1) + Chunk("a") + Line("OK"),
       "Неверный ответ телефона.", "", true},
      {"echo cut short", Line("AT+FSFR=-1,\"screenshot.ra"), "Неверный ответ телефона.", "", true},
      {"no reply after the echo", kEcho, "", "Чтение файла: screenshot.raw", false},
      {"quote missing in the header", kEcho + Line("+FSFR: screenshot.raw,0,0,0,1"),
       "Неверный ответ телефона.", "", true},
      {"header names another file", kEcho + Header("other.raw", 1),
       "Неверное имя файла в ответе телефона.", "", true},
      {"OK before any header", kEcho + Line("OK"), "Телефон не передал файл.", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    p.Feed(c.reply);
    std::vector<std::uint8_t> out;
    std::int32_t n = -99;
    EXPECT_FALSE(d.PhoneReadFile(kName, out, n));
    if (c.box.empty()) {
      EXPECT_TRUE(r.boxes.empty());
    } else {
      EXPECT_TRUE(OneZorvikBox(r, c.box));
    }
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(!p.isOpen, c.released);
    EXPECT_FALSE(r.progressVisible);
    EXPECT_EQ(n, -99);  // no header was accepted: the size is untouched
  }
}

TEST_F(FileReadTest, PulledCableInsideABodyFailsAndKeepsTheBarWhereItWas) {
  const std::string file = PatternText(2000);
  std::string reply = kEcho + Header(kName, 2000) + Chunk(file.substr(0, 1000));
  reply += Chunk(file.substr(1000)).substr(0, 300);
  EXPECT_FALSE(Read(reply));
  EXPECT_EQ(OnlyBox(), "Телефон не отвечает.");
  EXPECT_EQ(reporter.status, "");
  EXPECT_FALSE(reporter.progressVisible);
  EXPECT_EQ(reporter.progressPosition, 1000);
  EXPECT_FALSE(port.isOpen);
}

TEST_F(FileReadTest, StalledTransferThatEndsInOkIsAFailure) {
  const std::string file = PatternText(2000);
  port.Feed(kEcho + Header(kName, 2000) + Chunk(file.substr(0, 1000)));
  port.Feed(Line("OK"), 9000);  // after the chunk header's 5 s wait, within the next 5 s
  EXPECT_FALSE(phone.PhoneReadFile(kName, data, size));
  EXPECT_EQ(OnlyBox(), "Файл получен не полностью: 1000 из 2000 байт.");
  EXPECT_EQ(data.size(), 1000u);  // nothing that didn't come
  EXPECT_FALSE(reporter.progressVisible);
}

TEST_F(FileReadTest, FinalResultInPlaceOfAChunkEndsTheTransfer) {
  const std::string start = kEcho + Header(kName, 2000) + Chunk(PatternText(1000));
  port.Feed(start + Line("OK"));
  EXPECT_FALSE(phone.PhoneReadFile(kName, data, size));
  EXPECT_EQ(OnlyBox(), "Файл получен не полностью: 1000 из 2000 байт.");

  PhoneRig rig;
  [[maybe_unused]] auto& [p, l, r, d] = rig;
  p.Feed(start + Line("+CME ERROR: 7"));
  EXPECT_FALSE(d.PhoneReadFile(kName, data, size));
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].text, "Ошибка:  7");
  EXPECT_LT(p.now, 5000u);  // no wait for a body that never comes
}

TEST_F(FileReadTest, StalledTransferWithoutOkEndsWithoutMessage) {
  port.Feed(kEcho + Header(kName, 2000) + Chunk(PatternText(1000)));
  const std::uint64_t start = port.now;
  EXPECT_FALSE(phone.PhoneReadFile(kName, data, size));
  EXPECT_TRUE(reporter.boxes.empty());
  EXPECT_EQ(port.now - start, 10000u);  // the chunk header's limit, then the reply loop's
}

TEST_F(FileReadTest, RepliesBreakingTheBoundsEndTheTransfer) {
  struct Case {
    const char* name;
    std::string reply;
    std::string box;
  } cases[] = {
      {"chunk body over 1024 bytes",
       kEcho + Header(kName, 5000) + Chunk(std::string(1023, 'a')) + Line("OK"),
       "Неверный ответ телефона: блок данных длиннее 1024 байт."},
      {"chunk past the announced size", kEcho + Header(kName, 10) + Chunk(std::string(11, 'a')),
       "Неверный ответ телефона: данных больше, чем объявлено."},
      {"second chunk past the size",
       kEcho + Header(kName, 10) + Chunk(std::string(6, 'a')) + Chunk(std::string(6, 'b')),
       "Неверный ответ телефона: данных больше, чем объявлено."},
      {"negative size", kEcho + Header(kName, -1),
       "Неверный ответ телефона: отрицательный размер."},
      {"negative chunk length", kEcho + Header(kName, 10) + Line("+FSRD: -4") + "0,abc",
       "Неверный ответ телефона: отрицательный размер."},
      {"quoted name over 511 bytes",
       kEcho + Line("+FSFR: \"" + std::string(512, 'n') + "\",0,0,0,1"),
       "Неверный ответ телефона: имя файла длиннее 511 байт."},
      {"no CRC before the comma", kEcho + Header(kName, 3) + Line("+FSRD: 3") + ",abc\r\nEND\r\n",
       "Неверный ответ телефона: блок без контрольной суммы."},
      {"no comma in 1024 bytes",
       kEcho + Header(kName, 3) + Line("+FSRD: 3") + std::string(1100, '1'),
       "Неверный ответ телефона: блок без контрольной суммы."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    [[maybe_unused]] auto& [p, l, r, d] = rig;
    p.Feed(c.reply);
    std::vector<std::uint8_t> out;
    std::int32_t n = 0;
    EXPECT_FALSE(d.PhoneReadFile(kName, out, n));
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, c.box);
    EXPECT_FALSE(p.isOpen);
    EXPECT_FALSE(r.progressVisible);
    EXPECT_EQ(p.written.find("AT+FSFE"), std::string::npos);
  }
}

TEST_F(FileReadTest, HugeAnnouncedSizeCostsNoMemoryUntilDataCome) {
  // 2^31 - 1 announced, one chunk sent, then silence: no allocation of the lie.
  port.Feed(kEcho + Header(kName, 2147483647) + Chunk("abc"));
  EXPECT_FALSE(phone.PhoneReadFile(kName, data, size));
  EXPECT_EQ(size, 2147483647);
  EXPECT_EQ(data.size(), 3u);
  EXPECT_LE(data.capacity(), std::size_t{1} << 20);
}

TEST_F(FileReadTest, SecondHeaderStartsTheFileAgain) {
  const std::string reply = kEcho + Header(kName, 3) + Chunk("old") + Line("not OK") +
                            Header(kName, 4) + Chunk("new!") + Line("OK");
  ASSERT_TRUE(Read(reply));
  EXPECT_EQ(Data(), "new!");
  EXPECT_EQ(size, 4);
}

TEST_F(FileReadTest, EmptyNamesAndCallerUtf8Name) {
  EXPECT_FALSE(phone.PhoneReadFile("", data, size));
  EXPECT_TRUE(port.written.empty());
  // An empty quoted name passes when the caller gave no UTF-8 name.
  ASSERT_TRUE(Read(kEcho + Header("", 1) + Chunk("z") + Line("OK")));
  // The UTF-8 name, when given, is what is sent and what the header may carry.
  port.written.clear();
  EXPECT_TRUE(
      Read(Line("AT+FSFR=-1,\"u8\"") + Header("u8", 1) + Chunk("z") + Line("OK"), "ansi", "u8"));
  EXPECT_EQ(port.written.rfind("AT+FSFR=-1,\"u8\"\r\n##>", 0), 0u);
}

TEST_F(FileReadTest, EmptyFileIsOneEmptyChunk) {
  ASSERT_TRUE(Read(kEcho + Header(kName, 0) + Chunk("") + Line("OK")));
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(data.empty());
}

TEST(FileReadCyrillic, Utf8NameInTheHeaderMatchesThe8BitName) {
  SetAnsiCodePageForTesting("CP1251");
  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};
  phone.PortHandle = port.OpenPort("x", 0, 0);
  const std::string ansi = "\xF4\xEE\xF2\xEE.raw";  // "фото.raw" in 1251
  port.Feed(FileReply("фото.raw", "abc"));
  std::vector<std::uint8_t> data;
  std::int32_t size = 0;
  EXPECT_TRUE(phone.PhoneReadFile(ansi, data, size));
  EXPECT_EQ(port.written.rfind("AT+FSFR=-1,\"фото.raw\"\r\n", 0), 0u);
  EXPECT_EQ(reporter.statuses.front(), "Чтение файла: фото.raw");
  SetAnsiCodePageForTesting("");
}

}  // namespace
}  // namespace zorvik
