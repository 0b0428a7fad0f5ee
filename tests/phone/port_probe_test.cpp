// The probe for a phone over a scripted port: what counts as an answer, how
// long it waits, and that the port is given back on every path.
#include "phone/port_probe.h"

#include <gtest/gtest.h>

#include "phone_script.h"
#include "scripted_backend.h"

namespace zorvik {
namespace {

using testing::Line;
using testing::ScriptedBackend;

TEST(PortProbe, AnOkInTimeIsAPhone) {
  struct Row {
    const char* what;
    std::string reply;
    // Counted from the probe's write, not from the start of the clock.
    std::uint64_t atMs;
    bool answered;
  };
  const Row rows[] = {
      {"echo, then OK", Line("AT") + Line("OK"), 5, true},
      {"OK without an echo", Line("OK"), 5, true},
      {"noise and a modem's error first", Line("RING") + Line("ERROR") + Line("OK"), 5, true},
      {"OK at the last moment", Line("AT") + Line("OK"), 999, true},
      {"OK too late", Line("AT") + Line("OK"), 1000, false},
      {"only an echo", Line("AT"), 5, false},
      {"an error", Line("AT") + Line("ERROR"), 5, false},
      {"OK inside a line", Line("NOT OK") + Line("OK?"), 5, false},
      {"a flood with no line end", std::string(5000, 'x'), 5, false},
      {"silence", "", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScriptedBackend port;
    // A clock that doesn't start at 0 tells time waited from time of day: the OK sent after 999 ms
    // comes at 1099 and must still count.
    port.now = 100;
    port.onWrite = [&](std::string_view) {
      // Fed from the write itself, so a reply can't be there before the command; the silence row
      // feeds nothing.
      if (!row.reply.empty()) port.Feed(row.reply, port.now + row.atMs);
    };
    const Outcome result = ProbeForPhone(port, "/dev/ttyFAKE", "57600");
    EXPECT_EQ(result.ok(), row.answered);
    EXPECT_EQ(result.step, Step::kProbe);
    if (!row.answered) {
      // An ERROR, a lone echo and silence all end in the same cause; a modem's error is not taken
      // as a refusal.
      EXPECT_EQ(result.cause, Cause::kNoOk);
    }
    // Kept apart from the answer: a lone echo after 5 ms fails the probe but was heard, while
    // silence was not.
    EXPECT_EQ(result.heardAnything, !row.reply.empty() && row.atMs <= kProbeLimitMs);
    // The whole of what was written, so a second AT after noise or an error would fail here.
    EXPECT_EQ(port.written, "AT\r\n");
    EXPECT_EQ(port.openedDevice, PortDeviceName("/dev/ttyFAKE"));
    EXPECT_EQ(port.openedBaud, 57600);
    EXPECT_EQ(port.closeCalls, 1);
    EXPECT_FALSE(port.isOpen);
    // Never more than the one second, whatever came.
    EXPECT_LE(port.now - 100, kProbeLimitMs);
  }
}

TEST(PortProbe, APortThatWontOpenGivesTheReasonAndSendsNothing) {
  ScriptedBackend port;
  port.failOpen = true;
  port.openError = "/dev/ttyUSB0: in use by another program";
  const Outcome result = ProbeForPhone(port, "/dev/ttyUSB0", "115200");
  EXPECT_EQ(result.cause, Cause::kPortNotOpened);
  EXPECT_EQ(result.reason, "/dev/ttyUSB0: in use by another program");
  EXPECT_EQ(port.written, "");
  // The open failed, so there is no port to give back.
  EXPECT_EQ(port.closeCalls, 0);
}

}  // namespace
}  // namespace zorvik
