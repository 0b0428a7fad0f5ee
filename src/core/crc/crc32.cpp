// Table-driven, eight bytes a pass (slicing-by-8): table k holds a byte's
// contribution followed by k zero bytes, so the eight look-ups of one pass
// are independent of each other.
//
// A single chain still waits on its own previous pass. Large blocks are
// therefore read as four interleaved braids of 8-byte words: braid j takes
// words j, j + 4, j + 8 ..., each folded with tables that also step over
// the 24 bytes of the other braids, and the four CRCs meet in the last four
// words. The data are still read in order, and the result is the plain
// byte-by-byte CRC.
#include "crc/crc32.h"

#include <array>
#include <cstddef>

namespace zorvik {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;  // 0x04C11DB7 reflected
constexpr std::size_t kBraids = 4;
constexpr std::size_t kWord = 8;
constexpr std::size_t kSkipped = kWord * (kBraids - 1);  // bytes of the other braids

using Table = std::array<std::uint32_t, 256>;
using Slices = std::array<Table, kWord>;

constexpr Table MakeByteTable() {
  Table table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? (c >> 1) ^ kPolynomial : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr Table kByteTable = MakeByteTable();

// Slice k: a byte followed by `zeros` + k zero bytes.
constexpr Slices MakeSlices(std::size_t zeros) {
  Table shifted = kByteTable;
  for (std::size_t z = 0; z < zeros; ++z) {
    for (std::uint32_t& v : shifted) v = (v >> 8) ^ kByteTable[v & 0xFFu];
  }
  Slices slices{};
  slices[0] = shifted;
  for (std::size_t k = 1; k < kWord; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t prev = slices[k - 1][i];
      slices[k][i] = (prev >> 8) ^ kByteTable[prev & 0xFFu];
    }
  }
  return slices;
}

constexpr Slices kSlices = MakeSlices(0);
constexpr Slices kBraidSlices = MakeSlices(kSkipped);

// Known values of the byte table, so a mistake in the generator fails the build.
static_assert(kByteTable[1] == 0x77073096u);
static_assert(kByteTable[128] == 0xEDB88320u);
static_assert(kByteTable[255] == 0x2D02EF8Du);
static_assert(kSlices[0][255] == 0x2D02EF8Du);

// Little-endian whatever the machine; compilers turn this into one load.
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// One pass: the register c (not inverted) after the eight bytes at p.
inline std::uint32_t Fold8(const Slices& t, std::uint32_t c, const std::uint8_t* p) {
  const std::uint32_t lo = LoadLe32(p) ^ c;
  const std::uint32_t hi = LoadLe32(p + 4);
  return t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
         t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
}

}  // namespace

std::uint32_t CalcCrc32(std::uint32_t start, const void* data, std::uint32_t length) {
  if (data == nullptr) return 0;
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t c = start ^ 0xFFFFFFFFu;
  std::size_t n = length;

  constexpr std::size_t kRound = kBraids * kWord;
  if (n >= 2 * kRound) {
    std::uint32_t c0 = c;
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
    std::uint32_t c3 = 0;
    // All rounds but the last: each braid's CRC as if the others were zeros.
    for (std::size_t rounds = n / kRound; rounds > 1; --rounds) {
      c0 = Fold8(kBraidSlices, c0, p);
      c1 = Fold8(kBraidSlices, c1, p + kWord);
      c2 = Fold8(kBraidSlices, c2, p + 2 * kWord);
      c3 = Fold8(kBraidSlices, c3, p + 3 * kWord);
      p += kRound;
      n -= kRound;
    }
    // The last round joins them: each braid's CRC lines up with its next word.
    c = Fold8(kSlices, c0, p);
    c = Fold8(kSlices, c ^ c1, p + kWord);
    c = Fold8(kSlices, c ^ c2, p + 2 * kWord);
    c = Fold8(kSlices, c ^ c3, p + 3 * kWord);
    p += kRound;
    n -= kRound;
  }
  for (; n >= kWord; n -= kWord, p += kWord) c = Fold8(kSlices, c, p);
  for (; n > 0; --n, ++p) c = kByteTable[(c ^ *p) & 0xFFu] ^ (c >> 8);

  return c ^ 0xFFFFFFFFu;
}

}  // namespace zorvik
