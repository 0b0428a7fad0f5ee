/*
 * Works out from the bytes so far whether a chunk body is complete, broken or short. It keeps no
 * state: the caller appends what was asked for and passes everything again from the first byte.
 */
#include "phone/chunk_body.h"

#include <string_view>

#include "phone/wire.h"
#include "text/decimal.h"

namespace zorvik {
namespace {

ChunkBodyScan NeedMore(std::size_t count) {
  return {ChunkBodyScan::State::kNeedMore, count, 0, {}, {}};
}

ChunkBodyScan Broken(BrokenBody why) { return {ChunkBodyScan::State::kBroken, 0, 0, {}, why}; }

}  // namespace

ChunkBodyScan ScanChunkBody(std::int32_t length, std::span<const std::uint8_t> received) {
  if (length < 0) return Broken(BrokenBody::kNegativeLength);
  const auto dataLength = static_cast<std::size_t>(length);
  if (dataLength > kMaxChunkLength) return Broken(BrokenBody::kTooLong);
  // The shortest prefix is one CRC digit and the comma, so this block can't run past the body into
  // the closing line.
  const std::size_t first = dataLength + 2;
  const std::size_t count = received.size();
  if (count < first) return NeedMore(first - count);

  // The comma is looked for in the text that a zero byte would end.
  std::size_t comma = 0;
  while (comma < count && received[comma] != ',' && received[comma] != 0) ++comma;
  if (comma == count || received[comma] != ',') {
    return count >= kChunkBody ? Broken(BrokenBody::kNoCrc) : NeedMore(1);
  }
  if (comma == 0) return Broken(BrokenBody::kNoCrc);

  const std::size_t dataStart = comma + 1;
  if (dataStart + dataLength > kChunkBody) return Broken(BrokenBody::kTooLong);
  // With length 10 and CRC text "1234", the first 12 bytes hold 7 data bytes, so 3 more are asked
  // for.
  const std::size_t have = count - dataStart;
  if (have < dataLength) return NeedMore(dataLength - have);

  const std::string_view crcText(reinterpret_cast<const char*>(received.data()), comma);
  // The data is a view into the caller's buffer, valid only while that stays unchanged.
  return {ChunkBodyScan::State::kComplete,
          0,
          static_cast<std::uint32_t>(ParseDecimal(crcText)),
          received.subspan(dataStart, dataLength),
          {}};
}

}  // namespace zorvik
