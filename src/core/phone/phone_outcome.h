// What a phone operation, or a whole capture, came to: more than its bool,
// so that a front end can say why in words of its own and pick its exit
// status without looking at what the Reporter was shown. The Reporter is
// still told exactly what the system shows, and no more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zorvik {

enum class Ending {
  kDone,           // the operation succeeded; for a capture: the new frame was drawn
  kPortNotOpened,  // `reason`: the system's
  kNoAnswer,  // no first reply line to `command` within `limitMs` ("Телефон не отвечает")
  kRefused,   // the phone answered `command` with "+CME ERROR: `code`", shown nowhere
  kReported,  // already said in an error box (its `code` kept when the phone sent one)
  kSilent,    // a failure the system shows no message for; see `silence`
};

enum class Silence {
  kNone,
  kNoEcho,   // the first reply line to `command` was not its echo
  kNoOk,     // no "OK" to `command` within `limitMs`
  kStalled,  // the file read ended without a line within `limitMs`; see received/announced
};

struct PhoneOutcome {
  Ending ending = Ending::kDone;
  std::string_view command;   // the command it happened at (ATZ, AT+FSCD ...); empty: the port
  std::uint32_t limitMs = 0;  // the wait that passed without a line
  std::int32_t code = 0;      // the phone's +CME ERROR code, when one came
  std::string reason;         // kPortNotOpened
  Silence silence = Silence::kNone;
  std::int64_t received = 0;    // a file read: the bytes that came,
  std::int64_t announced = -1;  // of the size the phone announced; -1 before a file header

  static PhoneOutcome Of(Ending ending, std::string_view command) {
    PhoneOutcome outcome;
    outcome.ending = ending;
    outcome.command = command;
    return outcome;
  }
  static PhoneOutcome PortNotOpened(std::string reason) {
    PhoneOutcome outcome = Of(Ending::kPortNotOpened, {});
    outcome.reason = std::move(reason);
    return outcome;
  }
  static PhoneOutcome NoAnswer(std::string_view command, std::uint32_t limitMs) {
    PhoneOutcome outcome = Of(Ending::kNoAnswer, command);
    outcome.limitMs = limitMs;
    return outcome;
  }
  static PhoneOutcome WithCode(Ending ending, std::string_view command, std::int32_t code) {
    PhoneOutcome outcome = Of(ending, command);
    outcome.code = code;
    return outcome;
  }
  static PhoneOutcome Silent(std::string_view command, Silence silence, std::uint32_t limitMs) {
    PhoneOutcome outcome = Of(Ending::kSilent, command);
    outcome.silence = silence;
    outcome.limitMs = limitMs;
    return outcome;
  }
};

}  // namespace zorvik
