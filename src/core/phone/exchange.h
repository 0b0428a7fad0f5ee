// One AT exchange: a command line goes out and its reply is read to the end
// that the command's rule gives (phone/reply_parser.h), each read within its
// own limit and the exchange's budget (link/serial_link.h). Every command of
// the dialogue and the port probe go through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/serial_link.h"
#include "phone/outcome.h"
#include "phone/reply_parser.h"

namespace zorvik {

struct ReplyLimits {
  std::uint32_t echoMs;       // the wait for the echo, counted from the command
  std::size_t echoLine;       // the longest line read until it
  std::uint32_t lineMs;       // each line's own wait once it has come
  std::size_t line;           // the longest line read then
  std::uint32_t totalMs = 0;  // the whole reply, counted from the command; 0: no such bound
};

// Sends `command` and reads its reply by `rule`.
Reply Exchange(SerialLink& link, std::string_view command, const CommandRule& rule,
               const ReplyLimits& limits);

// Reads on in a reply that `parser` has begun, for a command sent at
// `sentMs` on the link's clock.
Reply ReadReply(SerialLink& link, ReplyParser& parser, const ReplyLimits& limits,
                std::uint64_t sentMs);

// What a reply to the command of `step` came to. A reply line is the
// caller's to judge: it counts as done here.
Outcome OutcomeOf(Step step, const Reply& reply);

// `outcome`, marked with whether any byte at all came back on `link`.
Outcome Heard(const SerialLink& link, Outcome outcome);

}  // namespace zorvik
