// Byte vectors of a phone's side of the dialogue, for the scripted port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_pattern.h"
#include "crc/crc32.h"
#include "phone/wire.h"

namespace zorvik::testing {

inline std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

inline std::uint32_t CrcOf(std::string_view data) {
  return CalcCrc32(0, data.data(), static_cast<std::uint32_t>(data.size()));
}

// One chunk as a phone sends it: header line, CRC text, comma, data, closing line.
// With no CRC text, the data's own CRC.
inline std::string Chunk(std::string_view data, std::string_view crcText = {}) {
  return crcText.empty() ? FormatChunk(data) : FormatChunk(data, crcText);
}

inline std::string Header(std::string_view name, std::int64_t size) {
  return FormatFileHeader(name, size);
}

// The whole reply to AT+FSFR: echo, header, the chunks of `chunkSize`, "OK".
inline std::string FileReply(std::string_view name, std::string_view data,
                             std::size_t chunkSize = 1000) {
  std::string reply = Line(FormatReadFile(name)) + Header(name, data.size());
  for (std::size_t at = 0; at < data.size(); at += chunkSize)
    reply += Chunk(data.substr(at, chunkSize));
  return reply + Line("OK");
}

}  // namespace zorvik::testing
