// One AT+FSFR dialogue. The file header names the file and its size; every
// chunk is prompted with "##>" and comes as a header line, the CRC text, a
// comma, the data and a closing line; the phone's "OK" or "+CME ERROR:" ends it.
#include "phone/file_transfer.h"

#include <algorithm>
#include <array>
#include <new>

#include "crc/crc32.h"
#include "phone/chunk_body.h"
#include "phone/command_text.h"
#include "phone/phone_texts.h"
#include "phone/reply.h"
#include "phone/wire.h"
#include "text/codepage.h"
#include "text/fill_in.h"

namespace zorvik {
namespace {

constexpr std::uint32_t kEchoLimitMs = 1000;
constexpr std::uint32_t kTransferLimitMs = 5000;

// Where the dialogue goes from each step: the states of one read.
enum class Next { kReplyLine, kChunk, kFinalLine, kSucceeded, kFailed };

// The ways a read fails, each with its own way of ending.
enum class Failure {
  kNoEcho,           // no line within the echo's limit
  kBadEcho,          // the first line isn't the command
  kNoReply,          // no line within a reply loop's limit
  kBadHeader,        // a file header that can't be taken; the bar isn't shown yet
  kBrokenChunk,      // a chunk that breaks the bounds a phone must keep
  kChunkReadFailed,  // a chunk body or its closing line didn't come
  kPhoneSaid,        // the phone's final result, or a refusal
};

enum class StatusAfter { kKept, kEmptied, kFailureText };
enum class BarAfter {
  kUntouched,
  kHidden,  // its position left where it is
  kReset,   // position 0, then hidden
};

struct FailureExit {
  Failure failure;
  bool box;  // the failure's text in an error box
  StatusAfter status;
  bool release;
  BarAfter bar;
  Ending ending;  // what a front end learns of it
};

// The actions run in the order of the columns, except that a bar reset
// comes after the release.
constexpr std::array kFailureExits{
    FailureExit{Failure::kNoEcho, false, StatusAfter::kFailureText, true, BarAfter::kReset,
                Ending::kNoAnswer},
    FailureExit{Failure::kBadEcho, true, StatusAfter::kEmptied, true, BarAfter::kReset,
                Ending::kReported},
    FailureExit{Failure::kNoReply, false, StatusAfter::kKept, false, BarAfter::kReset,
                Ending::kSilent},
    FailureExit{Failure::kBadHeader, true, StatusAfter::kEmptied, true, BarAfter::kUntouched,
                Ending::kReported},
    FailureExit{Failure::kBrokenChunk, true, StatusAfter::kEmptied, true, BarAfter::kReset,
                Ending::kReported},
    FailureExit{Failure::kChunkReadFailed, true, StatusAfter::kEmptied, true, BarAfter::kHidden,
                Ending::kReported},
    FailureExit{Failure::kPhoneSaid, true, StatusAfter::kEmptied, false, BarAfter::kReset,
                Ending::kReported},
};
constexpr bool RowsInFailureOrder() {
  for (std::size_t i = 0; i < kFailureExits.size(); ++i) {
    if (kFailureExits[i].failure != static_cast<Failure>(i)) return false;
  }
  return true;
}
static_assert(RowsInFailureOrder(), "the failure table is indexed by Failure");

std::string_view BrokenBodyText(BrokenBody why, const PhoneTexts& texts) {
  switch (why) {
    case BrokenBody::kNegativeLength:
      return texts.negativeSize;
    case BrokenBody::kTooLong:
      return texts.chunkTooLong;
    case BrokenBody::kNoCrc:
      break;
  }
  return texts.badChunkBody;
}

// Holds the working storage of one call; the output grows with the data that
// actually arrive, whatever size the phone announces.
class FileTransfer {
 public:
  FileTransfer(PhoneDialogue& phone, std::vector<std::uint8_t>& data, std::int32_t& size)
      : phone_(phone),
        link_(phone.PortLink),
        reporter_(phone.reporter()),
        texts_(phone.texts()),
        data_(data),
        size_(size) {}

  bool Run(const std::string& name, const std::string& wireName, const std::string& utf8Name);

 private:
  bool ReadLine(std::size_t maxLen, std::uint32_t limitMs) {
    return link_.ReadLine(phone_.PortHandle, std::span(line_).first(maxLen), limitMs);
  }
  std::string_view Line(std::size_t maxLen = kLongLine) const {
    return LineText(std::span(line_).first(maxLen));
  }
  bool ReadBlock(std::size_t from, std::size_t count) {
    return link_.ReadBlock(phone_.PortHandle, std::span(chunk_).subspan(from, count),
                           kTransferLimitMs);
  }

  Next Echo(const std::string& command);
  Next ReplyLine(const std::string& name, const std::string& utf8Name);
  Next OnFileHeader(std::string_view line, const std::string& name, const std::string& utf8Name);
  Next Chunk();
  Next ChunkBody(std::int32_t length);
  Next EndTest(std::string_view line);
  // Reports the failure as its row of kFailureExits says; `code` is the
  // phone's, when it sent a "+CME ERROR:".
  Next Fail(Failure failure, std::string_view text = {}, std::int32_t code = 0);

  PhoneDialogue& phone_;
  SerialLink& link_;
  Reporter& reporter_;
  const PhoneTexts& texts_;
  std::vector<std::uint8_t>& data_;
  std::int32_t& size_;

  std::array<char, kLongLine> line_{};
  std::array<std::uint8_t, kChunkBody> chunk_{};
  bool crcError_ = false;
  bool haveHeader_ = false;
  std::int32_t announced_ = 0;
  std::int32_t offset_ = 0;
};

bool FileTransfer::Run(const std::string& name, const std::string& wireName,
                       const std::string& utf8Name) {
  reporter_.SetStatus(Concat(texts_.readingFile, AnsiToUtf8(name)));
  reporter_.ProcessMessages();
  const std::string command = FormatReadFile(wireName);
  link_.SendLine(phone_.PortHandle, command);

  Next next = Echo(command);
  for (;;) {
    switch (next) {
      case Next::kReplyLine:
        next = ReplyLine(name, utf8Name);
        break;
      case Next::kChunk:
        next = Chunk();
        break;
      case Next::kFinalLine:
        // Whether or not a line comes, the end test looks at what did.
        ReadLine(kLongLine, kTransferLimitMs);
        next = EndTest(Line());
        break;
      case Next::kSucceeded:
        return true;
      case Next::kFailed:
        return false;
    }
  }
}

Next FileTransfer::Fail(Failure failure, std::string_view text, std::int32_t code) {
  const FailureExit& exit = kFailureExits[static_cast<std::size_t>(failure)];
  PhoneOutcome outcome = PhoneOutcome::WithCode(exit.ending, kReadFileCommand, code);
  outcome.limitMs = failure == Failure::kNoEcho ? kEchoLimitMs : kTransferLimitMs;
  if (failure == Failure::kNoReply) outcome.silence = Silence::kStalled;
  outcome.received = offset_;
  outcome.announced = haveHeader_ ? announced_ : -1;
  phone_.SetOutcome(std::move(outcome));
  if (exit.box) reporter_.ShowError(text, kAppCaption);
  if (exit.status == StatusAfter::kEmptied) reporter_.SetStatus("");
  if (exit.status == StatusAfter::kFailureText) reporter_.SetStatus(text);
  if (exit.bar == BarAfter::kHidden) reporter_.SetProgressVisible(false);
  if (exit.release) phone_.ReleasePort();
  if (exit.bar == BarAfter::kReset) {
    reporter_.SetProgressPosition(0);
    reporter_.SetProgressVisible(false);
  }
  return Next::kFailed;
}

Next FileTransfer::Echo(const std::string& command) {
  if (!ReadLine(kLongLine, kEchoLimitMs)) return Fail(Failure::kNoEcho, texts_.noAnswer);
  if (!StartsWith(Line(), command)) return Fail(Failure::kBadEcho, texts_.badAnswer);
  crcError_ = false;
  return Next::kReplyLine;
}

Next FileTransfer::ReplyLine(const std::string& name, const std::string& utf8Name) {
  if (!ReadLine(kLongLine, kTransferLimitMs)) return Fail(Failure::kNoReply);
  const std::string_view line = Line();
  return StartsWith(line, kFileHeaderPrefix) ? OnFileHeader(line, name, utf8Name) : EndTest(line);
}

Next FileTransfer::OnFileHeader(std::string_view line, const std::string& name,
                                const std::string& utf8Name) {
  const FileHeaderResult parsed = ParseFileHeader(line);
  if (!parsed.header) {
    return Fail(Failure::kBadHeader, parsed.error == FileHeaderError::kNameTooLong
                                         ? texts_.nameTooLong
                                         : texts_.badAnswer);
  }
  const FileHeader& header = *parsed.header;
  if (header.name != utf8Name && Utf8ToAnsi(header.name) != name) {
    return Fail(Failure::kBadHeader, texts_.badName);
  }
  if (header.size < 0) return Fail(Failure::kBadHeader, texts_.negativeSize);

  // A second header starts the file again; the first one's bytes are dropped.
  size_ = announced_ = header.size;
  haveHeader_ = true;
  offset_ = 0;
  data_.clear();
  data_.reserve(std::min<std::size_t>(static_cast<std::size_t>(announced_), 1u << 20));
  reporter_.SetProgressMax(announced_);
  reporter_.SetProgressVisible(true);
  link_.SendLine(phone_.PortHandle, kChunkPrompt);
  return Next::kChunk;
}

Next FileTransfer::Chunk() {
  std::fill_n(line_.begin(), kChunkHeaderLine + 1, '\0');
  if (!ReadLine(kChunkHeaderLine, kTransferLimitMs)) return EndTest(Line(kChunkHeaderLine + 1));
  // A phone that gives up mid-file answers the prompt with its final
  // result; read as a chunk header it would turn into a wait for a body.
  const std::string_view header = Line(kChunkHeaderLine);
  if (IsOkLine(header) || IsCmeErrorLine(header)) return EndTest(header);
  return ChunkBody(ParseChunkLength(header));
}

Next FileTransfer::ChunkBody(std::int32_t length) {
  ChunkBodyScan scan = ScanChunkBody(length, {});
  if (scan.state == ChunkBodyScan::State::kBroken) {
    return Fail(Failure::kBrokenChunk, BrokenBodyText(scan.broken, texts_));
  }
  if (std::int64_t{offset_} + length > announced_) {
    return Fail(Failure::kBrokenChunk, texts_.chunkPastEnd);
  }
  std::size_t count = 0;
  while (scan.state == ChunkBodyScan::State::kNeedMore) {
    if (!ReadBlock(count, scan.more)) return Fail(Failure::kChunkReadFailed, texts_.noAnswerBox);
    count += scan.more;
    scan = ScanChunkBody(length, std::span(chunk_).first(count));
  }
  if (scan.state == ChunkBodyScan::State::kBroken) {
    return Fail(Failure::kBrokenChunk, BrokenBodyText(scan.broken, texts_));
  }
  if (!ReadLine(kClosingLine, kTransferLimitMs)) {
    return Fail(Failure::kChunkReadFailed, texts_.noAnswerBox);
  }

  const auto bodyLength = static_cast<std::uint32_t>(scan.data.size());
  if (CalcCrc32(0, scan.data.data(), bodyLength) != scan.crc) crcError_ = true;
  try {
    data_.insert(data_.end(), scan.data.begin(), scan.data.end());
  } catch (const std::bad_alloc&) {
    return Fail(Failure::kBrokenChunk, texts_.outOfMemory);
  }
  reporter_.AdvanceProgress(length);
  link_.SendLine(phone_.PortHandle, kChunkPrompt);
  offset_ += length;
  return offset_ < announced_ ? Next::kChunk : Next::kFinalLine;
}

Next FileTransfer::EndTest(std::string_view line) {
  if (IsOkLine(line)) {
    if (!haveHeader_) return Fail(Failure::kPhoneSaid, texts_.noFileHeader);
    if (crcError_) return Fail(Failure::kPhoneSaid, texts_.crcError);
    if (offset_ < announced_) {
      return Fail(Failure::kPhoneSaid,
                  FillIn(texts_.incomplete, {std::to_string(offset_), std::to_string(announced_)}));
    }
    reporter_.SetStatus(texts_.done);
    reporter_.SetProgressPosition(0);
    return Next::kSucceeded;
  }
  if (IsCmeErrorLine(line)) {
    const std::int32_t code = CmeErrorCode(line);
    return Fail(Failure::kPhoneSaid, ErrorCodeText(code, kReadFileNotFound, texts_), code);
  }
  return Next::kReplyLine;
}

}  // namespace

bool TransferFile(PhoneDialogue& phone, const std::string& name, const std::string& wireName,
                  const std::string& utf8Name, std::vector<std::uint8_t>& data,
                  std::int32_t& size) {
  return FileTransfer(phone, data, size).Run(name, wireName, utf8Name);
}

}  // namespace zorvik
