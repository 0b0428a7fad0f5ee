// One AT+FSFR dialogue. The file header names the file and its size; every
// chunk is prompted with "##>" and comes as a header line, the CRC text, a
// comma, the data and a closing line; the phone's "OK" or "+CME ERROR:" ends it.
#include "phone/file_transfer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>

#include "crc/crc32.h"
#include "phone/command_text.h"
#include "phone/phone_texts.h"
#include "phone/reply.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

constexpr std::uint32_t kEchoLimitMs = 1000;
constexpr std::uint32_t kTransferLimitMs = 5000;
constexpr std::size_t kLongLine = 4096;
constexpr std::size_t kChunkHeaderLine = 19;
constexpr std::size_t kClosingLine = 16;
constexpr std::size_t kChunkBuffer = 1024;
constexpr std::int32_t kReadFileNotFound = 2000;
constexpr std::string_view kChunkPrompt = "##>";

// Holds the working storage of one call; the output grows with the data that
// actually arrive, whatever size the phone announces.
class FileTransfer {
public:
  FileTransfer(PhoneDialogue& phone, std::vector<std::uint8_t>& data, std::int32_t& size)
      : phone_(phone), link_(phone.PortLink), reporter_(phone.reporter()), data_(data),
        size_(size) {}

  bool Run(const std::string& name, const std::string& wireName, const std::string& utf8Name);

private:
  enum class Step { kReplyLoop, kDone };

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

  // The common end: the bar reset and hidden, false.
  bool CommonEnd() {
    reporter_.SetProgressPosition(0);
    reporter_.SetProgressVisible(false);
    return false;
  }
  // An error box, the status emptied, and the port given back.
  bool FailAndRelease(std::string_view text) {
    reporter_.ShowError(text, kAppCaption);
    reporter_.SetStatus("");
    phone_.ReleasePort();
    return false;
  }
  bool FailBox(std::string_view text) {
    reporter_.ShowError(text, kAppCaption);
    reporter_.SetStatus("");
    return CommonEnd();
  }
  // A reply that breaks the bounds a phone must keep: nothing of it is used,
  // and the file stays on the phone.
  bool Broken(std::string_view text) {
    FailAndRelease(text);
    return CommonEnd();
  }
  bool ChunkReadFailed() {
    reporter_.ShowError(texts::kNoAnswerBox, kAppCaption);
    reporter_.SetStatus("");
    reporter_.SetProgressVisible(false);
    phone_.ReleasePort();
    return false;
  }

  std::optional<bool> OnFileHeader(std::string_view line, const std::string& name,
                                   const std::string& utf8Name);
  std::optional<bool> ReadChunks();
  std::optional<bool> ReadChunk(bool& more);
  std::optional<bool> EndTest(std::string_view line);

  PhoneDialogue& phone_;
  SerialLink& link_;
  Reporter& reporter_;
  std::vector<std::uint8_t>& data_;
  std::int32_t& size_;

  std::array<char, kLongLine> line_{};
  std::array<std::uint8_t, kChunkBuffer> chunk_{};
  bool crcError_ = false;
  bool haveHeader_ = false;
  std::int32_t announced_ = 0;
  std::int32_t offset_ = 0;
};

bool FileTransfer::Run(const std::string& name, const std::string& wireName,
                       const std::string& utf8Name) {
  reporter_.SetStatus(Concat(texts::kReadingFile, AnsiToUtf8(name)));
  reporter_.ProcessMessages();
  const std::string command = QuotedCommand("AT+FSFR=-1,", wireName);
  link_.SendLine(phone_.PortHandle, command);

  if (!ReadLine(kLongLine, kEchoLimitMs)) {
    reporter_.SetStatus(texts::kNoAnswer);
    phone_.ReleasePort();
    return CommonEnd();
  }
  if (!StartsWith(Line(), command)) {
    FailAndRelease(texts::kBadAnswer);
    return CommonEnd();
  }
  crcError_ = false;

  for (;;) {
    if (!ReadLine(kLongLine, kTransferLimitMs)) return CommonEnd();
    const std::string_view line = Line();
    const std::optional<bool> result =
        StartsWith(line, kFileHeaderPrefix) ? OnFileHeader(line, name, utf8Name) : EndTest(line);
    if (result) return *result;
  }
}

std::optional<bool> FileTransfer::OnFileHeader(std::string_view line, const std::string& name,
                                               const std::string& utf8Name) {
  const FileHeaderResult parsed = ParseFileHeader(line);
  if (!parsed.header) {
    // The bar has not been touched yet.
    return FailAndRelease(parsed.error == FileHeaderError::kNameTooLong ? texts::kNameTooLong
                                                                        : texts::kBadAnswer);
  }
  const FileHeader& header = *parsed.header;
  if (header.name != utf8Name && Utf8ToAnsi(header.name) != name) {
    return FailAndRelease(texts::kBadName);
  }
  if (header.size < 0) return FailAndRelease(texts::kNegativeSize);

  // A second header starts the file again; the first one's bytes are dropped.
  size_ = announced_ = header.size;
  haveHeader_ = true;
  offset_ = 0;
  data_.clear();
  data_.reserve(std::min<std::size_t>(static_cast<std::size_t>(announced_), 1u << 20));
  reporter_.SetProgressMax(announced_);
  reporter_.SetProgressVisible(true);
  link_.SendLine(phone_.PortHandle, kChunkPrompt);
  return ReadChunks();
}

std::optional<bool> FileTransfer::ReadChunks() {
  for (bool more = true; more;) {
    std::fill_n(line_.begin(), kChunkHeaderLine + 1, '\0');
    if (!ReadLine(kChunkHeaderLine, kTransferLimitMs)) {
      return EndTest(Line(kChunkHeaderLine + 1));
    }
    // A phone that gives up mid-file answers the prompt with its final
    // result; read as a chunk header it would turn into a wait for a body.
    const std::string_view header = Line(kChunkHeaderLine);
    if (IsOkLine(header) || IsCmeErrorLine(header)) {
      if (std::optional<bool> ended = EndTest(header)) return ended;
    }
    if (std::optional<bool> ended = ReadChunk(more)) return ended;
  }
  ReadLine(kLongLine, kTransferLimitMs);
  return EndTest(Line());
}

std::optional<bool> FileTransfer::ReadChunk(bool& more) {
  const std::int32_t length = ParseChunkLength(Line(kChunkHeaderLine));
  if (length < 0) return Broken(texts::kNegativeSize);
  // CRC text (one character at least), comma and data fit in the chunk buffer.
  if (length > static_cast<std::int32_t>(kChunkBuffer) - 2) return Broken(texts::kChunkTooLong);
  if (std::int64_t{offset_} + length > announced_) return Broken(texts::kChunkPastEnd);

  chunk_.fill(0);
  std::size_t count = static_cast<std::size_t>(length) + 2;
  if (!ReadBlock(0, count)) return ChunkReadFailed();
  auto comma = [&]() -> std::optional<std::size_t> {
    const auto* text = reinterpret_cast<const char*>(chunk_.data());
    const std::size_t textLength = strnlen(text, count);
    const void* found = std::memchr(text, ',', textLength);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char*>(found) - text);
  };
  std::optional<std::size_t> commaAt = comma();
  while (!commaAt) {
    if (count == kChunkBuffer) return Broken(texts::kBadChunkBody);
    if (!ReadBlock(count, 1)) return ChunkReadFailed();
    ++count;
    commaAt = comma();
  }
  if (*commaAt == 0) return Broken(texts::kBadChunkBody);

  const std::size_t dataStart = *commaAt + 1;
  const std::size_t missing = static_cast<std::size_t>(length) - (count - dataStart);
  if (missing > 0) {
    if (count + missing > kChunkBuffer) return Broken(texts::kChunkTooLong);
    if (!ReadBlock(count, missing)) return ChunkReadFailed();
    count += missing;
  }
  if (!ReadLine(kClosingLine, kTransferLimitMs)) return ChunkReadFailed();

  const auto sentCrc = static_cast<std::uint32_t>(ParseDecimal(
      std::string_view(reinterpret_cast<const char*>(chunk_.data()), *commaAt)));
  const std::uint8_t* body = chunk_.data() + dataStart;
  const auto bodyLength = static_cast<std::uint32_t>(length);
  if (CalcCrc32(0, body, bodyLength) != sentCrc) crcError_ = true;
  try {
    data_.insert(data_.end(), body, body + bodyLength);
  } catch (const std::bad_alloc&) {
    return Broken(texts::kOutOfMemory);
  }
  reporter_.AdvanceProgress(length);
  link_.SendLine(phone_.PortHandle, kChunkPrompt);
  offset_ += length;
  more = offset_ < announced_;
  return std::nullopt;
}

std::optional<bool> FileTransfer::EndTest(std::string_view line) {
  if (IsOkLine(line)) {
    if (!haveHeader_) return FailBox(texts::kNoFileHeader);
    if (crcError_) return FailBox(texts::kCrcError);
    if (offset_ < announced_) {
      return FailBox(Concat(texts::kIncomplete, std::to_string(offset_) + " из " +
                                                    std::to_string(announced_) + " байт."));
    }
    reporter_.SetStatus(texts::kDone);
    reporter_.SetProgressPosition(0);
    return true;
  }
  if (IsCmeErrorLine(line)) return FailBox(ErrorCodeText(CmeErrorCode(line), kReadFileNotFound));
  return std::nullopt;
}

}  // namespace

bool TransferFile(PhoneDialogue& phone, const std::string& name, const std::string& wireName,
                  const std::string& utf8Name, std::vector<std::uint8_t>& data,
                  std::int32_t& size) {
  return FileTransfer(phone, data, size).Run(name, wireName, utf8Name);
}

}  // namespace zorvik
