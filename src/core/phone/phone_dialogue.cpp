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

}  // namespace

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
  openError_.clear();
  PortHandle = PortLink.Open(device.c_str(), baud, 0);
  if (PortHandle < 0) {
    openError_ = PortLink.LastError();
    PortHandle = kNoPort;
    ReleasePort();
    return false;
  }

  std::array<char, kLongLine> line{};
  const auto shortLine = std::span(line).first(kShortLine);
  reporter_.SetStatus(texts::kInitPhone);
  reporter_.ProcessMessages();
  PortLink.SendLine(PortHandle, kResetCommand);
  WaitForOk(shortLine, kSetupOkLimitMs);

  // Each command's first reply line is its echo; what it says isn't examined.
  auto command = [&](std::string_view status, std::string_view text) {
    reporter_.SetStatus(status);
    PortLink.SendLine(PortHandle, text);
    if (!PortLink.ReadLine(PortHandle, shortLine, kSetupReplyLimitMs)) {
      reporter_.SetStatus(texts::kNoAnswer);
      ReleasePort();
      return false;
    }
    WaitForOk(line, kSetupOkLimitMs);
    return true;
  };
  if (!command(texts::kSavingScreen, kSaveScreenCommand)) return false;
  if (PimsMode && !command(texts::kInitPims, kPimsModeCommand)) return false;
  return true;
}

bool PhoneDialogue::PhoneChDir(const std::string& dir) {
  if (dir.empty()) return false;
  const std::optional<std::string> wire = WireName(dir, {}, reporter_);
  if (!wire) return false;

  std::array<char, kShortLine> line{};
  reporter_.SetStatus(Concat(texts::kChangingDir, AnsiToUtf8(dir)));
  reporter_.ProcessMessages();
  PortLink.SendLine(PortHandle, FormatChangeDir(*wire));
  if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
    reporter_.SetStatus(texts::kNoAnswer);
    ReleasePort();
    return false;
  }
  // The phone may echo the directory in its own spelling; the command is enough.
  if (!StartsWith(LineText(line), kChangeDirCommand)) return false;
  if (!WaitForOk(line, kFsLimitMs)) return false;
  reporter_.SetStatus(texts::kDone);
  return true;
}

bool PhoneDialogue::PhoneDelete(const std::string& name) { return PhoneDelete(name, {}); }

bool PhoneDialogue::PhoneDelete(const std::string& name, const std::string& utf8Name) {
  if (name.empty()) return false;
  const std::optional<std::string> wire = WireName(name, utf8Name, reporter_);
  if (!wire) return false;

  std::array<char, kShortLine> line{};
  reporter_.SetStatus(Concat(texts::kDeletingFile, AnsiToUtf8(name)));
  reporter_.ProcessMessages();
  const std::string command = FormatDeleteFile(*wire);
  PortLink.SendLine(PortHandle, command);
  if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) {
    reporter_.SetStatus(texts::kNoAnswer);
    ReleasePort();
    return false;
  }
  // A command longer than the line limit can never be echoed whole within
  // one line; it fails here without reading past the buffer.
  if (!StartsWith(LineText(line), command)) {
    reporter_.ShowError(texts::kBadAnswer, kAppCaption);
    reporter_.SetStatus("");
    ReleasePort();
    return false;
  }
  for (;;) {
    if (!PortLink.ReadLine(PortHandle, line, kFsLimitMs)) return false;
    const std::string_view reply = LineText(line);
    if (IsCmeErrorLine(reply)) {
      reporter_.ShowError(ErrorCodeText(CmeErrorCode(reply), kDeleteNotFound), kAppCaption);
      reporter_.SetStatus("");
      return false;
    }
    if (IsOkLine(reply)) {
      reporter_.SetStatus(texts::kDone);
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
  if (name.empty()) return false;
  const std::optional<std::string> wire = WireName(name, utf8Name, reporter_);
  if (!wire) return false;
  return TransferFile(*this, name, *wire, utf8Name, data, size);
}

}  // namespace zorvik
