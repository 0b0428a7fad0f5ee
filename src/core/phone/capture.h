// One capture of the phone's screen, from set-up to the port handed back.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "frame/frame.h"
#include "phone/phone_dialogue.h"
#include "phone/phone_outcome.h"
#include "phone/wire.h"

namespace zorvik {

inline constexpr std::string_view kDefaultImagePath = "/";

struct CaptureRequest {
  std::string port;      // as the port list shows it
  std::string baudText;  // as the speed list shows it
  // The phone directory that holds the screen copy, read at every capture
  // (at most 511 characters are used).
  std::function<std::string()> imagePath;
  // Keeps the frame before the phone's copy is deleted (a command line writes
  // its files here). False when it couldn't: the copy then stays on the phone
  // and the capture fails; the callback has reported why. May be empty.
  std::function<bool(const FrameBuffer& frame, std::span<const std::uint8_t> received)> keepFrame;
  // Draws the new frame; `received` is the file as it came from the phone.
  std::function<void(const FrameBuffer& frame, std::span<const std::uint8_t> received)> showFrame;
};

// How a capture ended. The Reporter has been told what the system shows; a
// front end that says more (a command line's last line and exit status)
// decides from this alone.
struct CaptureOutcome {
  // kDone: the new frame was drawn. Otherwise the failing step's outcome;
  // frame and picture are unchanged.
  PhoneOutcome result;
  // With kDone, how the deletion of the phone's copy went.
  PhoneOutcome deletion;

  bool Shown() const { return result.ending == Ending::kDone; }
};

// `phone.PimsMode` is read during the set-up. Busy from the start; on every
// path, exceptions included, the port is closed and the window handed back.
CaptureOutcome CaptureScreen(PhoneDialogue& phone, FrameBuffer& frame,
                             const CaptureRequest& request);

}  // namespace zorvik
