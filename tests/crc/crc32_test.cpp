// CalcCrc32 against zlib's crc32, which computes the same standard CRC-32.
#include "crc/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zorvik {
namespace {

// zlib returns an unsigned long, which can be 64 bits wide, so the result is narrowed to compare
// with a 32-bit value.
std::uint32_t Reference(std::uint32_t start, const std::uint8_t* data, std::size_t length) {
  return static_cast<std::uint32_t>(crc32(start, data, static_cast<uInt>(length)));
}

// The generator comes by reference and moves on one step per byte, keeping the low eight bits.
// With the fixed seeds of the callers, a failure comes back with the same bytes on the next run.
std::vector<std::uint8_t> RandomBytes(std::size_t size, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Fixed results that don't go through zlib, so they hold even if both implementations were called
// wrongly in the same way.
TEST(Crc32, KnownValues) {
  const std::string check = "123456789";
  EXPECT_EQ(CalcCrc32(0, check.data(), 9), 0xCBF43926u);
  EXPECT_EQ(CalcCrc32(0, "a", 1), 0xE8B7BE43u);
  const std::vector<std::uint8_t> zeros(32, 0);
  EXPECT_EQ(CalcCrc32(0, zeros.data(), 32), 0x190A55ADu);
  const std::vector<std::uint8_t> ones(32, 0xFF);
  EXPECT_EQ(CalcCrc32(0, ones.data(), 32), 0xFF6CAB0Bu);
}

// Every length from 0 to a few kilobytes crosses each way through the loop
// (single bytes, eight-byte passes, the interleaved braids) and every tail
// length; odd offsets put the block off any alignment.
TEST(Crc32, MatchesZlibForEveryLengthOffsetAndStart) {
  std::mt19937 random(20240601);
  // The 16 spare bytes leave room for the offset: length 4095 starts at offset 7 and ends at byte
  // 4102 of 4112.
  const std::vector<std::uint8_t> bytes = RandomBytes(4096 + 16, random);
  for (std::size_t length = 0; length <= 4096; ++length) {
    const std::size_t offset = length % 8;
    // Every third length starts from 0, the rest from a random value. As 3 and 8 have no common
    // factor, both kinds of start meet all eight offsets.
    const std::uint32_t start = length % 3 == 0 ? 0u : static_cast<std::uint32_t>(random());
    const std::uint8_t* p = bytes.data() + offset;
    ASSERT_EQ(CalcCrc32(start, p, static_cast<std::uint32_t>(length)), Reference(start, p, length))
        << "length " << length << " offset " << offset << " start " << start;
  }
}

TEST(Crc32, MatchesZlibOnLargeBlocks) {
  std::mt19937 random(7);
  // 154880 is a multiple of 8, 154881 leaves one byte over, and 2^20 + 37 leaves five.
  for (std::size_t size : {std::size_t{154880}, std::size_t{154881}, std::size_t{1} << 20,
                           std::size_t{(1 << 20) + 37}}) {
    const std::vector<std::uint8_t> bytes = RandomBytes(size, random);
    for (std::uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
      EXPECT_EQ(CalcCrc32(start, bytes.data(), static_cast<std::uint32_t>(size)),
                Reference(start, bytes.data(), size))
          << size;
    }
  }
}

TEST(Crc32, StartValueChainsBlocks) {
  std::mt19937 random(99);
  const std::vector<std::uint8_t> bytes = RandomBytes(3000, random);
  const std::uint32_t whole = CalcCrc32(0, bytes.data(), 3000);
  // Splits go one by one from 0 to 80, then in steps of 97: 177, 274 and so on up to 2990. Split 0
  // makes the first block empty, so its result must be a start that changes nothing.
  for (std::uint32_t split = 0; split <= 3000; split += (split < 80 ? 1 : 97)) {
    const std::uint32_t first = CalcCrc32(0, bytes.data(), split);
    EXPECT_EQ(CalcCrc32(first, bytes.data() + split, 3000 - split), whole) << split;
  }
  // Chunk by chunk, as the phone's file comes.
  std::uint32_t running = 0;
  for (std::uint32_t at = 0; at < 3000; at += 1000) running = CalcCrc32(running, &bytes[at], 1000);
  EXPECT_EQ(running, whole);
}

TEST(Crc32, NullDataGivesZeroAndAnEmptyBlockGivesTheStart) {
  const std::uint8_t byte = 0x5A;
  for (std::uint32_t start : {0u, 1u, 0xCBF43926u, 0xFFFFFFFFu}) {
    // A null pointer outranks both the start and the length: even 0xFFFFFFFF must give 0 without a
    // byte being read.
    for (std::uint32_t length : {0u, 1u, 8u, 1000u, 0xFFFFFFFFu}) {
      EXPECT_EQ(CalcCrc32(start, nullptr, length), 0u) << start << " " << length;
    }
    // With a real pointer and no bytes the start comes back unchanged, unlike the null case.
    EXPECT_EQ(CalcCrc32(start, &byte, 0), start);
  }
}

}  // namespace
}  // namespace zorvik
