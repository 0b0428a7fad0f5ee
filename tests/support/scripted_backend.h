// A PortBackend that plays a script instead of talking to a device, for
// tests and fuzzers.
//
// Incoming bytes are fed as pieces, each readable from a given time on the
// backend's fake clock. The clock stands still while bytes are read; a read
// that finds nothing moves it on to the next piece's time when that falls
// within the wait, else by the whole wait. So a time limit passes at once,
// with no sleeping, and a test can tell exactly when each byte was seen.
//
//   ScriptedBackend port;
//   port.Feed("ATZ\r\nOK\r\n");          // readable at once
//   port.Feed("+CME ERROR: 4\r\n", 500); // readable from 500 ms on
//   port.onWrite = [&](std::string_view) { port.Feed("OK\r\n", port.now + 10); };
//   Port open = *Port::Open(port, "/dev/ttyFAKE", 115200);
//   SerialLink link(open);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/port.h"
#include "link/port_backend.h"

namespace zorvik::testing {

class ScriptedBackend : public PortBackend {
 public:
  // Makes `bytes` readable from fake time `atMs` on, behind every piece that
  // is readable no later than that.
  void Feed(std::string_view bytes, std::uint64_t atMs = 0);
  // Makes `bytes` readable once the first line has been written: a phone's
  // whole side of a dialogue that begins with a command, which the set-up's
  // drop of stale input before its first command must not take.
  void FeedOnceWritten(std::string_view bytes) { held_.append(bytes); }
  // Bytes fed and not read yet, whatever their time.
  std::size_t PendingBytes() const;

  Result<PortId> OpenPort(const std::string& device, std::int32_t baud) override;
  void ClosePort(PortId handle) override;
  std::span<const std::uint8_t> ReadSome(PortId handle, std::size_t maxLen,
                                         std::uint32_t waitMs) override;
  void Write(PortId handle, std::span<const std::uint8_t> bytes) override;
  std::uint64_t NowMs() override { return now; }

  // The fake clock in ms; a test may set its start.
  std::uint64_t now = 0;

  // OpenPort: with failOpen it fails with openError as the reason.
  bool failOpen = false;
  std::string openError = "No such file or directory";
  PortId handle = 3;  // what a successful OpenPort returns

  // What the link did.
  std::string openedDevice;
  std::int32_t openedBaud = 0;
  int openCalls = 0;
  int closeCalls = 0;
  bool isOpen = false;
  std::string written;             // every byte written, in order
  std::size_t readCalls = 0;       // ReadSome calls, successful or not
  std::vector<std::size_t> asked;  // maxLen of every ReadSome call

  // Called after each Write with the bytes just written, e.g. to feed the
  // reply a phone would give.
  std::function<void(std::string_view)> onWrite;
  // Called after each ReadSome with the clock as it then stands, e.g. to ask
  // for a stop at a given moment.
  std::function<void(std::uint64_t now)> onRead;

 private:
  struct Piece {
    std::uint64_t atMs;
    std::string bytes;
  };
  std::vector<Piece> pieces_;  // in time order; the front one may be partly read
  std::size_t frontRead_ = 0;
  std::vector<std::uint8_t> out_;  // what the last ReadSome handed out
  std::string held_;               // FeedOnceWritten's bytes, until the first write
};

// `backend` opened as a port, as the link and the dialogue take it.
Port OpenScriptedPort(ScriptedBackend& backend, std::int32_t baud = 115200);

}  // namespace zorvik::testing
