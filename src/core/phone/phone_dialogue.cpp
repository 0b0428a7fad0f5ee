#include "phone/phone_dialogue.h"

#include <array>
#include <utility>

#include "phone/at_name.h"
#include "phone/exchange.h"
#include "phone/file_transfer.h"
#include "phone/wire.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

// The reset: 512 bytes a line, a second a wait.
constexpr ReplyLimits kResetLimits{1000, kShortLine, 1000, kShortLine};
// The screen copy and PIMS&FM mode: three seconds for the echo, then a
// second a line for the "OK", whose coming or not the set-up does not examine.
constexpr ReplyLimits kSetUpLimits{3000, kShortLine, 1000, kLongLine};
// The directory change and the deletion: 512 bytes and a second a line.
constexpr ReplyLimits kFileSystemLimits{1000, kShortLine, 1000, kShortLine};

// Answers still on their way to an earlier run, one ended during its set-up,
// are dropped before the reset is sent again: until the line has been quiet
// this long, for a second at most.
constexpr std::uint32_t kStaleQuietMs = 100;
constexpr std::uint32_t kStaleLimitMs = 1000;

constexpr CommandRule SetUpRule(std::string_view command) {
  return {command, command, BeforeEcho::kStale, ErrorLine::kPassedOver, {}};
}

// The name as it goes on the wire: `utf8Name`, or `name` converted.
std::string WireName(const std::string& name, const std::string& utf8Name) {
  return utf8Name.empty() ? AnsiToUtf8(name) : utf8Name;
}

// Nothing when `wire` can go into a command line for `step`.
std::optional<Outcome> UnsendableName(Step step, const std::string& name, const std::string& wire) {
  if (name.empty()) return Outcome::Of(Cause::kEmptyName, step);
  if (IsSafeAtName(wire)) return std::nullopt;
  Outcome outcome = Outcome::Of(Cause::kUnsafeName, step);
  outcome.name = wire;
  return outcome;
}

}  // namespace

Outcome PhoneDialogue::Stamped(Outcome outcome) const { return Heard(link_, std::move(outcome)); }

Outcome PhoneDialogue::Answered(Step step, const Reply& reply) {
  const Outcome outcome = Stamped(OutcomeOf(step, reply));
  if (outcome.ok()) observer_.StepSucceeded(step);
  return outcome;
}

Outcome PhoneDialogue::PreparePhone(bool pimsMode) {
  observer_.StepStarted(Step::kReset, {});
  // The reset goes out at once. Only when something other than its echo
  // comes first is the line drained of what an ended run left on it, and
  // the reset sent again; a silent phone costs its one second.
  constexpr CommandRule kReset = SetUpRule(kResetCommand);
  std::uint64_t sent = link_.NowMs();
  link_.SendLine(kResetCommand);
  ReplyParser reset(kReset);
  const auto stopped = [this] { return Stamped(Outcome::Of(Cause::kStopped, Step::kReset)); };
  const LineRead first = link_.ReadLine(kResetLimits.echoLine, kResetLimits.echoMs);
  if (first.status == ReadStatus::kStopped) return stopped();
  if (first.ok()) {
    reset.Feed(first.text);
    if (!reset.Echoed()) {
      if (!link_.Drain(kStaleQuietMs, kStaleLimitMs)) return stopped();
      sent = link_.NowMs();
      link_.SendLine(kResetCommand);
      reset = ReplyParser(kReset);
    }
    // Whether "OK" came or not, the set-up goes on.
    if (ReadReply(link_, reset, kResetLimits, sent).kind == ReplyKind::kStopped) return stopped();
  }

  const auto command = [&](Step step, std::string_view line) {
    observer_.StepStarted(step, {});
    const Reply reply = Exchange(link_, line, SetUpRule(line), kSetUpLimits);
    // Any answer behind the echo will do; only an echo that never came ends it.
    if (reply.kind == ReplyKind::kStopped || !reply.echoed) return Stamped(OutcomeOf(step, reply));
    return Stamped(Outcome::Of(Cause::kDone, step));
  };
  Outcome outcome = command(Step::kSaveScreen, kSaveScreenCommand);
  if (outcome.ok() && pimsMode) outcome = command(Step::kPimsMode, kPimsModeCommand);
  return outcome;
}

Outcome PhoneDialogue::PhoneChDir(const std::string& dir) {
  const std::string wire = AnsiToUtf8(dir);
  if (std::optional<Outcome> refused = UnsendableName(Step::kChangeDir, dir, wire)) {
    return *refused;
  }
  observer_.StepStarted(Step::kChangeDir, AnsiToUtf8(dir));
  // The phone may echo the directory in its own spelling; the command is
  // enough. Its refusal is passed over like any line but kept, so that a
  // front end can say why the "OK" never came.
  constexpr CommandRule kRule{
      kChangeDirCommand, kChangeDirCommand, BeforeEcho::kNoEcho, ErrorLine::kKept, {}};
  return Answered(Step::kChangeDir,
                  Exchange(link_, FormatChangeDir(wire), kRule, kFileSystemLimits));
}

Outcome PhoneDialogue::PhoneDelete(const std::string& name, const std::string& utf8Name) {
  const std::string wire = WireName(name, utf8Name);
  if (std::optional<Outcome> refused = UnsendableName(Step::kDeleteFile, name, wire)) {
    return *refused;
  }
  observer_.StepStarted(Step::kDeleteFile, AnsiToUtf8(name));
  // The echo is the whole command line. One longer than the line limit can
  // never be echoed whole within one line: its first piece is a wrong echo,
  // and nothing is read past the line.
  const std::string command = FormatDeleteFile(wire);
  const CommandRule rule{kDeleteFileCommand, command, BeforeEcho::kNoEcho, ErrorLine::kEnds, {}};
  return Answered(Step::kDeleteFile, Exchange(link_, command, rule, kFileSystemLimits));
}

Outcome PhoneDialogue::PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data,
                                     const std::string& utf8Name) {
  const std::string wire = WireName(name, utf8Name);
  if (std::optional<Outcome> refused = UnsendableName(Step::kReadFile, name, wire)) {
    return *refused;
  }
  observer_.StepStarted(Step::kReadFile, AnsiToUtf8(name));
  Outcome outcome = Stamped(TransferFile(link_, observer_, name, wire, utf8Name, data));
  if (outcome.ok()) observer_.StepSucceeded(Step::kReadFile);
  return outcome;
}

}  // namespace zorvik
