// One capture of the phone's screen, from the port opened to the port given
// back: set-up, the phone directory, the file read, the frame, a hook that
// keeps the frame before the phone's copy is deleted, and the deletion.
//
// A session owns what a capture uses (the port, the dialogue, the frame)
// and gives the port back exactly once, however the capture ends,
// exceptions included. It runs on whichever thread calls Run, and tells
// the observer there; RequestStop may come from any thread or a signal
// handler and ends the capture within a tenth of a second, the port's
// settings put back and the phone's copy kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "link/port_backend.h"
#include "phone/capture_observer.h"
#include "phone/outcome.h"

namespace zorvik {

inline constexpr std::string_view kDefaultImagePath = "/";

struct CaptureRequest {
  std::string port;      // as the port list shows it
  std::string baudText;  // as the speed list shows it (the default speed when it is no number)
  bool pimsMode = false;
  // The phone directory that holds the screen copy, read at every capture
  // (at most 511 characters are used); "/" when empty.
  std::function<std::string()> imagePath;
  // Keeps the frame before the phone's copy is deleted (a command line
  // writes its files here, the window's series mode its picture). False
  // when it couldn't, after saying why: the copy then stays on the phone
  // and the capture ends kNotKept. May be empty.
  std::function<bool(const FrameBuffer& frame, std::span<const std::uint8_t> received)> keepFrame;
};

struct CaptureResult {
  // kDone: Frame() holds the new frame. Otherwise the failing step's outcome.
  Outcome outcome;
  // With kDone, how the deletion of the phone's copy went; it fails nothing.
  Outcome deletion;

  bool Done() const { return outcome.ok(); }
};

class CaptureSession {
 public:
  explicit CaptureSession(CaptureRequest request, PortBackend& backend = SystemPortBackend())
      : request_(std::move(request)), backend_(backend) {}
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // Runs the capture once, on the calling thread, telling `observer`.
  CaptureResult Run(CaptureObserver& observer);

  // Safe from any thread and from a signal handler: it only sets a
  // lock-free flag. Before Run, the capture ends at once.
  void RequestStop() noexcept { stop_.store(true, std::memory_order_relaxed); }
  bool StopRequested() const noexcept { return stop_.load(std::memory_order_relaxed); }

  // After a capture that ended kDone: the new frame, and the file as it
  // came from the phone (it may be longer or shorter than a frame).
  const FrameBuffer& Frame() const { return frame_; }
  std::span<const std::uint8_t> Received() const { return received_; }

 private:
  Outcome Capture(CaptureObserver& observer, Outcome& deletion);

  CaptureRequest request_;
  PortBackend& backend_;
  std::atomic<bool> stop_{false};
  static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
  FrameBuffer frame_;
  std::vector<std::uint8_t> received_;
};

}  // namespace zorvik
