// What a capture tells while it runs, on the thread that runs it: the step
// that starts, the steps the phone answered "OK", the file's bytes as they
// come, and every line either way. The front ends turn these into their own
// texts (phone/step_status.h gives the system's); a front end that runs the
// capture on a thread of its own carries them over to its own thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "link/serial_link.h"
#include "phone/outcome.h"

namespace zorvik {

class CaptureObserver : public LineWatcher {
 public:
  // `about` is what the step is about, UTF-8 for showing: the directory,
  // the file's name; empty for the others.
  virtual void StepStarted(Step /*step*/, std::string_view /*about*/) {}
  // The step's command was answered "OK" (ATZ's and the set-up's results,
  // which the capture does not examine, excepted).
  virtual void StepSucceeded(Step /*step*/) {}

  // A file header announced `size` bytes; a second header starts the file again.
  virtual void FileAnnounced(std::int64_t /*size*/) {}
  // The data of one chunk, to go at `offset` of the file, as it arrived
  // (its CRC is judged at the end): a front end can draw the rows that came.
  virtual void ChunkArrived(std::int64_t /*offset*/, std::span<const std::uint8_t> /*data*/) {}

  void LineSent(std::string_view /*line*/) override {}
  void LineReceived(std::string_view /*line*/) override {}
};

// For operations whose progress nobody watches.
class Unobserved final : public CaptureObserver {};

}  // namespace zorvik
