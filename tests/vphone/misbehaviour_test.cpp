// Each misbehaviour the virtual phone can be asked for, on bytes: it does
// what it says and nothing else.
#include <gtest/gtest.h>

#include <limits>

#include "phone_dialogue_bytes.h"
#include "vphone/phone_model.h"
#include "vphone/test_card.h"

namespace zorvik::vphone {
namespace {

using testing::ChunkBytes;
using testing::Emissions;
using testing::ParseChunk;
using testing::Pattern;
using testing::ReferenceCrc;
using testing::Say;
using testing::Text;

constexpr std::string_view kRead = "AT+FSFR=-1,\"screenshot.raw\"";
// The command as the phone repeats it, with the line end added; most answers to a read begin with
// it.
constexpr std::string_view kEcho = "AT+FSFR=-1,\"screenshot.raw\"\r\n";

// A phone with a 2500-byte screen already saved: three chunks of 1000, 1000, 500.
struct Phone {
  // A plain function pointer is enough because the tests pass lambdas that capture nothing. The
  // screen is saved at once, so that a test can go straight to reading it, and the AT+SOS here
  // already meets the configured misbehaviour.
  explicit Phone(void (*configure)(PhoneConfig&) = nullptr) : model(Config(configure)) {
    Say(model, "AT+SOS");
  }
  // Static, because it runs while the model is still being constructed. The screen is set before
  // configure is called, so a test may still change it.
  static PhoneConfig Config(void (*configure)(PhoneConfig&)) {
    PhoneConfig config;
    config.screen = Pattern(2500);
    if (configure) configure(config);
    return config;
  }
  // Builds the expected chunk from the test's own copy of the screen, not from what the model
  // holds.
  std::string Chunk(std::size_t from, std::size_t count) const {
    return ChunkBytes(Text(screen, from, count));
  }
  std::vector<std::uint8_t> screen = Pattern(2500);
  PhoneModel model;
};

TEST(Misbehaviour, SilentHearsEverythingAndAnswersNothing) {
  Phone phone([](PhoneConfig& c) { c.silent = true; });
  // The list has a reset, a prompt and plain junk in it, since a silent phone must not be woken by
  // any of them. The lines heard are still reported to the caller; only the emissions are empty.
  for (std::string_view line : {"ATZ", "AT+SOS", "AT+FSFR=-1,\"screenshot.raw\"", "##>", "junk"}) {
    const PhoneAnswer answer = phone.model.Receive(std::string(line) + "\r\n");
    EXPECT_EQ(answer.lines, std::vector<std::string>{std::string(line)});
    EXPECT_TRUE(answer.emissions.empty()) << line;
  }
}

TEST(Misbehaviour, NoEchoAnswersWithoutTheCommandLine) {
  Phone phone([](PhoneConfig& c) { c.noEcho = true; });
  EXPECT_EQ(Say(phone.model, "ATZ"), "OK\r\n");
  // An unknown command still gets its ERROR, just without the echo.
  EXPECT_EQ(Say(phone.model, "AT+XYZ"), "ERROR\r\n");
  EXPECT_EQ(Say(phone.model, kRead), "+FSFR: \"screenshot.raw\",0,0,0,2500\r\n");
  EXPECT_EQ(Say(phone.model, "##>"), phone.Chunk(0, 1000));
}

TEST(Misbehaviour, NoEchoForLeavesOutOnlyThoseEchoes) {
  Phone phone([](PhoneConfig& c) { c.noEchoFor = {PhoneCommand::kSaveScreen}; });
  // This is the second save, as the constructor has already sent one.
  EXPECT_EQ(Say(phone.model, "AT+SOS"), "OK\r\n");
  EXPECT_EQ(Say(phone.model, "ATZ"), "ATZ\r\nOK\r\n");
  EXPECT_EQ(Say(phone.model, kRead),
            std::string(kEcho) + "+FSFR: \"screenshot.raw\",0,0,0,2500\r\n");
}

TEST(Misbehaviour, EchoOnlyAndHangAtStopAnsweringWhereTheySay) {
  Phone echoOnly([](PhoneConfig& c) { c.echoOnlyFor = {PhoneCommand::kDeleteFile}; });
  EXPECT_EQ(Say(echoOnly.model, "ATZ"), "ATZ\r\nOK\r\n");
  EXPECT_EQ(Say(echoOnly.model, "AT+FSFE=-1,\"x\""), "AT+FSFE=-1,\"x\"\r\n");
  // An answer left out after the echo concerns that command alone, and the next one is answered in
  // full.
  EXPECT_EQ(Say(echoOnly.model, "ATZ"), "ATZ\r\nOK\r\n");

  Phone hung([](PhoneConfig& c) { c.hangAt = {PhoneCommand::kChangeDir}; });
  EXPECT_EQ(Say(hung.model, "ATZ"), "ATZ\r\nOK\r\n");
  // A hang swallows even the echo of the command that caused it.
  EXPECT_EQ(Say(hung.model, "AT+FSCD=\"/\""), "");
  EXPECT_EQ(Say(hung.model, "ATZ"), "") << "a phone that hangs stays hung";
  EXPECT_EQ(Say(hung.model, kRead), "");
}

// Behind the echo, bytes without end; the phone hears nothing but a reset,
// which ends the flood before it answers.
TEST(Misbehaviour, FloodAtSendsBytesWithoutEndUntilTheNextReset) {
  Phone phone([](PhoneConfig& c) { c.floodAt = {PhoneCommand::kChangeDir}; });
  EXPECT_EQ(Emissions(phone.model, "AT+FSCD=\"/\""),
            (std::vector{Emission::Send("AT+FSCD=\"/\"\r\n"),
                         Emission::Flood(std::string(kFloodBlock))}));
  // Without a line end or an OK in the block, a reader can't take any part of the flood for a
  // finished line or a good answer.
  EXPECT_EQ(kFloodBlock.find_first_of("\r\n"), std::string_view::npos);
  EXPECT_EQ(kFloodBlock.find("OK"), std::string_view::npos);
  EXPECT_TRUE(Emissions(phone.model, kRead).empty());
  EXPECT_TRUE(Emissions(phone.model, "AT").empty());
  // The end of the flood has to be emitted first, or the echo and the OK would be mixed with its
  // bytes.
  EXPECT_EQ(
      Emissions(phone.model, "ATZ"),
      (std::vector{Emission::EndFloods(), Emission::Send("ATZ\r\n"), Emission::Send("OK\r\n")}));
  EXPECT_EQ(Say(phone.model, "AT"), "AT\r\nOK\r\n");
  // A reset with no flood under way ends none.
  EXPECT_EQ(Say(phone.model, "ATZ"), "ATZ\r\nOK\r\n");
}

// One misbehaviour a capture: each reset takes the next entry, round and
// round; the screens saved are numbered, and saves and deletions noted.
TEST(Misbehaviour, APlanChangesTheMisbehaviourAtEachReset) {
  // The model is built by hand because Phone saves a screen in its constructor, which would come
  // before the first reset and upset the numbering.
  PhoneConfig config;
  config.screen = Pattern(100);
  config.plan.resize(2);
  config.plan[0].cme = {{PhoneCommand::kDeleteFile, 4}};
  config.plan[1].hangAt = {PhoneCommand::kChangeDir};
  PhoneModel phone(config);
  constexpr std::string_view kDelete = "AT+FSFE=-1,\"screenshot.raw\"";
  const auto notes = [&phone](std::string_view line) {
    return phone.Receive(std::string(line) + "\r\n").notes;
  };
  // Captures 1 and 3 take entry 0, which refuses the deletion, and capture 2 takes entry 1, which
  // hangs at the change of folder.
  for (std::uint8_t capture = 1; capture <= 3; ++capture) {
    SCOPED_TRACE(capture);
    // On the third round this reset reaches a phone that hung in the second. It is answered
    // because the plan moves on to an entry without the hang.
    EXPECT_EQ(Say(phone, "ATZ"), "ATZ\r\nOK\r\n");
    EXPECT_EQ(notes("AT+SOS"), std::vector<std::string>{"saved screen " + std::to_string(capture)});
    // The capture's number replaces the first byte of the saved screen, so a test can tell from
    // the file which save it came from.
    EXPECT_EQ(phone.Files().Find("/screenshot.raw")->front(), capture);
    if (capture % 2 == 1) {
      EXPECT_EQ(Say(phone, kDelete), std::string(kDelete) + "\r\n+CME ERROR: 4\r\n");
    } else {
      EXPECT_EQ(Say(phone, "AT+FSCD=\"/\""), "");
    }
  }
  // Without a plan nothing is numbered or noted.
  Phone plain;
  EXPECT_TRUE(plain.model.Receive("AT+SOS\r\n").notes.empty());
  // The first byte is the screen's own when there is no plan.
  EXPECT_EQ(plain.model.Files().Find("/screenshot.raw")->front(), plain.screen.front());
}

TEST(Misbehaviour, LateEchoesAtOnceAndAnswersTheRestLater) {
  Phone phone([](PhoneConfig& c) {
    c.lateBy = {{PhoneCommand::kSaveScreen, 800}, {PhoneCommand::kDeleteFile, 50}};
  });
  EXPECT_EQ(Emissions(phone.model, "AT+SOS"),
            (std::vector{Emission::Send("AT+SOS\r\n"), Emission::After(800, "OK\r\n")}));
  // An error is held back just like an OK: there is no such file, so code 11 comes 50 ms after the
  // echo.
  EXPECT_EQ(Emissions(phone.model, "AT+FSFE=-1,\"nothing\""),
            (std::vector{Emission::Send("AT+FSFE=-1,\"nothing\"\r\n"),
                         Emission::After(50, "+CME ERROR: 11\r\n")}));
  EXPECT_EQ(Say(phone.model, "ATZ"), "ATZ\r\nOK\r\n");
}

TEST(Misbehaviour, UnsolicitedSendsOneLineBeforeTheEchoOrEveryChunk) {
  Phone phone([](PhoneConfig& c) {
    c.unsolicitedAt = {{PhoneCommand::kChangeDir, Unsolicited::kRing},
                       {PhoneCommand::kReadFile, Unsolicited::kMessage},
                       {PhoneCommand::kDeleteFile, Unsolicited::kNoise}};
    c.unsolicitedAtChunk = Unsolicited::kRing;
  });
  EXPECT_EQ(Say(phone.model, "AT+FSCD=\"/\""), "RING\r\nAT+FSCD=\"/\"\r\nOK\r\n");
  // The extra line goes ahead of the echo, never between the echo and the header, so the answer
  // itself stays in one piece.
  EXPECT_EQ(Say(phone.model, kRead), "+CMTI: \"SM\",3\r\n" + std::string(kEcho) +
                                         "+FSFR: \"screenshot.raw\",0,0,0,2500\r\n");
  // Chunks have a setting of their own, because a prompt is not one of the commands in the map.
  EXPECT_EQ(Say(phone.model, "##>"), "RING\r\n" + phone.Chunk(0, 1000));
  EXPECT_EQ(Say(phone.model, "ATZ"), "ATZ\r\nOK\r\n") << "only where it is asked for";
  // The noise is one line of 5000 letters with its own line end, so the echo still starts on a
  // fresh line.
  EXPECT_EQ(Say(phone.model, "AT+FSFE=-1,\"x\""),
            std::string(5000, 'Z') + "\r\nAT+FSFE=-1,\"x\"\r\n+CME ERROR: 11\r\n");
}

// The late part of an answer is still the part behind the echo, with an
// unsolicited line before it.
TEST(Misbehaviour, LateWithAnUnsolicitedLineDelaysWhatFollowsTheEcho) {
  Phone phone([](PhoneConfig& c) {
    c.lateBy = {{PhoneCommand::kSaveScreen, 800}};
    c.unsolicitedAt = {{PhoneCommand::kSaveScreen, Unsolicited::kRing}};
  });
  // The delay starts behind the echo, wherever that stands: with RING in front, the first two
  // emissions go at once and only the OK waits.
  EXPECT_EQ(Emissions(phone.model, "AT+SOS"),
            (std::vector{Emission::Send("RING\r\n"), Emission::Send("AT+SOS\r\n"),
                         Emission::After(800, "OK\r\n")}));
}

TEST(Misbehaviour, EmptyChunksAnswerEveryPromptWithNothing) {
  Phone phone([](PhoneConfig& c) { c.emptyChunks = true; });
  Say(phone.model, kRead);
  // Each prompt gets a well-formed chunk with no data and no OK ever follows in these rounds, so a
  // reader that just keeps prompting makes no progress.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Say(phone.model, "##>"), ChunkBytes("")) << i;
}

TEST(Misbehaviour, HeaderSizeLeavesTheSizeOutOrSpellsItAsAWord) {
  Phone none([](PhoneConfig& c) { c.headerSize = HeaderSize::kNone; });
  // kNone drops the three zeros along with the size, leaving only the name.
  EXPECT_EQ(Say(none.model, kRead), std::string(kEcho) + "+FSFR: \"screenshot.raw\"\r\n");
  Phone text([](PhoneConfig& c) { c.headerSize = HeaderSize::kText; });
  EXPECT_EQ(Say(text.model, kRead),
            std::string(kEcho) + "+FSFR: \"screenshot.raw\",0,0,0,unknown\r\n");
  // The file still comes on its prompts.
  EXPECT_EQ(Say(text.model, "##>"), text.Chunk(0, 1000));
}

TEST(Misbehaviour, HeaderUnquotedLeavesTheQuotesOut) {
  Phone phone([](PhoneConfig& c) { c.headerUnquoted = true; });
  EXPECT_EQ(Say(phone.model, kRead), std::string(kEcho) + "+FSFR: screenshot.raw,0,0,0,2500\r\n");
}

TEST(Misbehaviour, NoFileSavesNothing) {
  Phone phone([](PhoneConfig& c) { c.noFile = true; });
  // The save still claims success; that there is no file shows only when it is read.
  EXPECT_EQ(Say(phone.model, "AT+SOS"), "AT+SOS\r\nOK\r\n");
  EXPECT_EQ(Say(phone.model, kRead), std::string(kEcho) + "+CME ERROR: 2000\r\n");
}

TEST(Misbehaviour, CmeRefusesTheCommandWithItsCode) {
  struct Case {
    PhoneCommand command;
    std::string_view line;
  } cases[] = {
      {PhoneCommand::kReset, "ATZ"},
      {PhoneCommand::kSaveScreen, "AT+SOS"},
      {PhoneCommand::kPimsMode, "AT+FSIF"},
      {PhoneCommand::kChangeDir, "AT+FSCD=\"/\""},
      {PhoneCommand::kReadFile, kRead},
      {PhoneCommand::kDeleteFile, "AT+FSFE=-1,\"screenshot.raw\""},
  };
  for (const Case& c : cases) {
    PhoneConfig config;
    config.screen = Pattern(10);
    // Adding the command's own number gives each command a different code, so a code looked up for
    // the wrong command would show.
    config.cme[c.command] = 2000 + static_cast<int>(c.command);
    PhoneModel phone(std::move(config));
    // The other commands need a saved screen first, so that there is a file to read or delete. The
    // save itself is left to the refused command below.
    if (c.command != PhoneCommand::kSaveScreen) Say(phone, "AT+SOS");
    EXPECT_EQ(Say(phone, c.line), std::string(c.line) + "\r\n+CME ERROR: " +
                                      std::to_string(2000 + static_cast<int>(c.command)) + "\r\n");
    // A refused command has done nothing.
    EXPECT_FALSE(phone.PimsMode());
    // The file is missing only where the save was refused; in particular, a refused deletion
    // leaves it in place.
    EXPECT_EQ(phone.Files().Find("/screenshot.raw") != nullptr,
              c.command != PhoneCommand::kSaveScreen)
        << c.line;
  }
  // Negative codes, as the reader's decimal rule allows.
  PhoneConfig config;
  config.cme[PhoneCommand::kDeleteFile] = -3;
  PhoneModel phone(std::move(config));
  EXPECT_EQ(Say(phone, "AT+FSFE=-1,\"x\""), "AT+FSFE=-1,\"x\"\r\n+CME ERROR: -3\r\n");
}

TEST(Misbehaviour, BadCrcSpoilsOnlyTheChunksNamed) {
  // Chunks are numbered from 1, so 2 and 3 are the last two of the three.
  Phone phone([](PhoneConfig& c) { c.badCrc = {2, 3}; });
  Say(phone.model, kRead);
  std::vector<bool> good;
  std::string data;
  for (int i = 0; i < 3; ++i) {
    const auto chunk = ParseChunk(Say(phone.model, "##>"));
    ASSERT_TRUE(chunk);
    // The checksum is compared as text, so its decimal spelling has to match as well as its value.
    good.push_back(std::to_string(ReferenceCrc(chunk->data)) == chunk->crcText);
    data += chunk->data;
  }
  EXPECT_EQ(good, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(data, Text(phone.screen));  // the data themselves are intact
  EXPECT_EQ(Say(phone.model, "##>"), "OK\r\n");
}

TEST(Misbehaviour, NegativeCrcSendsTheSignedSpellingOfTheSameBits) {
  PhoneConfig config;
  // The test card is used so that checksums of 2^31 or more turn up, since only those have a
  // different signed spelling.
  config.screen = MakeTestCard();
  config.negativeCrc = true;
  PhoneModel phone(std::move(config));
  Say(phone, "AT+SOS");
  Say(phone, kRead);
  int negative = 0;
  for (;;) {
    const std::string bytes = Say(phone, "##>");
    if (bytes == "OK\r\n") break;
    const auto chunk = ParseChunk(bytes);
    ASSERT_TRUE(chunk);
    const std::uint32_t crc = ReferenceCrc(chunk->data);
    // The same 32 bits read as a signed number: 4294967293 is sent as -3, while a checksum below
    // 2^31 looks as usual.
    EXPECT_EQ(chunk->crcText, std::to_string(static_cast<std::int32_t>(crc)));
    // Converting back to 32 unsigned bits works modulo 2^32, so -3 becomes 4294967293 again.
    EXPECT_EQ(static_cast<std::uint32_t>(ParseDecimal(chunk->crcText)), crc);
    if (chunk->crcText.front() == '-') ++negative;
  }
  // Without this count the test would pass even if no checksum had ever needed the minus sign.
  EXPECT_GT(negative, 0) << "no CRC of 2^31 or more on the card to show the spelling";
}

TEST(Misbehaviour, StallAfterSendsNoMoreChunks) {
  Phone phone([](PhoneConfig& c) { c.stallAfter = 1; });
  Say(phone.model, kRead);
  EXPECT_EQ(Say(phone.model, "##>"), phone.Chunk(0, 1000));
  // Asked twice, because a repeated prompt must not set the transfer going again.
  EXPECT_TRUE(Emissions(phone.model, "##>").empty());
  EXPECT_TRUE(Emissions(phone.model, "##>").empty());
  // The phone still answers commands after the stall.
  EXPECT_EQ(Say(phone.model, "ATZ"), "ATZ\r\nOK\r\n");
}

TEST(Misbehaviour, OkAfterStallComesLateAndUnprompted) {
  Phone phone([](PhoneConfig& c) {
    c.stallAfter = 2;
    c.okAfterStallMs = 700;
  });
  Say(phone.model, kRead);
  Say(phone.model, "##>");
  Say(phone.model, "##>");
  // Two chunks are 2000 of the 2500 bytes, so this OK ends the transfer early. It is sent once:
  // the next prompt gets nothing.
  EXPECT_EQ(Emissions(phone.model, "##>"), std::vector{Emission::After(700, "OK\r\n")});
  EXPECT_TRUE(Emissions(phone.model, "##>").empty());
}

TEST(Misbehaviour, StallAfterZeroSendsNoChunkAtAllAndAStallPastTheEndNone) {
  // Zero is a real setting, distinct from no stall at all: the header comes, but the very first
  // prompt goes unanswered.
  Phone none([](PhoneConfig& c) { c.stallAfter = 0; });
  Say(none.model, kRead);
  EXPECT_TRUE(Emissions(none.model, "##>").empty());

  // The file has exactly three chunks, so a stall after the third comes too late and the fourth
  // prompt gets its normal OK.
  Phone late([](PhoneConfig& c) { c.stallAfter = 3; });
  Say(late.model, kRead);
  for (int i = 0; i < 3; ++i) Say(late.model, "##>");
  EXPECT_EQ(Say(late.model, "##>"), "OK\r\n");
}

TEST(Misbehaviour, PullAtCutsTheCableAtItsPoint) {
  const std::string header = "+FSFR: \"screenshot.raw\",0,0,0,2500\r\n";
  const std::vector<std::uint8_t> screen = Pattern(2500);
  // The bytes of the second chunk, 1000 to 1999, which is the one the body cut falls in.
  const std::string second = Text(screen, 1000, 1000);
  struct Case {
    PullPoint point;
    // -1 means the cut comes in the answer to the read command itself, before any prompt is sent.
    int prompts;  // "##>" before the one whose answer is cut
    std::vector<Emission> cut;
  } cases[] = {
      {PullPoint::kEcho, -1, {Emission::HangUp()}},
      {PullPoint::kHeader,
       -1,
       {Emission::Send(std::string(kEcho)), Emission::Send(header.substr(0, header.size() / 2)),
        Emission::HangUp()}},
      {PullPoint::kBody,
       1,
       {Emission::Send("+FSRD: 1000\r\n" + std::to_string(ReferenceCrc(second)) + "," +
                       second.substr(0, 500)),
        Emission::HangUp()}},
      {PullPoint::kFinal, 3, {Emission::HangUp()}},
  };
  // The echo cut sends nothing at all, and the header cut sends the echo and half the header. The
  // body cut stops after 500 of the second chunk's 1000 bytes, though the checksum sent is that of
  // the whole chunk. The final cut lets three chunks through and hangs up in place of the OK.
  for (const Case& c : cases) {
    PhoneConfig config;
    config.screen = screen;
    config.pullAt = c.point;
    PhoneModel phone(std::move(config));
    Say(phone, "AT+SOS");
    if (c.prompts < 0) {
      EXPECT_EQ(Emissions(phone, kRead), c.cut) << static_cast<int>(c.point);
      continue;
    }
    Say(phone, kRead);
    // Every chunk before the cut must arrive whole, which shows that the cable is not pulled too
    // early.
    for (int i = 0; i < c.prompts; ++i) ASSERT_TRUE(ParseChunk(Say(phone, "##>")));
    EXPECT_EQ(Emissions(phone, "##>"), c.cut) << static_cast<int>(c.point);
  }
}

TEST(Misbehaviour, PullInTheBodyOfAOneChunkFileCutsThatChunk) {
  PhoneConfig config;
  config.screen = Pattern(10);
  config.pullAt = PullPoint::kBody;
  PhoneModel phone(std::move(config));
  Say(phone, "AT+SOS");
  Say(phone, kRead);
  const std::string data = Text(Pattern(10));
  // A longer file is cut in its second chunk, but there is none here, so the only one is cut: 5 of
  // its 10 bytes are sent.
  EXPECT_EQ(Emissions(phone, "##>"),
            (std::vector{Emission::Send("+FSRD: 10\r\n" + std::to_string(ReferenceCrc(data)) + "," +
                                        data.substr(0, 5)),
                         Emission::HangUp()}));
}

TEST(Misbehaviour, AnnounceGivesTheHeadersSizeAndBoundsWhatIsSent) {
  struct Case {
    std::int32_t announce;
    // A size from zero up limits what is sent: 1500 gives 1000 and then 500, and 0 gives one empty
    // chunk. A negative size sets no limit, so all 2500 bytes come; the smallest 32-bit number is
    // included because its negation does not fit in 32 bits.
    std::vector<std::size_t> chunks;  // lengths sent before the OK
  } cases[] = {
      {1000, {1000}},
      {1500, {1000, 500}},
      {4000, {1000, 1000, 500}},  // more than there is: the data run out
      {0, {0}},
      {-5, {1000, 1000, 500}},
      {std::numeric_limits<std::int32_t>::min(), {1000, 1000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announce);
    PhoneConfig config;
    config.screen = Pattern(2500);
    config.announce = c.announce;
    PhoneModel phone(std::move(config));
    Say(phone, "AT+SOS");
    // The header repeats the announced number as it is, minus sign included, whatever the file
    // really holds.
    EXPECT_EQ(Say(phone, kRead), std::string(kEcho) + "+FSFR: \"screenshot.raw\",0,0,0," +
                                     std::to_string(c.announce) + "\r\n");
    std::size_t offset = 0;
    for (const std::size_t length : c.chunks) {
      EXPECT_EQ(Say(phone, "##>"), ChunkBytes(Text(Pattern(2500), offset, length)));
      offset += length;
    }
    // However little was announced, the transfer still ends with an OK of its own, on a prompt
    // after the last chunk.
    EXPECT_EQ(Say(phone, "##>"), "OK\r\n");
  }
}

TEST(Misbehaviour, HeaderNameNamesAnotherFile) {
  Phone phone([](PhoneConfig& c) { c.headerName = "other.raw"; });
  EXPECT_EQ(Say(phone.model, kRead), std::string(kEcho) + "+FSFR: \"other.raw\",0,0,0,2500\r\n");
  // Only the name in the header changes; the data are still those of the file asked for.
  EXPECT_EQ(Say(phone.model, "##>"), phone.Chunk(0, 1000));
}

}  // namespace
}  // namespace zorvik::vphone
