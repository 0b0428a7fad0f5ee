// The chunk-body scanner, fed the way the transfer feeds it: each row gives
// the bytes the phone sends and says which reads the scanner asks for and
// what it makes of them.
#include "phone/chunk_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

using namespace std::string_literals;
using State = ChunkBodyScan::State;

struct Fed {
  std::vector<std::size_t> reads;
  ChunkBodyScan last;
  std::string data;  // copied out of the bytes fed
};

// Nothing is left to the scanner's goodwill: a read beyond the stream fails the test.
Fed Feed(std::int32_t length, std::string_view stream) {
  Fed fed;
  std::vector<std::uint8_t> received;
  fed.last = ScanChunkBody(length, received);
  while (fed.last.state == State::kNeedMore) {
    fed.reads.push_back(fed.last.more);
    EXPECT_GE(fed.last.more, 1u);
    if (received.size() + fed.last.more > stream.size()) {
      ADD_FAILURE() << "asked past the phone's bytes";
      return fed;
    }
    const std::string_view next = stream.substr(received.size(), fed.last.more);
    received.insert(received.end(), next.begin(), next.end());
    fed.last = ScanChunkBody(length, received);
  }
  fed.data.assign(fed.last.data.begin(), fed.last.data.end());
  return fed;
}

// One block, then `singles` single bytes, then one block of `rest` (0: none).
std::vector<std::size_t> Reads(std::size_t first, std::size_t singles = 0, std::size_t rest = 0) {
  std::vector<std::size_t> reads;
  if (first > 0) reads.push_back(first);
  reads.insert(reads.end(), singles, 1);
  if (rest > 0) reads.push_back(rest);
  return reads;
}

TEST(ChunkBody, TakesTheCrcAndTheDataInTheFewestReads) {
  const std::string block1022(1022, 'd');
  struct Case {
    const char* name;
    std::int32_t length;
    std::string stream;
    std::vector<std::size_t> reads;
    std::uint32_t crc;
    std::string data;
  } cases[] = {
      {"one-digit CRC: all in the first read", 4, "7,data\r\n", Reads(6), 7, "data"},
      {"short CRC, the rest in one read", 10, "123,abcdefghij\r\n", Reads(12, 0, 2), 123,
       "abcdefghij"},
      {"CRC longer than the data: single bytes to the comma", 3, "4294967295,abc\r\n",
       Reads(5, 6, 3), 0xFFFFFFFFu, "abc"},
      {"signed CRC", 1, "-1,x\r\n", Reads(3, 0, 1), 0xFFFFFFFFu, "x"},
      {"data of commas, zeros and line ends", 5, "9,\0,\r\n,\r\n"s, Reads(7), 9, "\0,\r\n,"s},
      {"empty chunk", 0, "0,\r\n", Reads(2), 0, ""},
      {"longest chunk with a one-digit CRC", 1022, "5," + block1022, Reads(1024), 5, block1022},
      {"largest chunk a 10-digit CRC leaves room for", 1013,
       "3000000000," + std::string(1013, 'e') + "\r\n", Reads(1015, 0, 9), 3000000000u,
       std::string(1013, 'e')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed fed = Feed(c.length, c.stream);
    EXPECT_EQ(fed.reads, c.reads);
    ASSERT_EQ(fed.last.state, State::kComplete);
    EXPECT_EQ(fed.last.crc, c.crc);
    EXPECT_EQ(fed.data, c.data);
  }
}

TEST(ChunkBody, SaysWhenABodyBreaksTheBounds) {
  const std::string ones(1100, '1');
  struct Case {
    const char* name;
    std::int32_t length;
    std::string stream;
    std::vector<std::size_t> reads;
    BrokenBody broken;
  } cases[] = {
      {"negative length", -4, "0,abc", {}, BrokenBody::kNegativeLength},
      {"length over the buffer", 1023, "", {}, BrokenBody::kTooLong},
      {"nothing before the comma", 3, ",abc\r\n", Reads(5), BrokenBody::kNoCrc},
      {"no comma in the whole buffer", 3, ones, Reads(5, 1019), BrokenBody::kNoCrc},
      // A zero ends the text in which the comma is looked for.
      {"zero before the comma", 3, "12\0,abc"s + ones, Reads(5, 1019), BrokenBody::kNoCrc},
      {"two-digit CRC and the longest data", 1022, "55," + std::string(1030, 'd'), Reads(1024),
       BrokenBody::kTooLong},
      {"10-digit CRC and a byte too many", 1014, "3000000000," + std::string(1014, 'e'),
       Reads(1016), BrokenBody::kTooLong},
      {"comma found by single bytes, data past the buffer", 500,
       std::string(600, '1') + "," + std::string(500, 'd'), Reads(502, 99), BrokenBody::kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed fed = Feed(c.length, c.stream);
    EXPECT_EQ(fed.reads, c.reads);
    ASSERT_EQ(fed.last.state, State::kBroken);
    EXPECT_EQ(fed.last.broken, c.broken);
  }
}

TEST(ChunkBody, AnswersForWhateverHasComeSoFar) {
  const auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  EXPECT_EQ(ScanChunkBody(10, bytes("12")).more, 10u);  // the first block's remainder
  const ChunkBodyScan early = ScanChunkBody(2, bytes("1,ab,"));
  ASSERT_EQ(early.state, State::kComplete);  // bytes behind the data are not the body's
  EXPECT_EQ(std::string(early.data.begin(), early.data.end()), "ab");
}

}  // namespace
}  // namespace zorvik
