#include "frame/raw_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "frame/frame_texts.h"
#include "frame/raw_source.h"
#include "sys/file_path.h"
#include "text/fill_in.h"

namespace zorvik {

namespace {

// Bytes of a BMP's file header and the sizes its info header may have.
constexpr std::size_t kBmpHeader = 18;
constexpr std::uint32_t kBmpInfoSizes[] = {12, 40, 52, 56, 64, 108, 124};

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Two bytes "BM" begin many a raw frame's first pixel; a bitmap also has its
// reserved words zero and an info header of a size that exists.
bool LooksLikeBmp(std::span<const std::uint8_t> bytes) {
  if (!StartsWith(bytes, "BM") || bytes.size() < kBmpHeader) return false;
  const std::uint32_t info = LittleEndian32(bytes.subspan(14, 4));
  return LittleEndian32(bytes.subspan(6, 4)) == 0 &&
         std::find(std::begin(kBmpInfoSizes), std::end(kBmpInfoSizes), info) !=
             std::end(kBmpInfoSizes);
}

// Reads a frame's worth aside first: a read that gives nothing must leave
// the frame as it was. The rest is counted, never kept.
RawLoadResult Load(std::FILE* stream, FrameBuffer& frame, RawFileSize& size) {
  std::vector<std::uint8_t> bytes(RawFrameSize);
  const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), stream);
  if (count == 0) return RawLoadResult::kCannotRead;
  std::copy_n(bytes.begin(), count, frame.Bytes().begin());

  size = {count, false};
  while (count == RawFrameSize && size.bytes < kRawCountLimit) {
    const std::size_t more = std::fread(bytes.data(), 1, bytes.size(), stream);
    if (more == 0) break;
    size.bytes += more;
  }
  if (size.bytes >= kRawCountLimit) size = {kRawCountLimit, true};
  return RawLoadResult::kOk;
}

}  // namespace

RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame) {
  RawFileSize size;
  return LoadRawFile(path, frame, size);
}

RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame, RawFileSize& size) {
  std::string reason;
  return LoadRawFile(path, frame, size, reason);
}

RawLoadResult LoadRawFile(const std::string& path, FrameBuffer& frame, RawFileSize& size,
                          std::string& reason) {
  const Result<StdFile> file = OpenRawSource(path);
  if (!file) {
    reason = file.error().reason;
    return RawLoadResult::kCannotOpen;
  }
  const RawLoadResult result = Load(file->get(), frame, size);
  // An ordinary file's size is known without reading it all.
  if (size.atLeast) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(FsPath(path), error);
    if (!error) size = {bytes, false};
  }
  return result;
}

RawLoadResult LoadRawStream(std::FILE* stream, FrameBuffer& frame, RawFileSize& size) {
  return Load(stream, frame, size);
}

std::optional<std::string_view> PictureKindOf(std::span<const std::uint8_t> start) {
  if (StartsWith(start, "\x89PNG\r\n\x1a\n")) return "PNG";
  if (StartsWith(start, "GIF87a") || StartsWith(start, "GIF89a")) return "GIF";
  if (StartsWith(start, "\xff\xd8\xff")) return "JPEG";
  if (LooksLikeBmp(start)) return "BMP";
  return std::nullopt;
}

std::string RawSizeNote(const RawFileSize& size, Language language) {
  const std::string bytes = std::to_string(size.bytes);
  const std::string frame = std::to_string(RawFrameSize);
  if (size.atLeast) return FillIn(Text(FrameText::kRawSizeAtLeast, language), {bytes, frame});
  return FillIn(Text(FrameText::kRawSize, language, size.bytes), {bytes, frame});
}

std::string_view RawLoadMessage(RawLoadResult result, Language language) {
  switch (result) {
    case RawLoadResult::kOk:
      return {};
    case RawLoadResult::kCannotOpen:
      return Text(FrameText::kCannotOpenFile, language);
    case RawLoadResult::kCannotRead:
      return Text(FrameText::kCannotReadFile, language);
  }
  return {};
}

}  // namespace zorvik
