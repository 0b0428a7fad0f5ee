#include "frame/raw_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/raw_source.h"

namespace zorvik {

RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame) {
  const StdFile file = OpenRawSource(path);
  if (!file) return RawLoadResult::kCannotOpen;

  // Read aside first: a read that gives nothing must leave the frame as it
  // was, and a file longer than a frame stops at RawFrameSize.
  std::vector<std::uint8_t> bytes(RawFrameSize);
  const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (count == 0) return RawLoadResult::kCannotRead;

  std::copy_n(bytes.begin(), count, frame.Bytes().begin());
  return RawLoadResult::kOk;
}

std::string_view RawLoadMessage(RawLoadResult result) {
  switch (result) {
    case RawLoadResult::kOk:
      return {};
    case RawLoadResult::kCannotOpen:
      return kCannotOpenFile;
    case RawLoadResult::kCannotRead:
      return kCannotReadFile;
  }
  return {};
}

}  // namespace zorvik
