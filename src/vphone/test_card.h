// The virtual phone's screen: a test card of 176 x 220 pixel words.
//
// It is meant to be recognised at a glance (a white border, "ZORVIK",
// colour bars, ramps) and to betray a wrong pixel conversion: every one of
// the 32 bits of the word is set somewhere, blue is spread over both of its
// fields (bits 3-0 and 23-20) and bits 19-18, and the unused bits 17-16 and
// 31-24 are set in places that must come out exactly like their neighbours.
//
// Rows, top to bottom (a 2-pixel border of all-ones words around it all):
//   2-27     "ZORVIK" in light letters on dark blue
//   28-87    eight colour bars, 22 pixels each: white, yellow, cyan, green,
//            magenta, red, blue, black; unused bits differ from bar to bar,
//            and the blue bar alternates its blue field from row to row
//   90-169   ramps from 0 to full, left to right, 16 rows each: red, green,
//            blue in bits 23-20 and 19-18, blue in bits 3-0 and 19-18, grey
//   172-187  sixteen patches, bit 0 to bit 15 set alone, one bit each
//   189-204  sixteen patches, bit 16 to bit 31 set alone
//   207-217  mid grey with the unused bits set at random (fixed seed)
#pragma once

#include <cstdint>
#include <vector>

namespace zorvik::vphone {

// The card as a raw screen file: RawFrameSize bytes, words least
// significant byte first. The same bytes on every call.
std::vector<std::uint8_t> MakeTestCard();

// The word of pixel (x, y) on the card.
std::uint32_t TestCardWord(int x, int y);

}  // namespace zorvik::vphone
