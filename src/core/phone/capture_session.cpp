#include "phone/capture_session.h"

#include <utility>

#include "link/port.h"
#include "link/serial_link.h"
#include "phone/at_name.h"
#include "phone/exchange.h"
#include "phone/line_speed.h"
#include "phone/phone_dialogue.h"
#include "phone/wire.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

std::string ImagePath(const CaptureRequest& request) {
  std::string dir = request.imagePath ? request.imagePath() : std::string(kDefaultImagePath);
  if (dir.size() > kMaxReplyName) dir.resize(kMaxReplyName);
  return dir;
}

}  // namespace

CaptureResult CaptureSession::Run(CaptureObserver& observer) {
  CaptureResult result;
  result.outcome = Capture(observer, result.deletion);
  return result;
}

Outcome CaptureSession::Capture(CaptureObserver& observer, Outcome& deletion) {
  if (StopRequested()) return Outcome::Of(Cause::kStopped, Step::kNone);
  // The directory is checked before anything goes to the phone: once the
  // phone has saved its screen, a directory that can't be used would leave
  // the copy behind, and a name that would change the command line must
  // never reach it.
  const std::string dir = ImagePath(request_);
  if (dir.empty()) return Outcome::Of(Cause::kNoImagePath, Step::kNone);
  if (const std::string wire = AnsiToUtf8(dir); !IsSafeAtName(wire)) {
    Outcome outcome = Outcome::Of(Cause::kUnsafeName, Step::kNone);
    outcome.name = wire;
    return outcome;
  }

  Result<Port> port =
      Port::Open(backend_, PortDeviceName(request_.port), BaudFromText(request_.baudText));
  if (!port) return Outcome::PortNotOpened(port.error().reason);
  SerialLink link(*port, &stop_, &observer);
  PhoneDialogue phone(link, observer);
  const auto stamped = [&link](Cause cause, Step step) {
    return Heard(link, Outcome::Of(cause, step));
  };

  if (Outcome outcome = phone.PreparePhone(request_.pimsMode); !outcome.ok()) return outcome;
  if (Outcome outcome = phone.PhoneChDir(dir); !outcome.ok()) return outcome;
  const std::string fileName(kScreenFileName);
  if (Outcome outcome = phone.PhoneReadFile(fileName, received_); !outcome.ok()) return outcome;
  // Whole and clean as far as the phone tells, but no picture: a black
  // frame shown as a success would hide that the phone saved nothing.
  if (received_.empty()) {
    Outcome outcome = stamped(Cause::kEmptyFile, Step::kReadFile);
    outcome.announced = 0;
    return outcome;
  }
  if (StopRequested()) return stamped(Cause::kStopped, Step::kKeepFrame);

  frame_.Load(received_);
  if (request_.keepFrame && !request_.keepFrame(frame_, received_)) {
    return stamped(Cause::kNotKept, Step::kKeepFrame);
  }
  // Once the frame is kept the capture is done; a stop only keeps the copy.
  deletion =
      StopRequested() ? stamped(Cause::kStopped, Step::kDeleteFile) : phone.PhoneDelete(fileName);
  return stamped(Cause::kDone, Step::kNone);
}

}  // namespace zorvik
