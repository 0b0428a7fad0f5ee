// The rules that find a command's answer among messy lines, fed one line at
// a time: unsolicited lines, noise, cut lines, late results, no echo.
#include "phone/reply_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "phone/wire.h"

namespace zorvik {
namespace {

const std::string kDelete = FormatDeleteFile("screenshot.raw");
const std::string kRead = FormatReadFile("screenshot.raw");

const CommandRule kDeleteRule{
    kDeleteFileCommand, kDelete, BeforeEcho::kNoEcho, ErrorLine::kEnds, {}};
const CommandRule kChDirRule{
    kChangeDirCommand, kChangeDirCommand, BeforeEcho::kNoEcho, ErrorLine::kKept, {}};
const CommandRule kReadRule{kReadFileCommand, kRead, BeforeEcho::kNoEcho, ErrorLine::kEnds,
                            kFileHeaderPrefix};
const CommandRule kSaveRule{
    kSaveScreenCommand, kSaveScreenCommand, BeforeEcho::kStale, ErrorLine::kPassedOver, {}};
const CommandRule kProbeRule{{}, {}, BeforeEcho::kNoEcho, ErrorLine::kPassedOver, {}};

const std::string kNoise(5000, 'Z');

struct Row {
  const char* name;
  const CommandRule* rule;
  std::vector<std::string> lines;
  // What the lines come to; kNoLine: the reply goes on, and the wait for
  // the next line runs out.
  ReplyKind kind;
  bool echoed = true;
  std::optional<std::int32_t> code = std::nullopt;
  std::string line = {};  // a reply line, or the line that came in place of the echo
};

const Row kRows[] = {
    {"echo, OK", &kDeleteRule, {kDelete, "OK"}, ReplyKind::kOk},
    {"RING before the echo", &kDeleteRule, {"RING", kDelete, "OK"}, ReplyKind::kOk},
    {"a message notice before the echo, then a refusal",
     &kDeleteRule,
     {"+CMTI: \"SM\",3", kDelete, "+CME ERROR: 11"},
     ReplyKind::kError,
     true,
     11},
    {"noise and an empty text before the echo",
     &kDeleteRule,
     {kNoise, "", kDelete, "OK"},
     ReplyKind::kOk},
    {"an echo with more behind it", &kDeleteRule, {kDelete + " ", "OK"}, ReplyKind::kOk},
    {"lines between the echo and a late OK",
     &kDeleteRule,
     {kDelete, "+FSFE: 1", "x", "OK"},
     ReplyKind::kOk},
    {"OK before any echo", &kDeleteRule, {"OK"}, ReplyKind::kNoEcho, false, {}, "OK"},
    {"a refusal before any echo",
     &kDeleteRule,
     {"RING", "+CME ERROR: 4"},
     ReplyKind::kNoEcho,
     false,
     {},
     "+CME ERROR: 4"},
    {"an echo of another name",
     &kDeleteRule,
     {"AT+FSFE=-1,\"other.raw\""},
     ReplyKind::kWrongEcho,
     false,
     {},
     "AT+FSFE=-1,\"other.raw\""},
    {"an echo cut short",
     &kDeleteRule,
     {"AT+FSFE=-1,\"scr"},
     ReplyKind::kWrongEcho,
     false,
     {},
     "AT+FSFE=-1,\"scr"},
    {"\"OK \" and \"ok\" are no result",
     &kDeleteRule,
     {kDelete, "OK ", "ok", " OK"},
     ReplyKind::kNoLine},
    {"only unsolicited lines", &kDeleteRule, {"RING", kNoise}, ReplyKind::kNoLine, false},
    // The directory change passes a refusal over but keeps it.
    {"a refusal kept while the OK is awaited",
     &kChDirRule,
     {"AT+FSCD=\"/x\"", "+CME ERROR: 2001"},
     ReplyKind::kNoLine,
     true,
     2001},
    {"a refusal, then OK after all",
     &kChDirRule,
     {"AT+FSCD", "+CME ERROR: 5", "OK"},
     ReplyKind::kOk,
     true,
     5},
    {"any directory in the echo",
     &kChDirRule,
     {"RING", "AT+FSCD=\"/Other\"", "OK"},
     ReplyKind::kOk},
    // The file read hands its header back.
    {"the file header",
     &kReadRule,
     {kRead, "hello", "+FSFR: \"a\",0,0,0,1"},
     ReplyKind::kReplyLine,
     true,
     {},
     "+FSFR: \"a\",0,0,0,1"},
    {"the file header in place of the echo",
     &kReadRule,
     {"+FSFR: \"a\",0,0,0,1"},
     ReplyKind::kNoEcho,
     false,
     {},
     "+FSFR: \"a\",0,0,0,1"},
    // The set-up passes over every line before its echo: an ended run's answers.
    {"an ended run's answers before the echo",
     &kSaveRule,
     {"OK", "+CME ERROR: 3", "ATZ", "AT+SOS", "+CME ERROR: 3", "OK"},
     ReplyKind::kOk},
    {"only an ended run's answers", &kSaveRule, {"OK", "ATZ"}, ReplyKind::kNoLine, false},
    // The probe awaits no echo.
    {"the probe: OK alone", &kProbeRule, {"OK"}, ReplyKind::kOk},
    {"the probe: noise and an error first", &kProbeRule, {"RING", "ERROR", "OK"}, ReplyKind::kOk},
    {"the probe: an error is no answer", &kProbeRule, {"AT", "ERROR"}, ReplyKind::kNoLine},
};

TEST(ReplyParser, FindsTheAnswerAmongMessyLines) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ReplyParser parser(*row.rule);
    std::optional<Reply> reply;
    std::size_t fed = 0;
    for (const std::string& line : row.lines) {
      ++fed;
      reply = parser.Feed(line);
      if (reply) break;
    }
    EXPECT_EQ(fed, row.lines.size()) << "the reply ended before its last line";
    if (!reply) reply = parser.NoLine(1000);
    EXPECT_EQ(reply->kind, row.kind);
    EXPECT_EQ(reply->echoed, row.echoed);
    EXPECT_EQ(reply->code, row.code);
    EXPECT_EQ(reply->line, row.line);
    if (row.kind == ReplyKind::kNoLine) {
      EXPECT_EQ(reply->limitMs, 1000u);
    }
  }
}

}  // namespace
}  // namespace zorvik
