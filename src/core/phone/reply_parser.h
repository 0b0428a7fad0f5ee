// The rules that find a command's answer among the lines a phone sends,
// as a parser fed one line at a time: no I/O here (phone/exchange.h reads).
//
// A reply is the echo of the command line, information lines, and a final
// result, "OK" or "+CME ERROR: n". Before the echo come lines that are no
// answer to this command: unsolicited ones ("RING", "+CMTI: ...") and
// noise, passed over; a final result or the command's own reply line there
// means the phone did not echo, and a line that begins with the command
// word but breaks its echo rule is a wrong echo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

// What a line before the echo can say.
enum class BeforeEcho {
  // A final result, or a line with the command's reply prefix, tells that
  // the phone answered without its echo.
  kNoEcho,
  // Every line is passed over: until a command's echo, lines are the late
  // answers of a run that was ended (the set-up commands).
  kStale,
};

// What a "+CME ERROR:" line after the echo does.
enum class ErrorLine {
  kEnds,        // it is the final result
  kKept,        // it is passed over, but its code is kept for a wait that runs out
  kPassedOver,  // it is passed over like any line
};

struct CommandRule {
  // A line that begins with it is this command's echo, right or wrong.
  std::string_view word;
  // The echo begins with this: the command word alone, or the whole command
  // line as sent. Empty: no echo is awaited.
  std::string_view echo;
  BeforeEcho beforeEcho = BeforeEcho::kNoEcho;
  ErrorLine errorLine = ErrorLine::kEnds;
  // A line after the echo that begins with this is handed back to the
  // caller ("+FSFR: ", the file header); empty: none is.
  std::string_view replyPrefix;
};

enum class ReplyKind {
  kOk,         // "OK" after the echo
  kError,      // "+CME ERROR: code" as the final result
  kReplyLine,  // a line with the command's reply prefix, after the echo
  kNoEcho,     // a final result or reply line came before any echo
  kWrongEcho,  // a line began with the command word, but was not its echo
  kNoLine,     // a wait ran out: before the echo, or after it (see `echoed`)
  kStopped,    // a stop was asked for
};

struct Reply {
  ReplyKind kind = ReplyKind::kNoLine;
  bool echoed = false;
  // kError's code; with kNoLine, the code of a "+CME ERROR:" that was kept.
  std::optional<std::int32_t> code;
  // kReplyLine: the line; kNoEcho and kWrongEcho: the line that came instead.
  std::string line;
  std::uint32_t limitMs = 0;  // kNoLine: the wait that ran out
};

class ReplyParser {
 public:
  // `rule`'s texts must outlive the parser.
  explicit ReplyParser(const CommandRule& rule) : rule_(rule), echoed_(rule.echo.empty()) {}

  // The next line of the reply: what the lines so far came to, or nothing
  // while the reply goes on.
  std::optional<Reply> Feed(std::string_view line);

  // The reply as it stands when the wait for the next line ran out after
  // `limitMs`, or when a stop ended it.
  Reply NoLine(std::uint32_t limitMs) const;
  Reply Stopped() const;

  bool Echoed() const { return echoed_; }

 private:
  Reply Ending(ReplyKind kind, std::string_view line = {}) const;

  CommandRule rule_;
  bool echoed_;
  std::optional<std::int32_t> keptCode_;
};

}  // namespace zorvik
