// AT+FSFR over a scripted port: the chunk framing, CRCs, the phone's errors,
// lines it sends unasked, replies that break the bounds a phone must keep,
// and the budget that ends a transfer no phone may keep going.
#include <gtest/gtest.h>

#include "phone/file_transfer.h"
#include "phone/outcome_text.h"
#include "phone/phone_dialogue.h"
#include "phone_rig.h"
#include "phone_script.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

using namespace zorvik::testing;

const std::string kName = "screenshot.raw";
const std::string kEcho = Line("AT+FSFR=-1,\"screenshot.raw\"");

std::size_t Prompts(const std::string& written) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = written.find("##>\r\n", at)) != std::string::npos; ++at) ++n;
  return n;
}

class FileReadTest : public ::testing::Test, protected PhoneRig {
 protected:
  Outcome Read(const std::string& reply, const std::string& name = kName,
               const std::string& utf8 = {}) {
    port.Feed(reply);
    return phone.PhoneReadFile(name, data, utf8);
  }
  std::string Data() const { return std::string(data.begin(), data.end()); }

  std::vector<std::uint8_t> data;
};

TEST_F(FileReadTest, WholeFileInChunks) {
  const std::string file = PatternText(2500);  // commas, zeros and CR LF among the data
  ASSERT_TRUE(Read(FileReply(kName, file)).ok());
  EXPECT_EQ(Data(), file);
  EXPECT_EQ(port.written.rfind("AT+FSFR=-1,\"screenshot.raw\"\r\n##>\r\n", 0), 0u);
  EXPECT_EQ(Prompts(port.written),
            4u);  // after the header and after every chunk, the last included
  EXPECT_EQ(observer.statuses,
            (std::vector<std::string>{"Чтение файла: screenshot.raw", "Готово."}));
  EXPECT_EQ(observer.announced, std::vector<std::int64_t>{2500});
  ASSERT_EQ(observer.chunks.size(), 3u);
  EXPECT_EQ(observer.chunks[1].offset, 1000);
  EXPECT_EQ(observer.chunks[2].size, 500u);
}

TEST_F(FileReadTest, ChunkBodyComesInTheFewBlockReadsOfItsLength) {
  const std::string chunk = PatternText(1000);
  ASSERT_TRUE(Read(FileReply(kName, chunk)).ok());
  // One read of length + 2, then one for what the 10-digit CRC text pushed out.
  const std::string crc = std::to_string(CrcOf(chunk));
  const auto& asked = port.asked;
  const auto first = std::find(asked.begin(), asked.end(), 1002u);
  ASSERT_NE(first, asked.end());
  EXPECT_EQ(*(first + 1), crc.size() - 1);
}

TEST_F(FileReadTest, LinesBeforeTheHeaderArePassedOver) {
  ASSERT_TRUE(
      Read(kEcho + Line("hello") + Line("+CME WARN") + Header(kName, 3) + Chunk("abc") + Line("OK"))
          .ok());
  EXPECT_EQ(Data(), "abc");
}

// Lines the phone sends unasked, when a call or a message comes in, are
// passed over wherever they come: before the echo, and in place of a chunk
// header, where the chunk is still to come and is prompted for once.
TEST_F(FileReadTest, UnsolicitedLinesArePassedOverAndEachChunkPromptedOnce) {
  const std::string file = PatternText(3000);
  std::string reply = Line("RING") + Line("+CMTI: \"SM\",3") + kEcho + Header(kName, 3000);
  for (std::size_t at = 0; at < file.size(); at += 1000) {
    reply += Line("RING") + Line("+CMTI: \"SM\",3") + Chunk(file.substr(at, 1000));
  }
  ASSERT_TRUE(Read(reply + Line("OK")).ok());
  EXPECT_EQ(Data(), file);
  EXPECT_EQ(Prompts(port.written), 4u);
}

TEST_F(FileReadTest, CrcWrittenSignedOrUnsignedMatches) {
  const std::string chunk = "x";
  const std::uint32_t crc = CrcOf(chunk);
  const std::string asSigned = std::to_string(static_cast<std::int32_t>(crc));
  const std::string asUnsigned = std::to_string(crc);
  for (const std::string& text : {asSigned, asUnsigned}) {
    SCOPED_TRACE(text);
    PhoneRig rig;
    rig.port.Feed(kEcho + Header(kName, 1) + Chunk(chunk, text) + Line("OK"));
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(rig.phone.PhoneReadFile(kName, out).ok());
  }
}

TEST_F(FileReadTest, WrongCrcStillFetchesEveryChunkThenFails) {
  const std::string file = PatternText(3000);
  std::string reply = kEcho + Header(kName, 3000) + Chunk(file.substr(0, 1000)) +
                      Chunk(file.substr(1000, 1000), "12345") + Chunk(file.substr(2000)) +
                      Line("OK");
  const Outcome outcome = Read(reply);
  EXPECT_EQ(outcome.cause, Cause::kCrcError);
  EXPECT_EQ(FailureText(outcome), "Ошибка контрольной суммы.");
  EXPECT_EQ(Prompts(port.written), 4u);
  EXPECT_EQ(outcome.announced, 3000);
  EXPECT_EQ(outcome.received, 3000);
}

TEST_F(FileReadTest, SingleDigitCrcTextNeedsNoFurtherDataRead) {
  // The first read brings the whole body; the wrong CRC only shows at "OK".
  EXPECT_EQ(Read(kEcho + Header(kName, 4) + Chunk("data", "7") + Line("OK")).cause,
            Cause::kCrcError);
  EXPECT_EQ(std::count(port.asked.begin(), port.asked.end(), 6u), 1);
  EXPECT_EQ(Data(), "data");
}

TEST_F(FileReadTest, PhoneErrorsAndWrongAnswers) {
  struct Case {
    const char* name;
    std::string reply;
    Cause cause;
    std::string says;  // the system's words for it; empty: none
  } cases[] = {
      {"file not found", kEcho + Line("+CME ERROR: 2000"), Cause::kRefused,
       "Ошибка:  Файл не найден."},
      {"other code", kEcho + Line("+CME ERROR: 5"), Cause::kRefused, "Ошибка:  5"},
      {"no echo", "", Cause::kNoAnswer, "Телефон не отвечает"},
      {"phone that doesn't echo", Header(kName, 1) + Chunk("a") + Line("OK"), Cause::kNoEcho,
       "Неверный ответ телефона."},
      {"echo cut short", Line("AT+FSFR=-1,\"screenshot.ra"), Cause::kWrongEcho,
       "Неверный ответ телефона."},
      {"no reply after the echo", kEcho, Cause::kStalled, ""},
      {"quote missing in the header", kEcho + Line("+FSFR: screenshot.raw,0,0,0,1"),
       Cause::kQuoteMissing, "Неверный ответ телефона."},
      {"header names another file", kEcho + Header("other.raw", 1), Cause::kWrongName,
       "Неверное имя файла в ответе телефона."},
      // Read as 0 by the decimal rule, they would make an empty file of a lie.
      {"header without a size", kEcho + Line("+FSFR: \"screenshot.raw\""), Cause::kNoSize,
       "Неверный ответ телефона: в заголовке файла нет размера."},
      {"header with a size of no digits", kEcho + Line("+FSFR: \"screenshot.raw\",0,0,0,big"),
       Cause::kNoSize, "Неверный ответ телефона: в заголовке файла нет размера."},
      {"OK before any header", kEcho + Line("OK"), Cause::kNoFile, "Телефон не передал файл."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    rig.port.Feed(c.reply);
    std::vector<std::uint8_t> out;
    const Outcome outcome = rig.phone.PhoneReadFile(kName, out);
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.step, Step::kReadFile);
    EXPECT_EQ(FailureText(outcome), c.says);
    EXPECT_EQ(outcome.announced, -1);  // no header was taken
    EXPECT_EQ(Prompts(rig.port.written), 0u);
  }
}

TEST_F(FileReadTest, PulledCableInsideABodyFailsWithWhatCame) {
  const std::string file = PatternText(2000);
  std::string reply = kEcho + Header(kName, 2000) + Chunk(file.substr(0, 1000));
  reply += Chunk(file.substr(1000)).substr(0, 300);
  const Outcome outcome = Read(reply);
  EXPECT_EQ(outcome.cause, Cause::kChunkLost);
  EXPECT_EQ(outcome.limitMs, 5000u);
  EXPECT_EQ(FailureText(outcome), "Телефон не отвечает.");
  EXPECT_EQ(outcome.received, 1000);
}

TEST_F(FileReadTest, StalledTransferThatEndsInOkIsAFailure) {
  const std::string file = PatternText(2000);
  port.Feed(kEcho + Header(kName, 2000) + Chunk(file.substr(0, 1000)));
  port.Feed(Line("OK"), 9000);  // after the chunk header's 5 s wait, within the next 5 s
  const Outcome outcome = phone.PhoneReadFile(kName, data);
  EXPECT_EQ(outcome.cause, Cause::kIncomplete);
  EXPECT_EQ(FailureText(outcome), "Файл получен не полностью: 1000 из 2000 байт.");
  EXPECT_EQ(data.size(), 1000u);  // nothing that didn't come
}

TEST_F(FileReadTest, FinalResultInPlaceOfAChunkEndsTheTransfer) {
  const std::string start = kEcho + Header(kName, 2000) + Chunk(PatternText(1000));
  EXPECT_EQ(Read(start + Line("OK")).cause, Cause::kIncomplete);

  PhoneRig rig;
  rig.port.Feed(start + Line("+CME ERROR: 7"));
  const Outcome outcome = rig.phone.PhoneReadFile(kName, data);
  EXPECT_EQ(outcome.cause, Cause::kRefused);
  EXPECT_EQ(FailureText(outcome), "Ошибка:  7");
  EXPECT_LT(rig.port.now, 5000u);  // no wait for a body that never comes
}

TEST_F(FileReadTest, StalledTransferWithoutOkEndsWithoutMessage) {
  port.Feed(kEcho + Header(kName, 2000) + Chunk(PatternText(1000)));
  const std::uint64_t start = port.now;
  const Outcome outcome = phone.PhoneReadFile(kName, data);
  EXPECT_EQ(outcome.cause, Cause::kStalled);
  EXPECT_EQ(FailureText(outcome), "");
  EXPECT_EQ(outcome.received, 1000);
  EXPECT_EQ(outcome.announced, 2000);
  EXPECT_EQ(port.now - start, 10000u);  // the chunk header's limit, then the reply loop's
}

TEST_F(FileReadTest, RepliesBreakingTheBoundsEndTheTransfer) {
  struct Case {
    const char* name;
    std::string reply;
    Cause cause;
    std::string says;
  } cases[] = {
      {"chunk body over 1024 bytes",
       kEcho + Header(kName, 5000) + Chunk(std::string(1023, 'a')) + Line("OK"),
       Cause::kChunkTooLong, "Неверный ответ телефона: блок данных длиннее 1024 байт."},
      {"chunk past the announced size", kEcho + Header(kName, 10) + Chunk(std::string(11, 'a')),
       Cause::kChunkPastEnd, "Неверный ответ телефона: данных больше, чем объявлено."},
      {"second chunk past the size",
       kEcho + Header(kName, 10) + Chunk(std::string(6, 'a')) + Chunk(std::string(6, 'b')),
       Cause::kChunkPastEnd, "Неверный ответ телефона: данных больше, чем объявлено."},
      {"negative size", kEcho + Header(kName, -1), Cause::kNegativeSize,
       "Неверный ответ телефона: отрицательный размер."},
      {"negative chunk length", kEcho + Header(kName, 10) + Line("+FSRD: -4") + "0,abc",
       Cause::kNegativeChunk, "Неверный ответ телефона: отрицательный размер."},
      {"quoted name over 511 bytes",
       kEcho + Line("+FSFR: \"" + std::string(512, 'n') + "\",0,0,0,1"), Cause::kNameTooLong,
       "Неверный ответ телефона: имя файла длиннее 511 байт."},
      {"no CRC before the comma", kEcho + Header(kName, 3) + Line("+FSRD: 3") + ",abc\r\nEND\r\n",
       Cause::kChunkWithoutCrc, "Неверный ответ телефона: блок без контрольной суммы."},
      {"no comma in 1024 bytes",
       kEcho + Header(kName, 3) + Line("+FSRD: 3") + std::string(1100, '1'),
       Cause::kChunkWithoutCrc, "Неверный ответ телефона: блок без контрольной суммы."},
      // A chunk of nothing moves the file on by nothing: prompted again, a
      // phone that sends only those would never end.
      {"an empty chunk before the size came", kEcho + Header(kName, 3000) + Chunk(""),
       Cause::kEmptyChunk, "Неверный ответ телефона: пустой блок данных."},
      {"an empty chunk after some data",
       kEcho + Header(kName, 3000) + Chunk(std::string(100, 'a')) + Chunk(""), Cause::kEmptyChunk,
       "Неверный ответ телефона: пустой блок данных."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneRig rig;
    rig.port.Feed(c.reply);
    std::vector<std::uint8_t> out;
    const Outcome outcome = rig.phone.PhoneReadFile(kName, out);
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(FailureText(outcome), c.says);
    EXPECT_LT(rig.port.now, 5000u) << "it ends at once";
  }
}

// A phone that answers every prompt with an empty chunk is answered once.
TEST_F(FileReadTest, APhoneOfEmptyChunksIsPromptedOnce) {
  port.Feed(kEcho + Header(kName, 154880));
  port.onWrite = [this](std::string_view bytes) {
    if (bytes == "##>\r\n") port.Feed(Chunk(""), port.now + 1);
  };
  EXPECT_EQ(phone.PhoneReadFile(kName, data).cause, Cause::kEmptyChunk);
  EXPECT_EQ(Prompts(port.written), 1u);
}

// However a phone keeps a transfer going, by starting the file over in time
// or by unasked lines in bulk, it ends at the budget of the first header.
TEST_F(FileReadTest, NoPhoneKeepsATransferGoingPastItsBudget) {
  {
    // A chunk, then the file again a little after the wait for the next gives up.
    PhoneRig rig;
    rig.port.Feed(kEcho + Header(kName, 10));
    int prompts = 0;
    rig.port.onWrite = [&](std::string_view bytes) {
      if (bytes != "##>\r\n") return;
      if (++prompts % 2 == 1) {
        rig.port.Feed(Chunk("abcde"), rig.port.now + 1);
      } else {
        rig.port.Feed(Header(kName, 10), rig.port.now + 5100);
      }
    };
    std::vector<std::uint8_t> out;
    const Outcome outcome = rig.phone.PhoneReadFile(kName, out);
    EXPECT_EQ(outcome.cause, Cause::kOverBudget);
    EXPECT_EQ(outcome.announced, 10);
    EXPECT_EQ(FailureText(outcome), "Файл получен не полностью: 5 из 10 байт.");
    EXPECT_GE(rig.port.now, kTransferExtraMs);
    EXPECT_LE(rig.port.now, kTransferExtraMs + 6000);
  }
  {
    // 200 KiB of RING before every chunk of one byte.
    PhoneRig rig;
    rig.port.Feed(kEcho + Header(kName, 10));
    std::string rings;
    while (rings.size() < 200 * 1024) rings += Line("RING");
    rig.port.onWrite = [&](std::string_view bytes) {
      if (bytes == "##>\r\n") rig.port.Feed(rings + Chunk("a"), rig.port.now + 1);
    };
    std::vector<std::uint8_t> out;
    const Outcome outcome = rig.phone.PhoneReadFile(kName, out);
    EXPECT_EQ(outcome.cause, Cause::kOverBudget);
    EXPECT_EQ(outcome.received, 1);
    EXPECT_LT(rig.port.now, 1000u) << "bytes, not time, ran out";
  }
}

TEST_F(FileReadTest, HugeAnnouncedSizeCostsNoMemoryUntilDataCome) {
  // 2^31 - 1 announced, one chunk sent, then silence: no allocation of the lie.
  port.Feed(kEcho + Header(kName, 2147483647) + Chunk("abc"));
  const Outcome outcome = phone.PhoneReadFile(kName, data);
  EXPECT_EQ(outcome.cause, Cause::kStalled);
  EXPECT_EQ(outcome.announced, 2147483647);
  EXPECT_EQ(data.size(), 3u);
  EXPECT_LE(data.capacity(), std::size_t{1} << 20);
}

TEST_F(FileReadTest, SecondHeaderStartsTheFileAgain) {
  const std::string reply = kEcho + Header(kName, 3) + Chunk("old") + Line("not OK") +
                            Header(kName, 4) + Chunk("new!") + Line("OK");
  ASSERT_TRUE(Read(reply).ok());
  EXPECT_EQ(Data(), "new!");
  EXPECT_EQ(observer.announced, (std::vector<std::int64_t>{3, 4}));
}

TEST_F(FileReadTest, EmptyNamesAndCallerUtf8Name) {
  EXPECT_EQ(phone.PhoneReadFile("", data).cause, Cause::kEmptyName);
  EXPECT_TRUE(port.written.empty());
  // An empty quoted name passes when the caller gave no UTF-8 name.
  ASSERT_TRUE(Read(kEcho + Header("", 1) + Chunk("z") + Line("OK")).ok());
  // The UTF-8 name, when given, is what is sent and what the header may carry.
  port.written.clear();
  EXPECT_TRUE(
      Read(Line("AT+FSFR=-1,\"u8\"") + Header("u8", 1) + Chunk("z") + Line("OK"), "ansi", "u8")
          .ok());
  EXPECT_EQ(port.written.rfind("AT+FSFR=-1,\"u8\"\r\n##>", 0), 0u);
}

// Only a literal 0 is an empty file; the read of it is whole (the capture
// is what refuses a screen of nothing).
TEST_F(FileReadTest, EmptyFileIsOneEmptyChunk) {
  ASSERT_TRUE(Read(kEcho + Header(kName, 0) + Chunk("") + Line("OK")).ok());
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(observer.announced, std::vector<std::int64_t>{0});
}

TEST(FileReadCyrillic, Utf8NameInTheHeaderMatchesThe8BitName) {
  SetAnsiCodePageForTesting("CP1251");
  PhoneRig rig;
  const std::string ansi = "\xF4\xEE\xF2\xEE.raw";  // "фото.raw" in 1251
  rig.port.Feed(FileReply("фото.raw", "abc"));
  std::vector<std::uint8_t> data;
  EXPECT_TRUE(rig.phone.PhoneReadFile(ansi, data).ok());
  EXPECT_EQ(rig.port.written.rfind("AT+FSFR=-1,\"фото.raw\"\r\n", 0), 0u);
  EXPECT_EQ(rig.observer.statuses.front(), "Чтение файла: фото.raw");
  SetAnsiCodePageForTesting("");
}

}  // namespace
}  // namespace zorvik
