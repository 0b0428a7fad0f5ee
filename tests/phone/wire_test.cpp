// The wire's formatters, pinned to the bytes on the line, and read back by
// the reader's own rules.
#include "phone/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/chunk_body.h"
#include "phone/reply.h"

namespace zorvik {
namespace {

using namespace std::string_literals;

// The formatters for commands and phone replies are checked twice: against literal bytes here,
// then by feeding their output to the parsers. A chunk is a length line, a body of CRC, comma and
// data, and a closing part. The round trip follows that order, handing the body to the scanner in
// the amounts it asks for.
TEST(Wire, FormattersGiveTheseBytes) {
  struct Case {
    std::string made;
    std::string bytes;
  } cases[] = {
      {FormatChangeDir("/"), "AT+FSCD=\"/\""},
      {FormatReadFile("screenshot.raw"), "AT+FSFR=-1,\"screenshot.raw\""},
      {FormatDeleteFile("\xD1\x84.raw"), "AT+FSFE=-1,\"\xD1\x84.raw\""},
      {FormatFileHeader("screenshot.raw", 154880), "+FSFR: \"screenshot.raw\",0,0,0,154880\r\n"},
      {FormatFileHeader("", -1), "+FSFR: \"\",0,0,0,-1\r\n"},
      // The CRC-32 of "123456789" is 0xCBF43926.
      {FormatChunk("123456789"), "+FSRD: 9\r\n3421780262,123456789\r\n+FSRD: END\r\n"},
      {FormatChunk(""), "+FSRD: 0\r\n0,\r\n+FSRD: END\r\n"},
      {FormatChunk("a,\0\r\n"s, "-1"), "+FSRD: 5\r\n-1,a,\0\r\n\r\n+FSRD: END\r\n"s},
      {FormatChunkHead(1000, "7") + "|" + FormatChunkTail(),
       "+FSRD: 1000\r\n7,|\r\n+FSRD: END\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.bytes);
}

TEST(Wire, ReaderTakesBackWhatThePhoneWrites) {
  const FileHeaderResult header = ParseFileHeader(FormatFileHeader("a,b.raw", 154880));
  ASSERT_TRUE(header.header);
  EXPECT_EQ(header.header->name, "a,b.raw");
  EXPECT_EQ(header.header->size, 154880);

  // The data holds the wire's own separators, so a reader that searched for an end instead of
  // counting bytes would fail.
  for (const std::string& data :
       {""s, "x"s, "1,2\0\r\n"s, std::string(kMaxChunkLength - 10, ',')}) {
    SCOPED_TRACE(data.size());
    const std::string chunk = FormatChunk(data);
    // The first line end closes the header, because the data comes only after it.
    const std::size_t headerEnd = chunk.find(kLineEnd);
    const std::int32_t length = ParseChunkLength(std::string_view(chunk).substr(0, headerEnd));
    ASSERT_EQ(length, static_cast<std::int32_t>(data.size()));
    // The header with its line end must fit the room the reader sets aside for that line.
    EXPECT_LE(headerEnd + kLineEnd.size(), kChunkHeaderLine);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
    // A view into chunk, which has to outlive it.
    const std::span<const std::uint8_t> body(bytes + headerEnd + kLineEnd.size(),
                                             chunk.size() - headerEnd - kLineEnd.size());
    // Fed as much as the scanner asks for, it ends where the closing part begins.
    std::size_t count = 0;
    ChunkBodyScan scan = ScanChunkBody(length, {});
    while (scan.state == ChunkBodyScan::State::kNeedMore) {
      count += scan.more;
      // Asking past the body must stop the test here, since first(count) requires count to be
      // within the span.
      ASSERT_LE(count, body.size());
      scan = ScanChunkBody(length, body.first(count));
    }
    ASSERT_EQ(scan.state, ChunkBodyScan::State::kComplete);
    EXPECT_EQ(std::string(scan.data.begin(), scan.data.end()), data);
    // What the scanner never asked for must be exactly the closing part, so it neither stops short
    // nor eats into it.
    const std::string rest(body.begin() + static_cast<std::ptrdiff_t>(count), body.end());
    EXPECT_EQ(rest, FormatChunkTail());
  }
}

}  // namespace
}  // namespace zorvik
