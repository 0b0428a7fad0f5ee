// The words and limits of the AT dialogue, written once: the computer's
// dialogue, the virtual phone, the tests, the benchmark and the fuzz seeds all
// take them from here. The formatters give the bytes a phone sends and the
// lines a computer sends; they do no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik {

// Every line, either way, ends in CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

// The commands, as their words begin a command line.
// The bare attention command, answered with "OK" alone: the port probe's.
inline constexpr std::string_view kAttentionCommand = "AT";
inline constexpr std::string_view kResetCommand = "ATZ";
inline constexpr std::string_view kSaveScreenCommand = "AT+SOS";
inline constexpr std::string_view kPimsModeCommand = "AT+FSIF";
inline constexpr std::string_view kChangeDirCommand = "AT+FSCD";
inline constexpr std::string_view kReadFileCommand = "AT+FSFR";
inline constexpr std::string_view kDeleteFileCommand = "AT+FSFE";
// Asks for the next chunk of a file read; the phone never echoes it.
inline constexpr std::string_view kChunkPrompt = "##>";

// The phone's words.
inline constexpr std::string_view kOkLine = "OK";
inline constexpr std::string_view kCmeErrorPrefix = "+CME ERROR:";
inline constexpr std::string_view kFileHeaderPrefix = "+FSFR: ";
inline constexpr std::string_view kChunkHeaderPrefix = "+FSRD: ";
inline constexpr std::string_view kChunkClosingLine = "+FSRD: END";

// The error codes the computer turns into "Файл не найден.", each for its own command.
inline constexpr std::int32_t kReadFileNotFound = 2000;  // AT+FSFR
inline constexpr std::int32_t kDeleteNotFound = 11;      // AT+FSFE

// Where AT+SOS saves the phone's screen.
inline constexpr std::string_view kScreenFileName = "screenshot.raw";

// The computer's buffers, which the phone's lines and chunks must fit.
inline constexpr std::size_t kLongLine = 4096;  // echo and replies of a read, set-up waits
inline constexpr std::size_t kShortLine = 512;  // set-up replies, directory change, deletion
inline constexpr std::size_t kChunkHeaderLine = 19;
inline constexpr std::size_t kClosingLine = 16;
inline constexpr std::size_t kChunkBody = 1024;  // CRC text, comma and data
// A CRC of one digit and its comma leave this much for the data.
inline constexpr std::size_t kMaxChunkLength = kChunkBody - 2;
// A name on the phone, file or directory, in a buffer of 512 bytes with its zero.
inline constexpr std::size_t kMaxReplyName = 511;

// Command lines as sent, without their line end: AT+FSCD="dir",
// AT+FSFR=-1,"name" and AT+FSFE=-1,"name".
std::string FormatChangeDir(std::string_view dir);
std::string FormatReadFile(std::string_view name);
std::string FormatDeleteFile(std::string_view name);

// The phone's file header line: +FSFR: "name",0,0,0,size CR LF.
std::string FormatFileHeader(std::string_view name, std::int64_t size);

// One chunk as the phone sends it:
//   +FSRD: length CR LF   crcText , data   CR LF +FSRD: END CR LF
// The head is everything before the data, the tail everything behind them.
std::string FormatChunkHead(std::size_t length, std::string_view crcText);
std::string FormatChunkTail();
std::string FormatChunk(std::string_view data, std::string_view crcText);
// With the data's CRC-32 in unsigned decimal.
std::string FormatChunk(std::string_view data);

}  // namespace zorvik
