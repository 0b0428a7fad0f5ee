#include "phone/exchange.h"

#include <optional>
#include <utility>

namespace zorvik {
namespace {

// What is left of `limitMs` since `startMs`; nothing once it has passed.
std::uint32_t Left(std::uint64_t nowMs, std::uint64_t startMs, std::uint32_t limitMs) {
  const std::uint64_t elapsed = nowMs - startMs;
  return elapsed >= limitMs ? 0 : static_cast<std::uint32_t>(limitMs - elapsed);
}

}  // namespace

Reply Exchange(SerialLink& link, std::string_view command, const CommandRule& rule,
               const ReplyLimits& limits) {
  // The limits count from before the write, which a stuck device may hold up.
  const std::uint64_t sent = link.NowMs();
  link.SendLine(command);
  ReplyParser parser(rule);
  return ReadReply(link, parser, limits, sent);
}

Reply ReadReply(SerialLink& link, ReplyParser& parser, const ReplyLimits& limits,
                std::uint64_t sentMs) {
  for (;;) {
    if (link.StopRequested()) return parser.Stopped();
    const std::uint64_t now = link.NowMs();
    // Lines before the echo share one wait: however many come, they can't
    // put the answer off.
    std::uint32_t limit = limits.lineMs;
    std::size_t maxLen = limits.line;
    if (!parser.Echoed()) {
      limit = Left(now, sentMs, limits.echoMs);
      maxLen = limits.echoLine;
      if (limit == 0) return parser.NoLine(limits.echoMs);
    }
    std::uint32_t ranOut = parser.Echoed() ? limits.lineMs : limits.echoMs;
    if (limits.totalMs != 0) {
      const std::uint32_t total = Left(now, sentMs, limits.totalMs);
      if (total == 0) return parser.NoLine(limits.totalMs);
      if (total < limit) {
        limit = total;
        ranOut = limits.totalMs;
      }
    }
    const LineRead read = link.ReadLine(maxLen, limit);
    if (read.status == ReadStatus::kStopped) return parser.Stopped();
    if (!read.ok()) return parser.NoLine(ranOut);
    if (std::optional<Reply> reply = parser.Feed(read.text)) return std::move(*reply);
  }
}

Outcome Heard(const SerialLink& link, Outcome outcome) {
  outcome.heardAnything = link.BytesReceived() > 0;
  return outcome;
}

Outcome OutcomeOf(Step step, const Reply& reply) {
  Outcome outcome = Outcome::Of(Cause::kDone, step);
  switch (reply.kind) {
    case ReplyKind::kOk:
    case ReplyKind::kReplyLine:
      break;
    case ReplyKind::kError:
      outcome.cause = Cause::kRefused;
      outcome.code = reply.code;
      break;
    case ReplyKind::kNoEcho:
      outcome.cause = Cause::kNoEcho;
      break;
    case ReplyKind::kWrongEcho:
      outcome.cause = Cause::kWrongEcho;
      break;
    case ReplyKind::kNoLine:
      // A refusal that was passed over is why the "OK" never came.
      outcome.cause = !reply.echoed ? Cause::kNoAnswer
                      : reply.code  ? Cause::kRefused
                                    : Cause::kNoOk;
      outcome.code = reply.code;
      outcome.limitMs = reply.limitMs;
      break;
    case ReplyKind::kStopped:
      outcome.cause = Cause::kStopped;
      break;
  }
  return outcome;
}

}  // namespace zorvik
