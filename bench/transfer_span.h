// The file transfer inside a capture, found in the virtual phone's log of the
// lines it received: from AT+FSFR to the last "##>", the one the phone
// answers "OK". What the phone sent in between is counted by replaying the
// logged lines through the same phone model that the virtual phone runs, so
// the count follows the model's wire format without restating it; what the
// computer sent is the logged lines themselves. A prompt is on the way of
// the next chunk, so both directions count in the line time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vphone/phone_model.h"

namespace zorvik::bench {

struct LoggedLine {
  std::string text;
  std::int64_t atNs = 0;  // when the log line reached the benchmark (monotonic)
};

struct TransferSpan {
  std::int64_t startNs = 0;  // AT+FSFR
  std::int64_t endNs = 0;    // the last "##>"
  std::uint64_t phoneBytes = 0;
  std::uint64_t computerBytes = 0;  // AT+FSFR and the prompts before the last
  std::uint32_t chunks = 0;
};

// Nothing when the log holds no AT+FSFR followed by "##>" lines.
std::optional<TransferSpan> FindTransfer(std::span<const LoggedLine> lines,
                                         const vphone::PhoneConfig& config);

// Every byte of a whole dialogue, either way: the computer's lines with
// their line ends, and what the phone answered them.
struct DialogueBytes {
  std::uint64_t computer = 0;
  std::uint64_t phone = 0;
};
DialogueBytes CountDialogue(std::span<const LoggedLine> lines, const vphone::PhoneConfig& config);

}  // namespace zorvik::bench
