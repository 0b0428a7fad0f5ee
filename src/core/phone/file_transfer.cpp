// One AT+FSFR dialogue. The file header names the file and its size; every
// chunk is prompted with "##>" and comes as a header line, the CRC text, a
// comma, the data and a closing line; the phone's "OK" or "+CME ERROR:" ends it.
#include "phone/file_transfer.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "crc/crc32.h"
#include "phone/chunk_body.h"
#include "phone/exchange.h"
#include "phone/reply.h"
#include "phone/wire.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

constexpr std::uint32_t kEchoLimitMs = 1000;
constexpr std::uint32_t kTransferLimitMs = 5000;
constexpr ReplyLimits kReplyLimits{kEchoLimitMs, kLongLine, kTransferLimitMs, kLongLine};

// Where the dialogue goes from each step: the states of one read.
enum class Next { kReply, kChunk, kFinalLine, kEnded };

Cause CauseOf(FileHeaderError error) {
  switch (error) {
    case FileHeaderError::kMissingQuote:
      return Cause::kQuoteMissing;
    case FileHeaderError::kNameTooLong:
      return Cause::kNameTooLong;
    case FileHeaderError::kNoSize:
      break;
  }
  return Cause::kNoSize;
}

Cause CauseOf(BrokenBody why) {
  switch (why) {
    case BrokenBody::kNegativeLength:
      return Cause::kNegativeChunk;
    case BrokenBody::kTooLong:
      return Cause::kChunkTooLong;
    case BrokenBody::kNoCrc:
      break;
  }
  return Cause::kChunkWithoutCrc;
}

// Holds the working storage of one call; the output grows with the data that
// actually arrive, whatever size the phone announces.
class FileTransfer {
 public:
  FileTransfer(SerialLink& link, CaptureObserver& observer, std::vector<std::uint8_t>& data,
               const std::string& command)
      : link_(link),
        observer_(observer),
        data_(data),
        command_(command),
        parser_(CommandRule{kReadFileCommand, command_, BeforeEcho::kNoEcho, ErrorLine::kEnds,
                            kFileHeaderPrefix}) {}

  Outcome Run(const std::string& name, const std::string& utf8Name);

 private:
  Next OnReply(const Reply& reply);
  Next OnFileHeader(std::string_view line);
  Next Chunk();
  Next ChunkBody(std::int32_t length);
  Next FinalLine();
  // The end test on a line: the final result, a new file header, or the
  // reply loop again for any other line.
  Next EndTest(std::string_view line);
  Next EndWithOk();
  Next End(Cause cause, std::uint32_t limitMs = 0);
  Next End(Outcome outcome);

  // `limitMs`, cut to what is left of the transfer's time.
  std::uint32_t Within(std::uint32_t limitMs) const;
  bool OverBudget() const;
  // A read that did not come: the transfer's budget, or `cause`.
  Next Missed(ReadStatus status, Cause cause);

  SerialLink& link_;
  CaptureObserver& observer_;
  std::vector<std::uint8_t>& data_;
  const std::string& command_;
  ReplyParser parser_;
  std::string name_;
  std::string utf8Name_;
  std::uint64_t sentMs_ = 0;
  std::optional<Outcome> outcome_;

  std::array<std::uint8_t, kChunkBody> chunk_{};
  bool crcError_ = false;
  bool haveHeader_ = false;
  std::int32_t announced_ = 0;
  std::int32_t offset_ = 0;
  // The budget, set at the first file header.
  std::uint64_t budgetStartMs_ = 0;
  std::uint64_t budgetMs_ = 0;
  std::uint64_t budgetStartBytes_ = 0;
  std::uint64_t budgetBytes_ = 0;
};

Outcome FileTransfer::Run(const std::string& name, const std::string& utf8Name) {
  name_ = name;
  utf8Name_ = utf8Name;
  sentMs_ = link_.NowMs();
  link_.SendLine(command_);
  Next next = OnReply(ReadReply(link_, parser_, kReplyLimits, sentMs_));
  while (next != Next::kEnded) {
    switch (next) {
      case Next::kReply:
        next = OverBudget() ? End(Cause::kOverBudget)
                            : OnReply(ReadReply(link_, parser_, kReplyLimits, sentMs_));
        break;
      case Next::kChunk:
        next = Chunk();
        break;
      case Next::kFinalLine:
        next = FinalLine();
        break;
      case Next::kEnded:
        break;
    }
  }
  return *outcome_;
}

Next FileTransfer::End(Outcome outcome) {
  outcome.step = Step::kReadFile;
  outcome.received = offset_;
  outcome.announced = haveHeader_ ? announced_ : -1;
  outcome_ = std::move(outcome);
  return Next::kEnded;
}

Next FileTransfer::End(Cause cause, std::uint32_t limitMs) {
  Outcome outcome = Outcome::Of(cause, Step::kReadFile);
  outcome.limitMs = limitMs;
  return End(std::move(outcome));
}

std::uint32_t FileTransfer::Within(std::uint32_t limitMs) const {
  if (!haveHeader_) return limitMs;
  const std::uint64_t used = link_.NowMs() - budgetStartMs_;
  const std::uint64_t left = used >= budgetMs_ ? 0 : budgetMs_ - used;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(limitMs, left));
}

bool FileTransfer::OverBudget() const {
  return haveHeader_ && (link_.NowMs() - budgetStartMs_ >= budgetMs_ ||
                         link_.BytesReceived() - budgetStartBytes_ > budgetBytes_);
}

Next FileTransfer::Missed(ReadStatus status, Cause cause) {
  if (status == ReadStatus::kStopped) return End(Cause::kStopped);
  if (OverBudget()) return End(Cause::kOverBudget);
  return End(cause, kTransferLimitMs);
}

Next FileTransfer::OnReply(const Reply& reply) {
  switch (reply.kind) {
    case ReplyKind::kReplyLine:
      return OnFileHeader(reply.line);
    case ReplyKind::kOk:
      return EndWithOk();
    case ReplyKind::kNoLine:
      // Once the echo has come, a reply that stops is a stalled transfer.
      if (reply.echoed) return End(Cause::kStalled, reply.limitMs);
      break;
    default:
      break;
  }
  Outcome outcome = OutcomeOf(Step::kReadFile, reply);
  return End(std::move(outcome));
}

Next FileTransfer::OnFileHeader(std::string_view line) {
  const FileHeaderResult parsed = ParseFileHeader(line);
  if (!parsed.header) return End(CauseOf(parsed.error));
  const FileHeader& header = *parsed.header;
  if (header.name != utf8Name_ && Utf8ToAnsi(header.name) != name_) return End(Cause::kWrongName);
  if (header.size < 0) return End(Cause::kNegativeSize);

  if (!haveHeader_) {
    const auto announced = static_cast<std::uint64_t>(header.size);
    const auto baud = static_cast<std::uint64_t>(std::max(link_.Baud(), 1));
    const std::uint64_t lineMs = (announced + announced / 8) * 10 * 1000 / baud;
    budgetStartMs_ = link_.NowMs();
    budgetMs_ = kTransferLineTimes * lineMs + kTransferExtraMs;
    budgetStartBytes_ = link_.BytesReceived();
    budgetBytes_ = kTransferBytesPerByte * announced + kTransferExtraBytes;
  }
  // A second header starts the file again; the first one's bytes are
  // dropped, but not the budget: no phone can keep a transfer going by
  // starting it over.
  announced_ = header.size;
  haveHeader_ = true;
  offset_ = 0;
  crcError_ = false;
  data_.clear();
  data_.reserve(std::min<std::size_t>(static_cast<std::size_t>(announced_), 1u << 20));
  observer_.FileAnnounced(announced_);
  link_.SendLine(kChunkPrompt);
  return Next::kChunk;
}

Next FileTransfer::Chunk() {
  if (OverBudget()) return End(Cause::kOverBudget);
  const LineRead read = link_.ReadLine(kChunkHeaderLine, Within(kTransferLimitMs));
  if (read.status == ReadStatus::kStopped) return End(Cause::kStopped);
  if (!read.ok()) return OverBudget() ? End(Cause::kOverBudget) : EndTest(read.text);
  const std::string_view header = read.text;
  // A phone that gives up mid-file answers the prompt with its final
  // result; read as a chunk header it would turn into a wait for a body.
  if (IsOkLine(header) || IsCmeErrorLine(header)) return EndTest(header);
  // A line the phone sends unasked ("RING") is no chunk: the chunk is still to come.
  if (!StartsWith(header, kChunkHeaderPrefix)) return Next::kChunk;
  const std::int32_t length = ParseChunkLength(header);
  // A chunk of nothing before the file is whole moves it on by nothing;
  // answered with the next prompt, such a phone would never end.
  if (length == 0 && offset_ < announced_) return End(Cause::kEmptyChunk);
  return ChunkBody(length);
}

Next FileTransfer::ChunkBody(std::int32_t length) {
  ChunkBodyScan scan = ScanChunkBody(length, {});
  if (scan.state == ChunkBodyScan::State::kBroken) return End(CauseOf(scan.broken));
  if (std::int64_t{offset_} + length > announced_) return End(Cause::kChunkPastEnd);
  std::size_t count = 0;
  while (scan.state == ChunkBodyScan::State::kNeedMore) {
    const BlockRead read = link_.ReadBlock(scan.more, Within(kTransferLimitMs));
    if (!read.ok()) return Missed(read.status, Cause::kChunkLost);
    std::copy(read.bytes.begin(), read.bytes.end(),
              chunk_.begin() + static_cast<std::ptrdiff_t>(count));
    count += read.bytes.size();
    scan = ScanChunkBody(length, std::span(chunk_).first(count));
  }
  if (scan.state == ChunkBodyScan::State::kBroken) return End(CauseOf(scan.broken));
  const LineRead closing = link_.ReadLine(kClosingLine, Within(kTransferLimitMs));
  if (!closing.ok()) return Missed(closing.status, Cause::kChunkLost);

  const auto bodyLength = static_cast<std::uint32_t>(scan.data.size());
  if (CalcCrc32(0, scan.data.data(), bodyLength) != scan.crc) crcError_ = true;
  try {
    data_.insert(data_.end(), scan.data.begin(), scan.data.end());
  } catch (const std::bad_alloc&) {
    return End(Cause::kOutOfMemory);
  }
  observer_.ChunkArrived(offset_, scan.data);
  link_.SendLine(kChunkPrompt);
  offset_ += length;
  return offset_ < announced_ ? Next::kChunk : Next::kFinalLine;
}

// Whether or not a line comes, the end test looks at what did.
Next FileTransfer::FinalLine() {
  const LineRead read = link_.ReadLine(kLongLine, Within(kTransferLimitMs));
  if (read.status == ReadStatus::kStopped) return End(Cause::kStopped);
  return EndTest(read.text);
}

Next FileTransfer::EndTest(std::string_view line) {
  if (std::optional<Reply> reply = parser_.Feed(line)) return OnReply(*reply);
  return Next::kReply;
}

Next FileTransfer::EndWithOk() {
  if (!haveHeader_) return End(Cause::kNoFile);
  if (crcError_) return End(Cause::kCrcError);
  if (offset_ < announced_) return End(Cause::kIncomplete);
  return End(Cause::kDone);
}

}  // namespace

Outcome TransferFile(SerialLink& link, CaptureObserver& observer, const std::string& name,
                     const std::string& wireName, const std::string& utf8Name,
                     std::vector<std::uint8_t>& data) {
  const std::string command = FormatReadFile(wireName);
  return FileTransfer(link, observer, data, command).Run(name, utf8Name);
}

}  // namespace zorvik
