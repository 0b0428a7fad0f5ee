// Helpers for the model tests: talking to the model one line at a time, and
// taking its chunks apart the way the reader on the computer does.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_pattern.h"
#include "phone/reply.h"
#include "phone/wire.h"
#include "vphone/phone_model.h"

namespace zorvik::vphone::testing {

using zorvik::testing::Pattern;

inline std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t from = 0,
                        std::size_t count = std::string::npos) {
  return std::string(bytes.begin(), bytes.end()).substr(from, count);
}

// The reference CRC, from zlib, so the phone's CRC is checked by a second
// implementation and not by the one it uses.
inline std::uint32_t ReferenceCrc(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Everything the model answers to `line` (sent with CR LF), all of which
// must go out at once.
inline std::string Say(PhoneModel& phone, std::string_view line) {
  const PhoneAnswer answer = phone.Receive(std::string(line) + "\r\n");
  std::string bytes;
  for (const Emission& emission : answer.emissions) {
    if (emission.hangUp || emission.delayMs != 0) return "<not at once>";
    bytes += emission.bytes;
  }
  return bytes;
}

inline std::vector<Emission> Emissions(PhoneModel& phone, std::string_view line) {
  return phone.Receive(std::string(line) + "\r\n").emissions;
}

// The chunk as the phone writes it, with the reference CRC.
inline std::string ChunkBytes(std::string_view data) {
  return FormatChunk(data, std::to_string(ReferenceCrc(data)));
}

struct ReadChunk {
  std::string headerLine;
  std::string crcText;
  std::string data;
  std::string closingLine;
};

// Takes a chunk apart by the reader's rules: the length from the eighth
// character of the header line, the CRC up to the first comma, exactly that
// many data bytes, a line end, the closing line. Nothing when the bytes
// don't follow them to the last byte.
inline std::optional<ReadChunk> ParseChunk(std::string_view bytes) {
  ReadChunk chunk;
  const std::size_t headerEnd = bytes.find("\r\n");
  if (headerEnd == std::string_view::npos) return std::nullopt;
  chunk.headerLine = std::string(bytes.substr(0, headerEnd));
  const std::int32_t length = ParseChunkLength(chunk.headerLine);
  bytes.remove_prefix(headerEnd + 2);
  const std::size_t comma = bytes.find(',');
  if (length < 0 || comma == std::string_view::npos) return std::nullopt;
  chunk.crcText = std::string(bytes.substr(0, comma));
  bytes.remove_prefix(comma + 1);
  if (bytes.size() < static_cast<std::size_t>(length) + 2) return std::nullopt;
  chunk.data = std::string(bytes.substr(0, static_cast<std::size_t>(length)));
  bytes.remove_prefix(static_cast<std::size_t>(length));
  if (!bytes.starts_with("\r\n") || !bytes.ends_with("\r\n")) return std::nullopt;
  chunk.closingLine = std::string(bytes.substr(2, bytes.size() - 4));
  if (chunk.closingLine.empty() || chunk.closingLine.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  return chunk;
}

}  // namespace zorvik::vphone::testing
