// The virtual phone's command line.
#include "vphone/vphone_options.h"

#include <gtest/gtest.h>

namespace zorvik::vphone {
namespace {

// Splits at spaces only. When no further space is found, the end is clamped to the text's length,
// so the last word is taken and the loop ends. Runs of spaces give no empty words, which is why
// the option strings below can be joined freely.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// For arguments that must be accepted. A failure is recorded with the parser's message, and the
// test goes on with default options instead of reading an empty optional.
VphoneOptions Parse(std::vector<std::string> args) {
  OptionsResult result = ParseVphoneOptions(args);
  EXPECT_TRUE(result.options) << result.error;
  return result.options.value_or(VphoneOptions{});
}

TEST(VphoneOptions, DefaultsToAPlainPhone) {
  const VphoneOptions o = Parse({});
  EXPECT_FALSE(o.rawFile);
  EXPECT_EQ(o.phone.screenDir, "/");
  EXPECT_EQ(o.phone.chunk, 1000u);
  // OutputPacer takes a rate of 0 as no pacing, so by default the output is not slowed down.
  EXPECT_EQ(o.baud, 0u);
  EXPECT_TRUE(o.linkPath.empty());
  EXPECT_FALSE(o.phone.silent || o.phone.noEcho || o.phone.noFile || o.phone.negativeCrc);
  EXPECT_TRUE(o.phone.badCrc.empty() && o.phone.cme.empty());
  // These are unset, which is not the same as zero: the next test sets a stall after 0 chunks, and
  // that has to count as a setting.
  EXPECT_FALSE(o.phone.pullAt || o.phone.announce || o.phone.headerName || o.phone.stallAfter);
}

TEST(VphoneOptions, SetsWhatEachOptionSays) {
  // Values come both as a separate word and behind an equals sign, and both forms must work.
  // Options that are repeated, such as --mkdir or --bad-crc, add to what is there and do not
  // replace it.
  const VphoneOptions o = Parse(
      Words("--raw a.raw --screen-dir=/Pictures --mkdir /x --mkdir=/y --chunk 1022 --baud 115200 "
            "--link /tmp/phone --log l.txt --silent --no-echo --no-echo-for sos --no-file "
            "--bad-crc 2 --bad-crc=5 --negative-crc --stall-after 0 --ok-after-stall 6000 "
            "--cme fscd=5 --cme=fsfe=-4 --pull-at body --announce -7 --header-name other.raw "
            "--echo-only fsfe --hang-at fsif --hang-at=fscd --header-unquoted --flood-at fsfr "
            "--late sos=800 --late=fsfe=0 --unsolicited-at fscd --unsolicited-at fsfr,cmti "
            "--unsolicited-at=chunk,noise --empty-chunks --header-size text"));
  EXPECT_EQ(o.rawFile, "a.raw");
  EXPECT_EQ(o.phone.screenDir, "/Pictures");
  EXPECT_EQ(o.phone.directories, (std::vector<std::string>{"/x", "/y"}));
  EXPECT_EQ(o.phone.chunk, 1022u);
  EXPECT_EQ(o.baud, 115200u);
  EXPECT_EQ(o.linkPath, "/tmp/phone");
  EXPECT_EQ(o.logPath, "l.txt");
  EXPECT_TRUE(o.phone.silent && o.phone.noEcho && o.phone.noFile && o.phone.negativeCrc);
  EXPECT_EQ(o.phone.noEchoFor, std::set{PhoneCommand::kSaveScreen});
  EXPECT_EQ(o.phone.badCrc, (std::set<std::uint32_t>{2, 5}));
  EXPECT_EQ(o.phone.stallAfter, 0u);
  EXPECT_EQ(o.phone.okAfterStallMs, 6000u);
  // In --cme=fsfe=-4 the first equals sign ends the option's name and the second ends the command,
  // leaving the code -4. Codes may be negative.
  EXPECT_EQ(o.phone.cme, (std::map<PhoneCommand, std::int32_t>{{PhoneCommand::kChangeDir, 5},
                                                               {PhoneCommand::kDeleteFile, -4}}));
  EXPECT_EQ(o.phone.pullAt, PullPoint::kBody);
  // A separate word that begins with a dash is still taken as the value when the option wants one.
  EXPECT_EQ(o.phone.announce, -7);
  EXPECT_EQ(o.phone.headerName, "other.raw");
  EXPECT_EQ(o.phone.echoOnlyFor, std::set{PhoneCommand::kDeleteFile});
  EXPECT_EQ(o.phone.hangAt, (std::set{PhoneCommand::kPimsMode, PhoneCommand::kChangeDir}));
  EXPECT_TRUE(o.phone.headerUnquoted);
  EXPECT_EQ(o.phone.floodAt, std::set{PhoneCommand::kReadFile});
  // A delay of 0 is kept as an entry of its own and not dropped as if it had not been given.
  EXPECT_EQ(o.phone.lateBy, (std::map<PhoneCommand, std::uint32_t>{
                                {PhoneCommand::kSaveScreen, 800}, {PhoneCommand::kDeleteFile, 0}}));
  // Without a kind, as in "fscd" alone, the message is a ring. The word "chunk" is not one of the
  // commands in this map, so its setting goes into a separate field, checked next.
  EXPECT_EQ(o.phone.unsolicitedAt, (std::map<PhoneCommand, Unsolicited>{
                                       {PhoneCommand::kChangeDir, Unsolicited::kRing},
                                       {PhoneCommand::kReadFile, Unsolicited::kMessage}}));
  EXPECT_EQ(o.phone.unsolicitedAtChunk, Unsolicited::kNoise);
  EXPECT_TRUE(o.phone.emptyChunks);
  EXPECT_EQ(o.phone.headerSize, HeaderSize::kText);
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(VphonePlan, OneCaptureALineAndOnlyMisbehaviours) {
  // Four lines make three entries, because the blank one is skipped. Leading spaces, a tab between
  // options and the CR of a CR LF line end do no harm.
  const PlanResult plan = ParsePlan("--bad-crc 3\n\n  --flood-at fscd\t--chunk 97\r\n");
  ASSERT_EQ(plan.error, "");
  ASSERT_EQ(plan.plan.size(), 3u);
  EXPECT_EQ(plan.plan[0].badCrc, std::set<std::uint32_t>{3});
  // Each line starts from the defaults: the bad CRC of the first capture must not carry over into
  // the second.
  EXPECT_TRUE(plan.plan[1].badCrc.empty());
  EXPECT_EQ(plan.plan[2].floodAt, std::set{PhoneCommand::kChangeDir});
  EXPECT_EQ(plan.plan[2].chunk, 97u);
  // Lines are counted from 1, and one bad line fails the plan even though the line before it is
  // good.
  EXPECT_EQ(ParsePlan("--silent\n--bogus\n").error, "plan line 2: unknown option '--bogus'");
  // The option is valid on the command line but does not describe a misbehaviour, so a plan
  // refuses it with a message of its own.
  EXPECT_EQ(ParsePlan("--log x\n").error, "plan line 1: only misbehaviours belong here");
  EXPECT_EQ(ParsePlan("").error, "the plan has no line");
}

// The cases sit on the edges of what is accepted: 0 and 1023 lie just outside the chunk range, and
// 2147483648 is one more than a signed 32-bit number can hold. A number with anything behind it,
// like 10x, is refused whole. A delay may not be negative, unlike an error code. The option
// --ok-after-stall is refused for lacking its partner, not for its value.
TEST(VphoneOptions, NamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string_view error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"bogus"}, "unknown option 'bogus'"},
      {{"--chunk"}, "--chunk wants N"},
      {{"--chunk", "0"}, "--chunk wants a number from 1 to 1022"},
      {{"--chunk", "1023"}, "--chunk wants a number from 1 to 1022"},
      {{"--chunk", "10x"}, "--chunk wants a number from 1 to 1022"},
      {{"--baud", "-1"}, "--baud wants a number of bits a second"},
      {{"--bad-crc", "0"}, "--bad-crc wants a chunk number from 1"},
      {{"--silent=yes"}, "--silent takes no value"},
      {{"--cme", "fscd"},
       "--cme wants CMD=CODE with CMD one of atz, sos, fsif, fscd, fsfr, "
       "fsfe, not 'fscd'"},
      {{"--cme", "cd=5"},
       "--cme wants CMD=CODE with CMD one of atz, sos, fsif, fscd, fsfr, "
       "fsfe, not 'cd=5'"},
      {{"--late", "sos"},
       "--late wants CMD=MS with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, not 'sos'"},
      {{"--late", "sos=-1"},
       "--late wants CMD=MS with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, not 'sos=-1'"},
      {{"--flood-at", "all"},
       "--flood-at wants one of atz, sos, fsif, fscd, fsfr, fsfe, not 'all'"},
      {{"--no-echo-for", "all"},
       "--no-echo-for wants one of atz, sos, fsif, fscd, fsfr, fsfe, not 'all'"},
      {{"--hang-at", "fsxx"},
       "--hang-at wants one of atz, sos, fsif, fscd, fsfr, fsfe, not 'fsxx'"},
      {{"--pull-at", "middle"}, "--pull-at wants echo, header, body or final, not 'middle'"},
      {{"--announce", "2147483648"}, "--announce wants a 32-bit number"},
      {{"--ok-after-stall", "5"}, "--ok-after-stall needs --stall-after"},
      {{"--unsolicited-at", "fsxx"},
       "--unsolicited-at wants CMD[,KIND] with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, chunk "
       "and KIND one of ring, cmti, noise, not 'fsxx'"},
      {{"--unsolicited-at", "chunk,sms"},
       "--unsolicited-at wants CMD[,KIND] with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, chunk "
       "and KIND one of ring, cmti, noise, not 'chunk,sms'"},
      {{"--header-size", "big"}, "--header-size wants number, none or text, not 'big'"},
  };
  for (const Case& c : cases) {
    const OptionsResult result = ParseVphoneOptions(c.args);
    // A failed parse gives no options at all, so a caller cannot go on with half of them. The
    // message is compared in full because it is what the user gets to read.
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.error, c.error);
  }
}

}  // namespace
}  // namespace zorvik::vphone
