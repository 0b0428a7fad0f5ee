// One capture measured from outside: zorvik-vphone on a pseudo-terminal,
// zorvik-cli capturing from it, both run as they are shipped.
//
// The phone's log of received lines is a FIFO that the benchmark reads, so
// every line is timed the moment the phone has taken it in; the CLI's own
// processor time and peak memory come from wait4() when it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfer_span.h"

namespace zorvik::bench {

struct CaptureSetup {
  std::string binDir;        // where zorvik-cli and zorvik-vphone are
  std::uint32_t baud = 0;    // the phone's pacing; 0 sends at once
  bool silentPhone = false;  // the phone answers nothing
  int count = 1;             // above 1: one series of this many, --interval 0
};

struct CaptureRun {
  std::string error;                     // empty when the run went as expected
  double wallS = 0;                      // the CLI from start to exit
  double cpuS = 0;                       // the CLI's user + system time
  long maxRssKib = 0;                    // the CLI's peak memory
  std::optional<TransferSpan> transfer;  // none for a silent phone (the first of a series)
  DialogueBytes dialogue;                // every byte either way (a single capture's)
  int captures = 1;                      // what the run took, one picture each
};

// A silent phone is expected to make the capture fail; any other phone to
// deliver its screen byte for byte, every time in a series.
CaptureRun RunCapture(const CaptureSetup& setup);

// Captures stopped while the phone holds its answer to AT+SOS: a session run
// on a thread of its own and asked to stop, and zorvik-cli sent SIGINT.
struct StopRuns {
  std::string error;              // empty when every stop went as expected
  std::vector<double> sessionMs;  // the request to Run's return, the port given back
  std::vector<double> signalMs;   // the signal to the program's end
};
StopRuns RunStops(const std::string& binDir, int runs);

// The window (zorvik-window-bench, the window's own code on Qt's offscreen
// platform) against a phone paced at `baud`: one picture, or `live` of them
// in live mode, the picture asked to repaint every 10 ms when `heartbeat`.
struct WindowSetup {
  std::string binDir;
  std::uint32_t baud = 0;
  int live = 0;  // 0: one picture by "Снимок..."
  bool heartbeat = false;
};

struct WindowRun {
  std::string error;  // empty when every capture ended in a picture
  int pictures = 0;
  double wallS = 0;         // from the request to the run's end
  double lastPictureS = 0;  // from the request to the last picture
  double cpuS = 0;          // the window process's, both its threads
  double longestGapMs = 0;  // between two repaints of the picture, with the heartbeat
  int paints = 0;
};
WindowRun RunWindow(const WindowSetup& setup);

}  // namespace zorvik::bench
