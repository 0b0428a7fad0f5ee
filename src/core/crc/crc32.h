// CRC-32 of the phone's file chunks: the reflected 0xEDB88320 polynomial,
// the same values as zlib's crc32() with the same three arguments.
#pragma once

#include <cstdint>

namespace zorvik {

// `start` chains blocks: CalcCrc32(CalcCrc32(0, a, na), b, nb) is the CRC of a
// followed by b. A null `data` gives 0 whatever the other arguments are.
std::uint32_t CalcCrc32(std::uint32_t start, const void* data, std::uint32_t length);

}  // namespace zorvik
