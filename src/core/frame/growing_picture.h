// The picture while a capture's file comes in: the new frame's pixels drawn
// over the picture shown before, each as soon as its four bytes are in, so
// that the area fills from the top; and the picture before, whole, when the
// capture does not end in a frame. No I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "frame/frame.h"

namespace zorvik {

// Rows first to last, both included.
struct RowSpan {
  int first = 0;
  int last = 0;
};

class GrowingPicture {
 public:
  // A capture begins: the new frame grows over `before`.
  void Start(const Picture& before);
  // The file starts again (a second header): the picture before shows whole.
  void Restart();
  // The file's bytes at `offset`, in the order the transfer hands them on.
  // The rows that changed, or nothing when no pixel did (bytes past the
  // frame, or no word completed).
  std::optional<RowSpan> Add(std::int64_t offset, std::span<const std::uint8_t> data);

  const Picture& Shown() const { return shown_; }
  const Picture& Before() const { return before_; }

 private:
  Picture before_;
  Picture shown_;
  FrameBuffer bytes_;
};

}  // namespace zorvik
