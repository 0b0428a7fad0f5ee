/*
 * Builds the texts of both sides of the dialogue. Command lines come out without a line end, while
 * the file header and the chunk parts carry theirs. A chunk is head, data and tail in that order,
 * so a sender may also write the three one by one.
 */
#include "phone/wire.h"

#include "crc/crc32.h"

namespace zorvik {
namespace {

// `word`, `between` and `name` between double quotes.
std::string Command(std::string_view word, std::string_view between, std::string_view name) {
  std::string line(word);
  line += between;
  line += '"';
  line += name;
  line += '"';
  return line;
}

}  // namespace

std::string FormatChangeDir(std::string_view dir) { return Command(kChangeDirCommand, "=", dir); }

std::string FormatReadFile(std::string_view name) {
  return Command(kReadFileCommand, "=-1,", name);
}

std::string FormatDeleteFile(std::string_view name) {
  return Command(kDeleteFileCommand, "=-1,", name);
}

std::string FormatFileHeader(std::string_view name, std::int64_t size) {
  std::string line(kFileHeaderPrefix);
  line += '"';
  line += name;
  line += "\",0,0,0,";
  line += std::to_string(size);
  line += kLineEnd;
  return line;
}

// The length counts the data alone, not the CRC text or its comma: three bytes with CRC text "7"
// give "+FSRD: 3", CR LF, "7,".
std::string FormatChunkHead(std::size_t length, std::string_view crcText) {
  std::string head(kChunkHeaderPrefix);
  head += std::to_string(length);
  head += kLineEnd;
  head += crcText;
  head += ',';
  return head;
}

// The data has no line end of its own, so the tail opens with one to put the closing words on
// their own line.
std::string FormatChunkTail() {
  std::string tail(kLineEnd);
  tail += kChunkClosingLine;
  tail += kLineEnd;
  return tail;
}

std::string FormatChunk(std::string_view data, std::string_view crcText) {
  std::string chunk = FormatChunkHead(data.size(), crcText);
  chunk += data;
  chunk += FormatChunkTail();
  return chunk;
}

std::string FormatChunk(std::string_view data) {
  // The CRC routine takes a 32-bit length, so the data must be shorter than 4 GiB.
  return FormatChunk(
      data, std::to_string(CalcCrc32(0, data.data(), static_cast<std::uint32_t>(data.size()))));
}

}  // namespace zorvik
