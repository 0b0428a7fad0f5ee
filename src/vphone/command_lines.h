// The command lines that reach the virtual phone, cut out of the byte stream.
// A line ends with CR LF, as the tool sends it, or with a bare CR or a bare
// LF, as a terminal program may send it. No I/O here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorvik::vphone {

// The longest line kept; bytes beyond it are dropped up to the line end, so a
// runaway sender cannot make the phone grow without bound.
inline constexpr std::size_t kMaxCommandLine = 4096;

class CommandLineSplitter {
 public:
  // Appends to `lines` every line that `bytes` complete, without its line
  // end. Empty lines (the LF of a CR LF split across calls among them) are
  // not lines.
  void Feed(std::span<const std::uint8_t> bytes, std::vector<std::string>& lines);

 private:
  std::string partial_;
  bool afterCr_ = false;  // a LF right behind a CR belongs to it
};

}  // namespace zorvik::vphone
