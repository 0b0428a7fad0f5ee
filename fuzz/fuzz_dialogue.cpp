// The phone's replies come from the fuzzer: any bytes, in timed pieces (see
// dialogue_script.h), on a scripted port with a fake clock, while the dialogue
// runs its set-up, directory change, file read and deletion one after the
// other, or one whole capture session, maybe stopped once the phone has said
// all it says. Every time limit passes at once, so a run never waits on a
// wall clock.
//
// Besides what the sanitizers catch, each run checks the promises that a
// hostile phone must not break: the port given back exactly once, and by its
// owner alone; the phone's file deleted only after a whole read was kept;
// nothing kept beyond what was announced; one prompt for each chunk that
// came and each file header, however many lines the phone sent unasked;
// never a capture of an empty file; the frame loaded from exactly what was
// received; and nothing sent once a stop was asked for.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogue_script.h"
#include "frame/frame.h"
#include "link/port.h"
#include "link/serial_link.h"
#include "phone/capture_session.h"
#include "phone/phone_dialogue.h"
#include "phone/wire.h"
#include "recording_observer.h"
#include "require.h"
#include "scripted_backend.h"
#include "text/codepage.h"

namespace {

using namespace zorvik;
using zorvik::testing::OpenScriptedPort;
using zorvik::testing::RecordingObserver;
using zorvik::testing::ScriptedBackend;

constexpr const char* kPort = "/dev/ttyFAKE";
const std::string kScreenFile(kScreenFileName);
const std::string kOtherDir = "/\xD4\xEE\xF2\xEE";  // "/Фото" in code page 1251

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What was kept of a read: within what the last header announced.
void RequireWithinAnnounced(const Outcome& read, const std::vector<std::uint8_t>& data,
                            const RecordingObserver& observer) {
  if (observer.announced.empty()) {
    Require(data.empty(), "no data before a file header");
    return;
  }
  const std::int64_t announced = observer.announced.back();
  Require(announced >= 0 || data.empty(), "nothing is kept of a file of negative size");
  Require(announced < 0 || data.size() <= static_cast<std::size_t>(announced),
          "nothing is kept beyond the announced size");
  if (read.ok()) {
    Require(data.size() == static_cast<std::size_t>(announced),
            "a successful read holds exactly the announced size");
  }
}

void RequireOnePromptAChunk(const ScriptedBackend& port, const RecordingObserver& observer) {
  Require(Count(port.written, "##>") <= observer.chunks.size() + observer.announced.size(),
          "one prompt for each file header and each chunk that came");
}

void RunOperations(const fuzz::DialogueScript& script, ScriptedBackend& port) {
  const std::string dir = script.otherDir ? kOtherDir : "/";
  const std::string utf8Name = script.utf8Names ? kScreenFile : std::string();
  RecordingObserver observer;
  {
    Port open = OpenScriptedPort(port);
    SerialLink link(open);
    PhoneDialogue phone(link, observer);
    phone.PreparePhone(script.pimsMode);
    phone.PhoneChDir(dir);
    std::vector<std::uint8_t> data;
    const Outcome read = phone.PhoneReadFile(kScreenFile, data, utf8Name);
    RequireWithinAnnounced(read, data, observer);
    Require(static_cast<std::size_t>(read.received) == data.size(), "a read tells how much came");
    if (read.ok()) {
      Require(observer.statuses.back() == "Готово.", "a successful read ends with \"Готово.\"");
    }
    RequireOnePromptAChunk(port, observer);
    phone.PhoneDelete(kScreenFile, utf8Name);
    Require(port.isOpen && port.closeCalls == 0, "no operation gives the port back");
  }
  Require(!port.isOpen && port.closeCalls == 1, "the port's owner gives it back once");
}

void RunCapture(const fuzz::DialogueScript& script, ScriptedBackend& port,
                const fuzz::ScriptedPhone& phone) {
  bool kept = false;
  std::size_t keptSize = 0;
  CaptureRequest request;
  request.port = kPort;
  request.baudText = "115200";
  request.pimsMode = script.pimsMode;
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
    Require(!received.empty(), "an empty file is never kept");
    kept = true;
    keptSize = received.size();
    // The phone's copy is deleted only once the frame is safe.
    Require(Count(port.written, "AT+FSFE") == 0, "nothing deleted before the frame is kept");
    return true;
  };
  CaptureSession session(std::move(request), port);
  std::optional<std::size_t> writtenAtStop;
  if (script.stop) {
    port.onRead = [&](std::uint64_t) {
      if (writtenAtStop || !phone.SaidAll()) return;
      writtenAtStop = port.written.size();
      session.RequestStop();
    };
  }
  RecordingObserver observer;
  const CaptureResult result = session.Run(observer);
  port.onRead = nullptr;

  Require(!port.isOpen, "the capture gives the port back");
  Require(port.closeCalls == port.openCalls, "every open is closed once");
  Require(result.Done() == kept, "a capture is done exactly when its frame was kept");
  Require(!result.Done() || session.Received().size() == keptSize,
          "the file handed over is the file kept");
  Require(Count(port.written, "AT+FSFE") <= (kept ? 1u : 0u),
          "the phone's file is deleted once, and only after a whole read");
  RequireOnePromptAChunk(port, observer);
  if (writtenAtStop) {
    Require(port.written.size() == *writtenAtStop, "nothing is sent once a stop is asked for");
    Require(result.outcome.cause == Cause::kStopped ||
                (result.Done() && result.deletion.cause == Cause::kStopped),
            "a stop ends the capture as stopped");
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
  ScriptedBackend port;
  fuzz::ScriptedPhone phone(port, std::move(script.pieces));
  if (script.capture) {
    RunCapture(script, port, phone);
  } else {
    RunOperations(script, port);
  }
  return 0;
}
