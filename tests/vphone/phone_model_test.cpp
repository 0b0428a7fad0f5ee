// The virtual phone's dialogue on bytes, without a terminal: what a capture
// sees, byte for byte.
#include "vphone/phone_model.h"

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "phone_dialogue_bytes.h"
#include "vphone/test_card.h"

namespace zorvik::vphone {
namespace {

using testing::ChunkBytes;
using testing::ParseChunk;
using testing::Pattern;
using testing::ReferenceCrc;
using testing::Say;
using testing::Text;

// Only the screen bytes are set. Everything else keeps its default, and the tests build on that:
// 1000-byte chunks, the echo on, and the copy saved in the root directory.
PhoneConfig WithScreen(std::vector<std::uint8_t> screen) {
  PhoneConfig config;
  config.screen = std::move(screen);
  return config;
}

// The steps depend on each other. AT+SOS creates the file, AT+FSFR opens the transfer and
// announces the size, and each ##> fetches the next piece. The 2500 bytes go out as 1000, 1000 and
// 500.
TEST(PhoneModel, AnswersAWholeCaptureByteForByte) {
  const std::vector<std::uint8_t> screen = Pattern(2500);
  PhoneModel phone(WithScreen(screen));

  EXPECT_EQ(Say(phone, "ATZ"), "ATZ\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+SOS"), "AT+SOS\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+FSIF"), "AT+FSIF\r\nOK\r\n");
  EXPECT_TRUE(phone.PimsMode());
  EXPECT_EQ(Say(phone, "AT+FSCD=\"/\""), "AT+FSCD=\"/\"\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
            "AT+FSFR=-1,\"screenshot.raw\"\r\n+FSFR: \"screenshot.raw\",0,0,0,2500\r\n");
  // The first chunk in full, as a literal, so that the framing itself is pinned.
  const std::string first = Text(screen, 0, 1000);
  EXPECT_EQ(Say(phone, "##>"), "+FSRD: 1000\r\n" + std::to_string(ReferenceCrc(first)) + "," +
                                   first + "\r\n+FSRD: END\r\n");
  EXPECT_EQ(Say(phone, "##>"), ChunkBytes(Text(screen, 1000, 1000)));
  EXPECT_EQ(Say(phone, "##>"), ChunkBytes(Text(screen, 2000, 500)));
  // Once all the bytes are out, a further ##> gets a bare OK in place of a chunk, which is how the
  // reader learns that the file has ended. During a transfer ##> is not echoed, unlike the AT
  // commands.
  EXPECT_EQ(Say(phone, "##>"), "OK\r\n");
  EXPECT_EQ(Say(phone, "AT+FSFE=-1,\"screenshot.raw\""), "AT+FSFE=-1,\"screenshot.raw\"\r\nOK\r\n");
  // The delete must really take the file away, so both the file system and a new read are asked.
  // The read then fails with code 2000.
  EXPECT_EQ(phone.Files().Find("/screenshot.raw"), nullptr);
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
            "AT+FSFR=-1,\"screenshot.raw\"\r\n+CME ERROR: 2000\r\n");
}

TEST(PhoneModel, ReportsTheLinesItReceived) {
  PhoneModel phone(WithScreen(Pattern(10)));
  // Three lines arrive in a single call. They are reported in order and without their line ends,
  // including the ##> that no transfer is waiting for.
  const PhoneAnswer answer = phone.Receive(std::string_view("ATZ\r\nAT+SOS\r\n##>\r\n"));
  EXPECT_EQ(answer.lines, (std::vector<std::string>{"ATZ", "AT+SOS", "##>"}));
}

// The whole test card read back by the reader's rules, at several chunk
// sizes: the data come back whole, and every line fits the reader's limits
// with its CR LF (a chunk header line of 19 characters, a closing line of
// 16, a chunk body of 1024 bytes).
TEST(PhoneModel, ChunksKeepToTheReadersLimits) {
  // The sizes cover the edges. A size of 1 gives the most chunks, 7 does not divide the 154880
  // bytes and leaves a last chunk of 5, and 1013 fills the body limit exactly: up to 10 CRC
  // digits, a comma and 1013 data bytes make 1024.
  for (const std::size_t chunk :
       {std::size_t{1000}, std::size_t{1}, std::size_t{7}, std::size_t{1013}}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    PhoneConfig config = WithScreen(MakeTestCard());
    config.chunk = chunk;
    PhoneModel phone(std::move(config));
    // The file exists only after this command, so it has to come before the read.
    Say(phone, "AT+SOS");
    ASSERT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
              "AT+FSFR=-1,\"screenshot.raw\"\r\n+FSFR: \"screenshot.raw\",0,0,0,154880\r\n");
    std::string received;
    std::size_t chunks = 0;
    for (;;) {
      const std::string bytes = Say(phone, "##>");
      if (bytes == "OK\r\n") break;
      const std::optional<testing::ReadChunk> read = ParseChunk(bytes);
      ASSERT_TRUE(read) << "chunk " << chunks + 1;
      ++chunks;
      // ParseChunk strips the CR LF from both lines, so 2 is added back before comparing with the
      // limits.
      EXPECT_LE(read->headerLine.size() + 2, 19u);
      EXPECT_LE(read->closingLine.size() + 2, 16u);
      EXPECT_LE(read->crcText.size() + 1 + read->data.size(), 1024u);
      // The cast compares the two values as 32-bit patterns, so the sign of the parsed number
      // plays no part.
      EXPECT_EQ(static_cast<std::uint32_t>(ParseDecimal(read->crcText)), ReferenceCrc(read->data));
      received += read->data;
      // Stops the loop if the model never says OK. Even chunks of one byte cannot number more than
      // the bytes in the file.
      ASSERT_LE(chunks, RawFrameSize);
    }
    // The division rounds up so that a partial last chunk counts: for 1000 it is (154880 + 999) /
    // 1000 = 155, the last one holding 880 bytes.
    EXPECT_EQ(chunks, (RawFrameSize + chunk - 1) / chunk);
    EXPECT_EQ(received, Text(MakeTestCard()));
  }
}

// The CRC-32 of no data is 0, hence the body "0," with nothing behind the comma. Only the second
// ##> gets the OK.
TEST(PhoneModel, SendsAnEmptyFileAsOneEmptyChunk) {
  PhoneModel phone(WithScreen({}));
  Say(phone, "AT+SOS");
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
            "AT+FSFR=-1,\"screenshot.raw\"\r\n+FSFR: \"screenshot.raw\",0,0,0,0\r\n");
  // The reader asks for one chunk even of an empty file.
  EXPECT_EQ(Say(phone, "##>"), "+FSRD: 0\r\n0,\r\n+FSRD: END\r\n");
  EXPECT_EQ(Say(phone, "##>"), "OK\r\n");
}

TEST(PhoneModel, ChangesDirectoriesThatExist) {
  PhoneConfig config = WithScreen(Pattern(10));
  config.screenDir = "/Pictures";
  // Directories may be given with or without a leading slash. "Other/" is taken against the root
  // and becomes /Other, which is why the steps below reach it as /Other but not as Other from
  // within /Pictures.
  config.directories = {"/Pictures/Screens", "Other/"};
  PhoneModel phone(std::move(config));
  struct Step {
    std::string_view command;
    std::string_view reply;  // behind the echo
    std::string_view dir;    // current afterwards
  } steps[] = {
      {"AT+FSCD=\"/Pictures\"", "OK", "/Pictures"},
      {"AT+FSCD=\"/Pictures/\"", "OK", "/Pictures"},
      {"AT+FSCD=\"Screens\"", "OK", "/Pictures/Screens"},
      {"AT+FSCD=\"..\"", "OK", "/Pictures"},
      {"AT+FSCD=\"/Nowhere\"", "+CME ERROR: 2001", "/Pictures"},
      {"AT+FSCD=\"Other\"", "+CME ERROR: 2001", "/Pictures"},
      {"AT+FSCD=\"/Other\"", "OK", "/Other"},
      {"AT+FSCD=\"/\"", "OK", "/"},
      {"AT+FSCD=\"Pictures/Screens/\"", "OK", "/Pictures/Screens"},
      {"AT+FSCD=\"//Pictures//./Screens/../\"", "OK", "/Pictures"},
      {"AT+FSCD=/", "ERROR", "/Pictures"},
      {"AT+FSCD", "ERROR", "/Pictures"},
  };
  // All steps run on one phone, so each starts in the directory the previous one left, and their
  // order matters. A refused change must leave the directory as it was. A missing directory gives
  // code 2001, while a malformed command, such as a path without quotes, gives a plain ERROR.
  for (const Step& step : steps) {
    EXPECT_EQ(Say(phone, step.command),
              std::string(step.command) + "\r\n" + std::string(step.reply) + "\r\n")
        << step.command;
    EXPECT_EQ(phone.CurrentDir(), step.dir) << step.command;
  }
}

TEST(PhoneModel, FindsTheScreenCopyInItsDirectoryOnly) {
  PhoneConfig config = WithScreen(Pattern(10));
  config.screenDir = "/Pictures/";
  PhoneModel phone(std::move(config));
  Say(phone, "AT+SOS");
  EXPECT_NE(phone.Files().Find("/Pictures/screenshot.raw"), nullptr);
  // The current directory is still the root, so the bare name means /screenshot.raw, which does
  // not exist. Reading and deleting report the same situation with different codes, 2000 and 11.
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
            "AT+FSFR=-1,\"screenshot.raw\"\r\n+CME ERROR: 2000\r\n");
  EXPECT_EQ(Say(phone, "AT+FSFE=-1,\"screenshot.raw\""),
            "AT+FSFE=-1,\"screenshot.raw\"\r\n+CME ERROR: 11\r\n");
  // A path relative to the current directory names it too; the header
  // repeats the name as it was asked for.
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"Pictures/screenshot.raw\""),
            "AT+FSFR=-1,\"Pictures/screenshot.raw\"\r\n"
            "+FSFR: \"Pictures/screenshot.raw\",0,0,0,10\r\n");
  // From here the bare name resolves to /Pictures/screenshot.raw, so the delete that failed above
  // succeeds.
  Say(phone, "AT+FSCD=\"/Pictures\"");
  EXPECT_EQ(Say(phone, "AT+FSFE=-1,\"screenshot.raw\""), "AT+FSFE=-1,\"screenshot.raw\"\r\nOK\r\n");
}

TEST(PhoneModel, TakesNamesInUtf8AsTheyCome) {
  // The name is made of two-byte UTF-8 sequences. They must pass unchanged through the echo, the
  // directory change and the file lookup.
  const std::string pictures = "/\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB8";
  PhoneConfig config = WithScreen(Pattern(3));
  config.screenDir = pictures;
  PhoneModel phone(std::move(config));
  Say(phone, "AT+SOS");
  EXPECT_EQ(Say(phone, "AT+FSCD=\"" + pictures + "\""), "AT+FSCD=\"" + pictures + "\"\r\nOK\r\n");
  EXPECT_EQ(phone.CurrentDir(), pictures);
  EXPECT_EQ(Say(phone, "AT+FSFR=-1,\"screenshot.raw\""),
            "AT+FSFR=-1,\"screenshot.raw\"\r\n+FSFR: \"screenshot.raw\",0,0,0,3\r\n");
}

TEST(PhoneModel, AnswersWhatItDoesNotKnowWithError) {
  PhoneModel phone(WithScreen(Pattern(10)));
  // Commands are matched without regard to case, yet the echo repeats the line as it was typed. A
  // file name must stand in quotes and hold none itself, and the number before it must be a
  // number.
  struct Case {
    std::string_view command;
    std::string_view reply;
  } cases[] = {
      {"AT", "OK"},
      {"atz", "OK"},
      {"AT+XYZ", "ERROR"},
      {"ATZ=1", "ERROR"},
      {"AT+FSFR", "ERROR"},
      {"AT+FSFR=\"screenshot.raw\"", "ERROR"},
      {"AT+FSFR=x,\"screenshot.raw\"", "ERROR"},
      {"AT+FSFE=-1,screenshot.raw", "ERROR"},
      {"AT+FSFE=-1,\"a\"b\"", "ERROR"},
      {"##>", "ERROR"},  // no transfer under way
      {"hello", "ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Say(phone, c.command),
              std::string(c.command) + "\r\n" + std::string(c.reply) + "\r\n");
  }
}

TEST(PhoneModel, AnyOtherLineEndsATransfer) {
  const std::vector<std::uint8_t> screen = Pattern(2500);
  PhoneModel phone(WithScreen(screen));
  Say(phone, "AT+SOS");
  Say(phone, "AT+FSFR=-1,\"screenshot.raw\"");
  EXPECT_EQ(Say(phone, "##>"), ChunkBytes(Text(screen, 0, 1000)));
  EXPECT_EQ(Say(phone, "ATZ"), "ATZ\r\nOK\r\n");
  // With the transfer gone, ##> is treated like an unknown line: it is echoed and answered with
  // ERROR.
  EXPECT_EQ(Say(phone, "##>"), "##>\r\nERROR\r\n");
  // A new read starts from the beginning.
  Say(phone, "AT+FSFR=-1,\"screenshot.raw\"");
  EXPECT_EQ(Say(phone, "##>"), ChunkBytes(Text(screen, 0, 1000)));
}

TEST(PhoneModel, HearsLinesInPiecesAndWithAnyLineEnd) {
  PhoneModel phone(WithScreen(Pattern(10)));
  std::string answer;
  // CR, LF and CR LF each end a line, and the empty lines after AT+FSIF get no answer. Feeding one
  // character at a time also splits the CR LF pair between two calls, so the model has to keep its
  // state from call to call.
  for (const char c : std::string_view("AT\rATZ\nAT+FSIF\r\n\r\n\nAT")) {
    for (const Emission& e : phone.Receive(std::string_view(&c, 1)).emissions) answer += e.bytes;
  }
  EXPECT_EQ(answer, "AT\r\nOK\r\nATZ\r\nOK\r\nAT+FSIF\r\nOK\r\n");
  // The last line waits for its end.
  EXPECT_EQ(Say(phone, ""), "AT\r\nOK\r\n");
}

}  // namespace
}  // namespace zorvik::vphone
