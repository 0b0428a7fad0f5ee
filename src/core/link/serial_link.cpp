// Line and block framing on top of a PortBackend.
//
// Every read measures its limit on the backend's clock from the start of the
// call and hands the time still left to ReadSome, which does the waiting; a
// limit of 0 therefore makes exactly one read attempt. Nothing carries over
// between calls except the bytes still queued in the port.
#include "link/serial_link.h"

#include <algorithm>
#include <string>

namespace zorvik {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Time left of `limitMs` since `startMs`, as the next wait.
std::uint32_t Remaining(PortBackend& backend, std::uint64_t startMs, std::uint32_t limitMs) {
  const std::uint64_t elapsed = backend.NowMs() - startMs;
  return elapsed >= limitMs ? 0 : static_cast<std::uint32_t>(limitMs - elapsed);
}

bool LimitPassed(PortBackend& backend, std::uint64_t startMs, std::uint32_t limitMs) {
  return backend.NowMs() - startMs >= limitMs;
}

}  // namespace

std::int32_t SerialLink::Open(const char* portName, std::int32_t baud, std::int32_t parity) {
  return backend_.OpenPort(portName == nullptr ? std::string() : std::string(portName), baud,
                           parity);
}

void SerialLink::Close(std::int32_t handle) {
  if (handle < 0) return;
  backend_.ClosePort(handle);
}

bool SerialLink::ReadBlock(std::int32_t handle, std::span<std::uint8_t> buffer,
                           std::uint32_t limitMs) {
  if (buffer.empty()) return true;
  const std::uint64_t start = backend_.NowMs();
  std::size_t stored = 0;
  for (;;) {
    // Ask for exactly what is missing, so that bytes behind the block stay queued.
    const std::size_t missing = buffer.size() - stored;
    const std::size_t got = backend_.ReadSome(handle, buffer.data() + stored, missing,
                                              Remaining(backend_, start, limitMs));
    stored += std::min(got, missing);
    if (stored == buffer.size()) return true;
    if (LimitPassed(backend_, start, limitMs)) return false;
  }
}

bool SerialLink::ReadLine(std::int32_t handle, std::span<char> buffer, std::uint32_t limitMs) {
  std::fill(buffer.begin(), buffer.end(), '\0');
  if (buffer.empty()) return true;
  const std::uint64_t start = backend_.NowMs();
  std::size_t count = 0;
  for (;;) {
    // One byte at a time: whatever follows the line end belongs to the next read.
    std::uint8_t byte = 0;
    if (backend_.ReadSome(handle, &byte, 1, Remaining(backend_, start, limitMs)) == 1) {
      const char c = static_cast<char>(byte);
      // A LF opening a line is the tail of a CR LF whose CR ended the previous
      // read at maxLen; any other lone CR or LF is kept as text.
      if (!(c == kLf && count == 0)) {
        buffer[count++] = c;
        if (count >= 2 && buffer[count - 2] == kCr && buffer[count - 1] == kLf) {
          buffer[count - 2] = '\0';  // the LF stays behind the text's end
          count -= 2;
          if (count > 0) return true;
          buffer[1] = '\0';  // an empty line: start over, leaving nothing behind
        } else if (count == buffer.size()) {
          return true;
        }
      }
    }
    if (LimitPassed(backend_, start, limitMs)) return false;
  }
}

void SerialLink::SendLine(std::int32_t handle, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  backend_.Write(handle, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

std::string_view LineText(std::span<const char> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

}  // namespace zorvik
