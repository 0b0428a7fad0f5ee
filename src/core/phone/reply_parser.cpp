/*
 * Turns the lines after a command into one Reply. Feed first waits for the echo, then for a final
 * result or reply line, and returns nothing while the answer is open. Ending stamps each reply
 * with the state so far, the echo flag and any kept error code.
 */
#include "phone/reply_parser.h"

#include "phone/reply.h"

namespace zorvik {

Reply ReplyParser::Ending(ReplyKind kind, std::string_view line) const {
  Reply reply;
  reply.kind = kind;
  reply.echoed = echoed_;
  reply.code = keptCode_;
  reply.line = std::string(line);
  return reply;
}

std::optional<Reply> ReplyParser::Feed(std::string_view line) {
  // Every line starts with an empty prefix, so a rule without one must be ruled out first.
  const bool replyLine = !rule_.replyPrefix.empty() && StartsWith(line, rule_.replyPrefix);
  if (!echoed_) {
    if (StartsWith(line, rule_.echo)) {
      echoed_ = true;
      return std::nullopt;
    }
    if (rule_.beforeEcho == BeforeEcho::kStale) return std::nullopt;
    // The true echo was taken above, so a match on the word here is a wrong echo.
    if (!rule_.word.empty() && StartsWith(line, rule_.word)) {
      return Ending(ReplyKind::kWrongEcho, line);
    }
    if (IsOkLine(line) || IsCmeErrorLine(line) || replyLine) {
      return Ending(ReplyKind::kNoEcho, line);
    }
    return std::nullopt;
  }
  if (IsOkLine(line)) return Ending(ReplyKind::kOk);
  if (IsCmeErrorLine(line)) {
    switch (rule_.errorLine) {
      case ErrorLine::kEnds: {
        Reply reply = Ending(ReplyKind::kError);
        reply.code = CmeErrorCode(line);
        return reply;
      }
      case ErrorLine::kKept:
        // A later error line overwrites the code, so the last one is reported.
        keptCode_ = CmeErrorCode(line);
        return std::nullopt;
      case ErrorLine::kPassedOver:
        return std::nullopt;
    }
  }
  if (replyLine) return Ending(ReplyKind::kReplyLine, line);
  return std::nullopt;
}

Reply ReplyParser::NoLine(std::uint32_t limitMs) const {
  Reply reply = Ending(ReplyKind::kNoLine);
  reply.limitMs = limitMs;
  return reply;
}

Reply ReplyParser::Stopped() const { return Ending(ReplyKind::kStopped); }

}  // namespace zorvik
