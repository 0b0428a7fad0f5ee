// The chunk-body scanner, fed as the transfer feeds it, against a second,
// plainly written form of the body's rule that looks at the phone's bytes as
// a whole: the same reads in the same order, the same outcome, the same CRC
// and data. Each read the scanner asks for stays inside the chunk buffer.
//
// Input: two bytes, the chunk length as a little-endian signed 16-bit number
// (negative and oversized lengths included), then the phone's bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phone/chunk_body.h"
#include "phone/wire.h"
#include "require.h"
#include "text/decimal.h"

namespace {

using namespace zorvik;

enum class End { kComplete, kBroken, kRanOut };

struct Outcome {
  std::vector<std::size_t> reads;
  End end = End::kRanOut;
  BrokenBody broken{};
  std::uint32_t crc = 0;
  std::string data;
  bool operator==(const Outcome&) const = default;
};

Outcome Scanned(std::int32_t length, std::string_view phone) {
  Outcome out;
  std::vector<std::uint8_t> received;
  ChunkBodyScan scan = ScanChunkBody(length, received);
  while (scan.state == ChunkBodyScan::State::kNeedMore) {
    Require(scan.more >= 1, "a read asks for one byte at least");
    Require(received.size() + scan.more <= kChunkBody, "a read stays inside the chunk buffer");
    out.reads.push_back(scan.more);
    if (received.size() + scan.more > phone.size()) return out;  // the read times out
    const std::string_view next = phone.substr(received.size(), scan.more);
    received.insert(received.end(), next.begin(), next.end());
    scan = ScanChunkBody(length, received);
  }
  if (scan.state == ChunkBodyScan::State::kBroken) {
    out.end = End::kBroken;
    out.broken = scan.broken;
    return out;
  }
  const std::uint8_t* begin = received.data();
  Require(
      scan.data.data() >= begin && scan.data.data() + scan.data.size() <= begin + received.size(),
      "the data lie inside the bytes received");
  out.end = End::kComplete;
  out.crc = scan.crc;
  out.data.assign(scan.data.begin(), scan.data.end());
  return out;
}

// The rule as a reader of the whole stream would state it.
Outcome Plain(std::int32_t length, std::string_view phone) {
  Outcome out;
  const auto broken = [&](BrokenBody why) {
    out.end = End::kBroken;
    out.broken = why;
    return out;
  };
  if (length < 0) return broken(BrokenBody::kNegativeLength);
  const auto n = static_cast<std::size_t>(length);
  if (n + 2 > kChunkBody) return broken(BrokenBody::kTooLong);

  std::size_t have = 0;
  const auto read = [&](std::size_t count) {
    out.reads.push_back(count);
    if (have + count > phone.size()) return false;
    have += count;
    return true;
  };
  // The comma counts only ahead of any zero byte.
  const std::size_t stop = phone.find_first_of(std::string_view(",\0", 2));
  const bool hasComma = stop != std::string_view::npos && phone[stop] == ',';
  if (!read(n + 2)) return out;
  while (!(hasComma && stop < have)) {
    if (have == kChunkBody) return broken(BrokenBody::kNoCrc);
    if (!read(1)) return out;
  }
  if (stop == 0) return broken(BrokenBody::kNoCrc);
  const std::size_t end = stop + 1 + n;
  if (end > kChunkBody) return broken(BrokenBody::kTooLong);
  if (have < end && !read(end - have)) return out;
  out.end = End::kComplete;
  out.crc = static_cast<std::uint32_t>(ParseDecimal(phone.substr(0, stop)));
  out.data = std::string(phone.substr(stop + 1, n));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto length = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::string_view phone(reinterpret_cast<const char*>(data + 2), size - 2);
  Require(Scanned(length, phone) == Plain(length, phone), "the scanner follows the body's rule");

  // Bytes the transfer would never hand over at once are taken too, and
  // nothing is read outside them.
  const std::span<const std::uint8_t> all(data + 2, size - 2);
  const ChunkBodyScan whole = ScanChunkBody(length, all);
  if (whole.state == ChunkBodyScan::State::kComplete) {
    Require(whole.data.data() >= all.data() &&
                whole.data.data() + whole.data.size() <= all.data() + all.size(),
            "the data lie inside the bytes given");
  }
  return 0;
}
