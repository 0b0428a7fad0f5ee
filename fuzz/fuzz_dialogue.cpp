// The phone's replies come from the fuzzer: any bytes, in timed pieces (see
// dialogue_script.h), on a scripted port with a fake clock, while the dialogue
// runs its set-up, directory change, file read and deletion one after the
// other, or one whole capture. Every time limit passes at once, so a run
// never waits on a wall clock.
//
// Besides what the sanitizers catch, each run checks the promises that a
// hostile phone must not break: every failure reported at most once, the
// port closed and the window handed back at the end of a capture, the
// phone's file deleted only after a whole read, nothing kept beyond what was
// announced, and the frame loaded from exactly what was received.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "dialogue_script.h"
#include "frame/frame.h"
#include "link/serial_link.h"
#include "phone/capture.h"
#include "phone/phone_dialogue.h"
#include "recording_reporter.h"
#include "require.h"
#include "scripted_backend.h"
#include "text/codepage.h"

namespace {

using namespace zorvik;
using zorvik::testing::RecordingReporter;
using zorvik::testing::ScriptedBackend;

constexpr const char* kPort = "/dev/ttyFAKE";
const std::string kScreenFile(kScreenFileName);
const std::string kOtherDir = "/\xD4\xEE\xF2\xEE";  // "/Фото" in code page 1251

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Rig {
  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};

  // The port and the dialogue agree on whether one is open.
  void RequireConsistentPort() const {
    Require(port.isOpen == (phone.PortHandle >= 0), "the dialogue knows whether its port is open");
  }
  // Opened again after an operation gave it back, so the next one has a port.
  void Reopen() {
    if (phone.PortHandle < 0) phone.PortHandle = link.Open(kPort, 115200, 0);
  }
};

// Runs `operation`, which may report at most one error box.
template <typename Operation>
bool OneReport(Rig& rig, Operation operation) {
  const std::size_t before = rig.reporter.boxes.size();
  const bool result = operation();
  Require(rig.reporter.boxes.size() <= before + 1, "a failure is reported once");
  rig.RequireConsistentPort();
  return result;
}

void RunOperations(Rig& rig, const fuzz::DialogueScript& script) {
  PhoneDialogue& phone = rig.phone;
  const std::string dir = script.otherDir ? kOtherDir : "/";
  const std::string utf8Name = script.utf8Names ? kScreenFile : std::string();

  const bool prepared = OneReport(rig, [&] { return phone.PreparePhone(kPort, "115200"); });
  Require(prepared || !rig.port.isOpen, "a failed set-up gives the port back");
  Require(rig.reporter.boxes.empty(), "the set-up shows no box");

  rig.Reopen();
  OneReport(rig, [&] { return phone.PhoneChDir(dir); });

  rig.Reopen();
  std::vector<std::uint8_t> data;
  std::int32_t size = -7;
  const bool read =
      OneReport(rig, [&] { return phone.PhoneReadFile(kScreenFile, data, size, utf8Name); });
  if (read) {
    Require(size >= 0 && data.size() == static_cast<std::size_t>(size),
            "a successful read holds exactly the announced size");
    Require(rig.reporter.status == "Готово.", "a successful read ends with \"Готово.\"");
  }
  if (size != -7) {
    Require(size >= 0 || data.empty(), "nothing is kept of a file of negative size");
    Require(size < 0 || data.size() <= static_cast<std::size_t>(size),
            "nothing is kept beyond the announced size");
  } else {
    Require(data.empty(), "no data before a file header");
  }

  rig.Reopen();
  OneReport(rig, [&] { return phone.PhoneDelete(kScreenFile, utf8Name); });
}

void RunCapture(Rig& rig, const fuzz::DialogueScript& script) {
  FrameBuffer frame;
  std::fill(frame.Bytes().begin(), frame.Bytes().end(), std::uint8_t{0x5A});
  bool kept = false;
  bool shown = false;
  std::size_t keptSize = 0;

  CaptureRequest request;
  request.port = kPort;
  request.baudText = "115200";
  request.imagePath = [&] { return script.otherDir ? kOtherDir : std::string("/"); };
  request.keepFrame = [&](const FrameBuffer& loaded, std::span<const std::uint8_t> received) {
    const std::size_t n = std::min(received.size(), RawFrameSize);
    const auto bytes = loaded.Bytes();
    Require(std::equal(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(n),
                       bytes.begin()),
            "the frame starts with the bytes received");
    Require(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end(),
                        [](std::uint8_t b) { return b == 0; }),
            "the frame is zero behind the bytes received");
    kept = true;
    keptSize = received.size();
    // The phone's copy is deleted only once the frame is safe.
    Require(Count(rig.port.written, "AT+FSFE") == 0, "nothing deleted before the frame is kept");
    return true;
  };
  request.showFrame = [&](const FrameBuffer&, std::span<const std::uint8_t> received) {
    Require(kept && received.size() == keptSize, "the frame shown is the frame kept");
    shown = true;
  };
  rig.phone.PimsMode = script.pimsMode;

  const CaptureOutcome result = CaptureScreen(rig.phone, frame, request);

  Require(!rig.port.isOpen && rig.phone.PortHandle == kNoPort, "the capture closes the port");
  Require(rig.port.closeCalls == rig.port.openCalls, "every open is closed once");
  Require(!rig.reporter.busy && rig.reporter.idleCalls >= 1, "the window is handed back");
  Require(result.Shown() == shown, "a frame is shown exactly on success");
  Require(Count(rig.port.written, "AT+FSFE") <= (kept ? 1u : 0u),
          "the phone's file is deleted once, and only after a whole read");
  Require(rig.reporter.boxes.size() <= (kept ? 2u : 1u), "each failure is reported once");
  if (!kept) {
    Require(std::all_of(frame.Bytes().begin(), frame.Bytes().end(),
                        [](std::uint8_t b) { return b == 0x5A; }),
            "a failed capture leaves the frame as it was");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The names in the replies are compared in code page 1251, as on a phone's PC.
  SetAnsiCodePageForTesting("CP1251");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DialogueScript script = fuzz::ParseDialogueScript(std::span(data, size));
  Rig rig;
  fuzz::ScriptedPhone phone(rig.port, std::move(script.pieces));
  if (script.capture) {
    RunCapture(rig, script);
  } else {
    RunOperations(rig, script);
  }
  return 0;
}
