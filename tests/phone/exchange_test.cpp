// One exchange on a scripted port: the echo's wait shared by every line
// before it, each later line's own limit, a bound on the whole reply, and a
// stop that ends the wait.
#include "phone/exchange.h"

#include <gtest/gtest.h>

#include <atomic>

#include "phone/wire.h"
#include "phone_script.h"
#include "scripted_backend.h"

namespace zorvik {
namespace {

using testing::Line;
using testing::OpenScriptedPort;
using testing::ScriptedBackend;

const CommandRule kRule{
    kChangeDirCommand, kChangeDirCommand, BeforeEcho::kNoEcho, ErrorLine::kKept, {}};
constexpr ReplyLimits kLimits{1000, 512, 1000, 512};

struct Rig {
  ScriptedBackend backend;
  Port port = OpenScriptedPort(backend);
  std::atomic<bool> stop{false};
  SerialLink link{port, &stop};
};

// Unasked lines that keep coming can't put the echo off: its second counts
// from the command. Once it has come, each line has a second of its own.
TEST(ExchangeTest, LinesBeforeTheEchoShareItsWaitAndLaterOnesHaveTheirOwn) {
  {
    Rig rig;
    for (std::uint64_t t = 400; t < 3000; t += 400) rig.backend.Feed(Line("RING"), t);
    const Reply reply = Exchange(rig.link, "AT+FSCD=\"/\"", kRule, kLimits);
    EXPECT_EQ(reply.kind, ReplyKind::kNoLine);
    EXPECT_FALSE(reply.echoed);
    EXPECT_EQ(reply.limitMs, 1000u);
    EXPECT_EQ(rig.backend.now, 1000u);
  }
  {
    Rig rig;
    rig.backend.Feed(Line("AT+FSCD"), 900);
    for (std::uint64_t t = 1800; t < 5000; t += 900) rig.backend.Feed(Line("+FSCD: busy"), t);
    rig.backend.Feed(Line("OK"), 5000);
    const Reply reply = Exchange(rig.link, "AT+FSCD=\"/\"", kRule, kLimits);
    EXPECT_EQ(reply.kind, ReplyKind::kOk);
    EXPECT_EQ(rig.backend.now, 5000u);
  }
}

// The probe's one second covers the whole reply, whatever comes.
TEST(ExchangeTest, TheWholeReplyWithinItsTotal) {
  Rig rig;
  for (std::uint64_t t = 100; t < 3000; t += 100) rig.backend.Feed(Line("RING"), t);
  const CommandRule probe{{}, {}, BeforeEcho::kNoEcho, ErrorLine::kPassedOver, {}};
  const Reply reply = Exchange(rig.link, "AT", probe, {1000, 64, 1000, 64, 1000});
  EXPECT_EQ(reply.kind, ReplyKind::kNoLine);
  EXPECT_EQ(reply.limitMs, 1000u);
  EXPECT_EQ(rig.backend.now, 1000u);
}

TEST(ExchangeTest, AStopEndsTheWaitAndSaysSo) {
  Rig rig;
  rig.backend.Feed(Line("AT+FSCD"), 10);
  rig.backend.onRead = [&rig](std::uint64_t now) {
    if (now >= 400) rig.stop = true;
  };
  const Reply reply = Exchange(rig.link, "AT+FSCD=\"/\"", kRule, kLimits);
  EXPECT_EQ(reply.kind, ReplyKind::kStopped);
  EXPECT_TRUE(reply.echoed);
  EXPECT_LE(rig.backend.now, 400 + kStopSliceMs);
}

TEST(ExchangeTest, OutcomesOfTheReplies) {
  const struct {
    Reply reply;
    Cause cause;
  } cases[] = {
      {{ReplyKind::kOk, true, {}, {}, 0}, Cause::kDone},
      {{ReplyKind::kError, true, 4, {}, 0}, Cause::kRefused},
      {{ReplyKind::kNoEcho, false, {}, "OK", 0}, Cause::kNoEcho},
      {{ReplyKind::kWrongEcho, false, {}, "AT+FSFE", 0}, Cause::kWrongEcho},
      {{ReplyKind::kNoLine, false, {}, {}, 1000}, Cause::kNoAnswer},
      {{ReplyKind::kNoLine, true, {}, {}, 1000}, Cause::kNoOk},
      {{ReplyKind::kNoLine, true, 2001, {}, 1000}, Cause::kRefused},
      {{ReplyKind::kStopped, true, {}, {}, 0}, Cause::kStopped},
  };
  for (const auto& c : cases) {
    const Outcome outcome = OutcomeOf(Step::kChangeDir, c.reply);
    EXPECT_EQ(outcome.cause, c.cause) << static_cast<int>(c.reply.kind);
    EXPECT_EQ(outcome.step, Step::kChangeDir);
    EXPECT_EQ(outcome.code, c.cause == Cause::kRefused ? c.reply.code : std::nullopt);
  }
}

}  // namespace
}  // namespace zorvik
