// The reply rules on real-looking phone lines.
#include "phone/reply.h"

#include <gtest/gtest.h>

#include "phone/at_name.h"

namespace zorvik {
namespace {

// These tests pin how reply lines from the phone are read, and which names may go into a command.
// The decimal rule comes first, since the CME code, the file size and the chunk length are all
// expected to read numbers by it. A number that isn't there comes out as 0, so the digit check and
// the header errors are tested separately to tell a real 0 from none. Each table row is an
// independent input, with no state kept between calls.
TEST(ParseDecimal, FollowsTheOneRuleForEveryNumber) {
  struct Case {
    std::string_view text;
    // Signed 32 bits wide, so large input keeps only its low 32 bits: 99999999999 less 23 times
    // 2^32 leaves 1215752191.
    std::int32_t value;
  } cases[] = {
      {"154880", 154880},
      {"  \t42,rest", 42},
      {"+17", 17},
      {"-3", -3},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {" - 5", 0},
      {"12x34", 12},
      // Wraps modulo 2^32: the unsigned and the signed spelling of a CRC agree.
      {"4294967295", -1},
      {"-1", -1},
      {"4294967296", 0},
      {"2147483648", INT32_MIN},
      {"99999999999", static_cast<std::int32_t>(99999999999ULL & 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

TEST(ReplyLines, OkIsTheWholeLineOnly) {
  EXPECT_TRUE(IsOkLine("OK"));
  // The CR row shows that the line end must be gone before this check; nothing is trimmed or
  // folded to one case.
  for (std::string_view not_ok : {"OK ", " OK", "ok", "OKAY", "OK\r", "", "O"}) {
    EXPECT_FALSE(IsOkLine(not_ok)) << not_ok;
  }
}

TEST(ReplyLines, CmeErrorCodes) {
  struct Case {
    std::string_view line;
    bool isError;
    // Rows that are no error hold a filler 0 here, which is not compared. A bare "+CME ERROR:" is
    // an error and really does give 0.
    std::int32_t code;
  } cases[] = {
      {"+CME ERROR: 11", true, 11},  {"+CME ERROR:", true, 0},
      {"+CME ERROR:-3", true, -3},   {"+CME ERROR: 2000 trailing", true, 2000},
      {"+CME ERROR", false, 0},      {"+cme error: 11", false, 0},
      {" +CME ERROR: 11", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCmeErrorLine(c.line), c.isError) << c.line;
    if (c.isError) {
      EXPECT_EQ(CmeErrorCode(c.line), c.code) << c.line;
    }
  }
}

// With fewer than four commas after the closing quote, the size starts behind the last one there
// is; with none, right behind the quote.
TEST(FileHeader, SizeStandsBehindTheFourthCommaAfterTheName) {
  struct Case {
    std::string_view line;
    std::string_view name;
    std::int32_t size;
  } cases[] = {
      {R"(+FSFR: "screenshot.raw",1,2,3,154880)", "screenshot.raw", 154880},
      {R"(+FSFR: "a,b",1,2,3,100)", "a,b", 100},       // commas inside the name
      {R"(+FSFR: "x",77)", "x", 77},                   // one comma: behind it
      {R"(+FSFR: "x",1,2,3,4,5,6)", "x", 4},           // more: the fourth
      {R"(+FSFR: "x"55)", "x", 55},                    // none: right behind the quote
      {R"(+FSFR: "",0,0,0,9)", "", 9},                 // empty name
      {R"(+FSFR: junk "x" ,a,b,c, -2)", "x", -2},      // text before the quote
      {"+FSFR: \"\xD1\x84\",0,0,0,1", "\xD1\x84", 1},  // UTF-8 stays as it came
  };
  for (const Case& c : cases) {
    const FileHeaderResult r = ParseFileHeader(c.line);
    // Stops the test on a refused header, because the next lines dereference it.
    ASSERT_TRUE(r.header) << c.line;
    EXPECT_EQ(r.header->name, c.name) << c.line;
    EXPECT_EQ(r.header->size, c.size) << c.line;
  }
}

TEST(FileHeader, BrokenHeadersAreRefused) {
  EXPECT_EQ(ParseFileHeader("+FSFR: no quotes,1,2,3,4").error, FileHeaderError::kMissingQuote);
  EXPECT_EQ(ParseFileHeader(R"(+FSFR: "unterminated,1,2,3,4)").error,
            FileHeaderError::kMissingQuote);
  // The quote search starts at the eighth character: the prefix can't supply one.
  EXPECT_FALSE(ParseFileHeader("+FSFR: ").header);

  // A size the decimal rule would read as 0 is no size at all.
  for (std::string_view noSize :
       {R"(+FSFR: "x")", R"(+FSFR: "x",0,0,0,)", R"(+FSFR: "x",0,0,0,big)",
        R"(+FSFR: "x",0,0,0, -)", R"(+FSFR: "x",1,2,3,+ 5)"}) {
    EXPECT_EQ(ParseFileHeader(noSize).error, FileHeaderError::kNoSize) << noSize;
  }

  // The limit is inclusive: a name of exactly kMaxReplyName bytes is accepted and one byte more is
  // refused.
  const std::string longest = "+FSFR: \"" + std::string(kMaxReplyName, 'n') + "\",0,0,0,1";
  EXPECT_TRUE(ParseFileHeader(longest).header);
  const std::string tooLong = "+FSFR: \"" + std::string(kMaxReplyName + 1, 'n') + "\",0,0,0,1";
  const FileHeaderResult r = ParseFileHeader(tooLong);
  EXPECT_FALSE(r.header);
  EXPECT_EQ(r.error, FileHeaderError::kNameTooLong);
}

// Optional blanks, at most one sign, then a digit at once. "+ 1" and "--1" therefore hold no
// number.
TEST(ReplyLines, ANumberHasADigitWhereTheDecimalRuleLooks) {
  for (std::string_view number : {"0", " 12", "\t-3", "+7x", "154880,"}) {
    EXPECT_TRUE(HasDecimalDigits(number)) << number;
  }
  for (std::string_view none : {"", " ", "-", "+ 1", "x1", "--1"}) {
    EXPECT_FALSE(HasDecimalDigits(none)) << none;
  }
}

TEST(ChunkHeader, LengthBeginsAtTheEighthCharacter) {
  EXPECT_EQ(ParseChunkLength("+FSFRD:1000"), 1000);
  EXPECT_EQ(ParseChunkLength("xxxxxxx 12"), 12);
  // Seven characters are skipped whatever they are, so "1234567890" leaves "890".
  EXPECT_EQ(ParseChunkLength("1234567890"), 890);
  EXPECT_EQ(ParseChunkLength("short"), 0);
  // A negative length is passed through, so range checks are left to the caller.
  EXPECT_EQ(ParseChunkLength("+FSFRD:-5"), -5);
}

TEST(AtNames, QuotesAndControlCharactersWouldChangeTheCommandLine) {
  for (std::string_view safe : {"/", "screenshot.raw", "/a b/c", "\xD0\xBF\xD0\xB0\xD0\xBF"}) {
    EXPECT_TRUE(IsSafeAtName(safe)) << safe;
  }
  // The list type is spelled out because literals and a string_view are mixed. The NUL row needs
  // its explicit length of 5, or it would end at the NUL.
  for (std::string_view unsafe :
       std::initializer_list<std::string_view>{"a\"b", "/x\r\nAT+FSFE=-1,\"y\"", "tab\there",
                                               std::string_view("nul\0x", 5), "\x7F", "\n"}) {
    EXPECT_FALSE(IsSafeAtName(unsafe)) << unsafe;
  }
  // The message spells control bytes as visible hex text, so the CR and LF don't break the message
  // itself.
  const std::string message = UnsafeNameMessage("a\r\nb");
  EXPECT_NE(message.find("a\\x0D\\x0Ab"), std::string::npos) << message;
}

}  // namespace
}  // namespace zorvik
