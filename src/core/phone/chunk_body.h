// The body of one chunk as it arrives: the CRC as decimal text, a comma, then
// exactly the chunk length's data bytes, which may hold any byte, commas and
// zeros included. The scanner is fed the bytes received so far and says what
// to read next; the transfer only reads and feeds it. No I/O here.
//
// What it asks for is the read pattern of a chunk: first length + 2 bytes in
// one block, then single bytes while no comma has come (a zero byte ends the
// text in which the comma is looked for), then one block for the data still
// missing. It never asks for more than the 1024-byte chunk buffer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zorvik {

// Why a body can't be taken.
enum class BrokenBody {
  kNegativeLength,  // the chunk header gave a length below 0
  kTooLong,         // CRC text, comma and data don't fit the chunk buffer
  kNoCrc,           // no text before the comma, or no comma in the whole buffer
};

struct ChunkBodyScan {
  enum class State { kNeedMore, kComplete, kBroken };
  State state = State::kNeedMore;
  std::size_t more = 0;                // kNeedMore: bytes to read behind those received
  std::uint32_t crc = 0;               // kComplete: the CRC the phone sent, by the decimal rule
  std::span<const std::uint8_t> data;  // kComplete: the data, inside the bytes received
  BrokenBody broken{};                 // kBroken
};

// `length` is the chunk header's; `received` the body's bytes so far, from
// its first one (nothing at first).
ChunkBodyScan ScanChunkBody(std::int32_t length, std::span<const std::uint8_t> received);

}  // namespace zorvik
