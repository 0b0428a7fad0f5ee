// What a phone operation, or a whole capture, came to: its cause and what
// belongs to it (the step, the limit that passed, the phone's code, the
// system's reason, how much of the file came), and nothing about how a front
// end shows it. The window keeps a table of what it shows for each cause
// (app/outcome_view.*); the command line words each cause in a sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvik {

// The steps of a capture, in order; each phone step is one command.
enum class Step {
  kNone,  // before anything: the settings of the capture
  kOpenPort,
  kReset,       // ATZ
  kSaveScreen,  // AT+SOS
  kPimsMode,    // AT+FSIF
  kChangeDir,   // AT+FSCD
  kReadFile,    // AT+FSFR and its chunks
  kKeepFrame,   // the front end keeps the frame before the phone's copy goes
  kDeleteFile,  // AT+FSFE
  kProbe,       // AT, to see whether a phone answers
};

// The command word of a phone step ("AT+FSCD"); empty for the others.
std::string_view CommandOf(Step step);

enum class Cause {
  kDone,
  kStopped,        // a stop was asked for; the phone keeps its copy
  kPortNotOpened,  // `reason`: the system's
  kNoImagePath,    // the settings give an empty phone directory
  kEmptyName,      // a name to send is empty: nothing was sent
  kUnsafeName,     // `name` would change the command line: nothing was sent
  // The phone's answers to a command.
  kNoAnswer,   // no echo within `limitMs`
  kNoEcho,     // a final result or the command's reply came before any echo
  kWrongEcho,  // a line began with the command word but was not its echo
  kNoOk,       // echoed, then no final result; no line within `limitMs`
  kRefused,    // "+CME ERROR: `code`" (for AT+FSCD: passed over, then no OK)
  // The file read.
  kStalled,          // no line within `limitMs` while a reply was awaited
  kNoFile,           // "OK" before any file header
  kQuoteMissing,     // a file header without the quotes of its name
  kNameTooLong,      // a quoted name over 511 bytes
  kWrongName,        // a file header naming another file
  kNoSize,           // a file header without a decimal size
  kNegativeSize,     // a file header announcing less than 0 bytes
  kChunkTooLong,     // CRC text, comma and data over the 1024-byte chunk buffer
  kChunkPastEnd,     // more data than the header announced
  kChunkWithoutCrc,  // no CRC text before the comma
  kNegativeChunk,    // a chunk header with a length below 0
  kEmptyChunk,       // a chunk of no data before the announced size came
  kChunkLost,        // a chunk body or its closing line did not come in `limitMs`
  kOutOfMemory,      // the file does not fit in memory
  kCrcError,         // "OK", but a chunk's CRC differed
  kIncomplete,       // "OK" before the announced size came
  kOverBudget,       // the transfer ran past what its announced size allows
  kEmptyFile,        // the phone's copy of its screen holds no byte
  kNotKept,          // the front end could not keep the frame, and has said why
};

struct Outcome {
  Cause cause = Cause::kDone;
  Step step = Step::kNone;
  std::uint32_t limitMs = 0;         // the wait that passed without a line
  std::optional<std::int32_t> code;  // the phone's +CME ERROR code, when one came
  std::string reason;                // the system's words (kPortNotOpened)
  std::string name;                  // kUnsafeName: the name, as it would have gone out
  std::int64_t received = 0;         // a file read: the bytes that came,
  std::int64_t announced = -1;       // of the size announced; -1 before a file header
  // Whether any byte at all came back on the port: a phone that is not
  // there tells apart from one that answers wrong.
  bool heardAnything = false;

  bool ok() const { return cause == Cause::kDone; }

  static Outcome Of(Cause cause, Step step) {
    Outcome outcome;
    outcome.cause = cause;
    outcome.step = step;
    return outcome;
  }
  // The port would not open, for the system's `reason`.
  static Outcome PortNotOpened(std::string reason) {
    Outcome outcome = Of(Cause::kPortNotOpened, Step::kOpenPort);
    outcome.reason = std::move(reason);
    return outcome;
  }
};

}  // namespace zorvik
