// One whole capture by the engine on the real serial link (the POSIX port
// backend) against a virtual phone on its pseudo-terminal, with what the
// fault tests look at afterwards: what the person at the desk was told, the
// frame, the time it took, the processor time it used, whether the port was
// given back, and what the phone heard.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "phone/capture.h"
#include "recording_reporter.h"
#include "vphone_process.h"

namespace zorvik::testing {

struct PtyCapture {
  CaptureOutcome result;
  RecordingReporter reporter;
  FrameBuffer frame;  // it held 0x5A bytes before the capture
  bool frameShown = false;
  std::chrono::milliseconds elapsed{0};
  std::chrono::milliseconds cpu{0};  // this process's user and system time
  bool portClosed = false;           // no descriptor of the terminal left open, no handle kept
  int descriptorsWhileOpen = -1;     // of the terminal, counted once the file was read
  bool windowBack = false;           // idle again, and told so
  std::vector<std::string> phoneHeard;

  bool PhoneHeard(std::string_view prefix) const;
  // The one error box, "" when there was none; several are a failure of their own.
  std::string Box() const;
  // CPU time as a share of the time the capture took, in percent.
  double CpuPercent() const;
  // What a failed assertion should show.
  std::string Context() const;
};

inline constexpr std::uint8_t kFrameBefore = 0x5A;

// Captures from `phone`; `dir` is the phone directory of the screen copy.
PtyCapture CaptureFrom(const VphoneProcess& phone, bool pimsMode = false,
                       const std::string& dir = "/");

// The frame a capture of `file` leaves: its start, zeros behind it.
FrameBuffer FrameOf(const std::vector<std::uint8_t>& file);

}  // namespace zorvik::testing
