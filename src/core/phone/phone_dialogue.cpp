#include "phone/phone_dialogue.h"

#include <array>
#include <charconv>
#include <optional>

#include "phone/command_text.h"
#include "phone/file_transfer.h"
#include "phone/line_speed.h"
#include "phone/phone_texts.h"
#include "phone/reply.h"
#include "phone/wire.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

constexpr std::uint32_t kSetupOkLimitMs = 1000;
constexpr std::uint32_t kSetupReplyLimitMs = 3000;
constexpr std::uint32_t kFsLimitMs = 1000;
// Answers still on their way to an earlier run, one ended during its set-up,
// are dropped before the reset: until the line has been quiet this long, for
// a second at most.
constexpr std::uint32_t kStaleQuietMs = 100;
constexpr std::uint32_t kStaleLimitMs = 1000;

}  // namespace

bool PhoneDialogue::Failed(PhoneOutcome outcome) {
  outcome_ = std::move(outcome);
  return false;
}

PhoneDialogue::~PhoneDialogue() {
  if (PortHandle >= 0) PortLink.Close(PortHandle);
}

bool PhoneDialogue::WaitForOk(std::span<char> buffer, std::uint32_t limitMs) {
  for (;;) {
    if (!PortLink.ReadLine(PortHandle, buffer, limitMs)) return false;
    if (IsOkLine(LineText(buffer))) return true;
  }
}

void PhoneDialogue::ReleasePort() {
  if (PortHandle >= 0) {
    PortLink.Close(PortHandle);
    PortHandle = kNoPort;
  }
  reporter_.SetBusy(false);
}

bool PhoneDialogue::PreparePhone(const std::string& port, const std::string& baudText) {
  const std::int32_t baud = BaudFromText(baudText);
  const std::string device = PortDeviceName(port);
  outcome_ = {};
  PortHandle = PortLink.Open(device.c_str(), baud, 0);
  if (PortHandle < 0) {
    PortHandle = kNoPort;
    ReleasePort();
    return Failed(PhoneOutcome::PortNotOpened(PortLink.LastError()));
  }

  std::array<char, kLongLine> line{};
  const auto shortLine = std::span(line).first(kShortLine);
  reporter_.SetStatus(texts_.initPhone);
  reporter_.ProcessMessages();
  PortLink.Drain(PortHandle, kStaleQuietMs, kStaleLimitMs);
  // Lines before a command's echo are stale and never taken for its answer.
  // The reset's result is not used: the set-up goes on either way.
  PortLink.SendLine(PortHandle, kResetCommand);
  if (PortLink.ReadLineStartingWith(PortHandle, shortLine, kResetCommand, kSetupOkLimitMs)) {
    WaitForOk(shortLine, kSetupOkLimitMs);
  }

  auto command = [&](std::string_view status, std::string_view text) {
    reporter_.SetStatus(status);
    PortLink.SendLine(PortHandle, text);
    if (!PortLink.ReadLineStartingWith(PortHandle, shortLine, text, kSetupReplyLimitMs)) {
      reporter_.SetStatus(texts_.noAnswer);
      ReleasePort();
      return Failed(PhoneOutcome::NoAnswer(text, kSetupReplyLimitMs));
    }
    WaitForOk(line, kSetupOkLimitMs);
    return true;
  };
  if (!command(texts_.savingScreen, kSaveScreenCommand)) return false;
  if (PimsMode && !command(texts_.initPims, kPimsModeCommand)) return false;
  return true;
}

bool PhoneDialogue::PhoneChDir(const std::string& dir) {
  outcome_ = {};
  if (dir.empty()) return Failed(PhoneOutcome::Of(Ending::kSilent, kChangeDirCommand));
  const std::optional<std::string> wire = WireName(dir, {}, reporter_, texts_);
  if (!wire) return Failed(PhoneOutcome::Of(Ending::kReported, kChangeDirCommand));

  std::array<char, kShortLine> line{};
  reporter_.SetStatus(Concat(texts_.changingDir, AnsiToUtf8(dir)));
  reporter_.ProcessMessages();
  PortLink.SendLine(PortHandle, FormatChangeDir(*wire));
  if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
    reporter_.SetStatus(texts_.noAnswer);
    ReleasePort();
    return Failed(PhoneOutcome::NoAnswer(kChangeDirCommand, kFsLimitMs));
  }
  // The phone may echo the directory in its own spelling; the command is enough.
  if (!StartsWith(LineText(line), kChangeDirCommand)) {
    return Failed(PhoneOutcome::Silent(kChangeDirCommand, Silence::kNoEcho, 0));
  }
  // As WaitForOk waits; a refusal is passed over like any line, but kept,
  // so that a front end can say why the "OK" never came.
  std::optional<std::int32_t> refusal;
  for (;;) {
    if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
      if (refusal) {
        return Failed(PhoneOutcome::WithCode(Ending::kRefused, kChangeDirCommand, *refusal));
      }
      return Failed(PhoneOutcome::Silent(kChangeDirCommand, Silence::kNoOk, kFsLimitMs));
    }
    const std::string_view reply = LineText(line);
    if (IsOkLine(reply)) break;
    if (IsCmeErrorLine(reply)) refusal = CmeErrorCode(reply);
  }
  reporter_.SetStatus(texts_.done);
  return true;
}

bool PhoneDialogue::PhoneDelete(const std::string& name) { return PhoneDelete(name, {}); }

bool PhoneDialogue::PhoneDelete(const std::string& name, const std::string& utf8Name) {
  outcome_ = {};
  if (name.empty()) return Failed(PhoneOutcome::Of(Ending::kSilent, kDeleteFileCommand));
  const std::optional<std::string> wire = WireName(name, utf8Name, reporter_, texts_);
  if (!wire) return Failed(PhoneOutcome::Of(Ending::kReported, kDeleteFileCommand));

  std::array<char, kShortLine> line{};
  reporter_.SetStatus(Concat(texts_.deletingFile, AnsiToUtf8(name)));
  reporter_.ProcessMessages();
  const std::string command = FormatDeleteFile(*wire);
  PortLink.SendLine(PortHandle, command);
  if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
    reporter_.SetStatus(texts_.noAnswer);
    ReleasePort();
    return Failed(PhoneOutcome::NoAnswer(kDeleteFileCommand, kFsLimitMs));
  }
  // A command longer than the line limit can never be echoed whole within
  // one line; it fails here without reading past the buffer.
  if (!StartsWith(LineText(line), command)) {
    reporter_.ShowError(texts_.badAnswer, kAppCaption);
    reporter_.SetStatus("");
    ReleasePort();
    return Failed(PhoneOutcome::Of(Ending::kReported, kDeleteFileCommand));
  }
  for (;;) {
    if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
      return Failed(PhoneOutcome::Silent(kDeleteFileCommand, Silence::kNoOk, kFsLimitMs));
    }
    const std::string_view reply = LineText(line);
    if (IsCmeErrorLine(reply)) {
      const std::int32_t code = CmeErrorCode(reply);
      reporter_.ShowError(ErrorCodeText(code, kDeleteNotFound, texts_), kAppCaption);
      reporter_.SetStatus("");
      return Failed(PhoneOutcome::WithCode(Ending::kReported, kDeleteFileCommand, code));
    }
    if (IsOkLine(reply)) {
      reporter_.SetStatus(texts_.done);
      return true;
    }
  }
}

bool PhoneDialogue::PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data,
                                  std::int32_t& size) {
  return PhoneReadFile(name, data, size, {});
}

bool PhoneDialogue::PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data,
                                  std::int32_t& size, const std::string& utf8Name) {
  outcome_ = {};
  if (name.empty()) return Failed(PhoneOutcome::Of(Ending::kSilent, kReadFileCommand));
  const std::optional<std::string> wire = WireName(name, utf8Name, reporter_, texts_);
  if (!wire) return Failed(PhoneOutcome::Of(Ending::kReported, kReadFileCommand));
  return TransferFile(*this, name, *wire, utf8Name, data, size);
}

}  // namespace zorvik
