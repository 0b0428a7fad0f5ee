// One whole capture session on the real serial link (the POSIX port
// backend) against a virtual phone on its pseudo-terminal, with what the
// fault tests look at afterwards: what the capture came to and the system's
// words for it, the frame, the time it took, the processor time it used,
// whether the port was given back, and what the phone heard.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "phone/capture_session.h"
#include "recording_observer.h"
#include "vphone_process.h"

namespace zorvik::testing {

struct PtyCapture {
  CaptureResult result;
  RecordingObserver observer;
  FrameBuffer frame;  // 0x5A bytes, unless the capture ended kDone: then its frame
  bool frameKept = false;
  std::chrono::milliseconds elapsed{0};
  std::chrono::milliseconds cpu{0};  // this process's user and system time
  bool portClosed = false;           // no descriptor of the terminal left open
  int descriptorsWhileOpen = -1;     // of the terminal, counted once the file was read
  std::vector<std::string> phoneHeard;

  bool PhoneHeard(std::string_view prefix) const;
  // The system's words for how it ended ("" for none): what the window shows
  // in its box, or as the status of a command that got no answer.
  std::string Said() const;
  std::size_t Prompts() const;
  // CPU time as a share of the time the capture took, in percent.
  double CpuPercent() const;
  // What a failed assertion should show.
  std::string Context() const;
};

inline constexpr std::uint8_t kFrameBefore = 0x5A;

struct PtyCaptureOptions {
  bool pimsMode = false;
  std::string dir = "/";  // the phone directory of the screen copy
  // Runs on a thread of its own while the capture runs, given the session
  // (to ask it to stop); the capture waits for it at the end.
  std::function<void(CaptureSession& session)> beside;
};

PtyCapture CaptureFrom(const VphoneProcess& phone, const PtyCaptureOptions& options = {});

// The frame a capture of `file` leaves: its start, zeros behind it.
FrameBuffer FrameOf(const std::vector<std::uint8_t>& file);

}  // namespace zorvik::testing
