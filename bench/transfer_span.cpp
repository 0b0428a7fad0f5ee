/*
 * Finds how many bytes each side sent by playing the computer's logged lines to a model of the
 * phone and counting its answers. The model must have the same configuration as the phone in the
 * run.
 */
#include "transfer_span.h"

#include <string_view>

#include "phone/wire.h"

namespace zorvik::bench {
namespace {

std::uint64_t AnswerBytes(vphone::PhoneModel& phone, const std::string& line) {
  std::uint64_t bytes = 0;
  for (const vphone::Emission& emission : phone.Receive(line + std::string(kLineEnd)).emissions) {
    bytes += emission.bytes.size();
  }
  return bytes;
}

}  // namespace

std::optional<TransferSpan> FindTransfer(std::span<const LoggedLine> lines,
                                         const vphone::PhoneConfig& config) {
  std::size_t start = 0;
  while (start < lines.size() && !lines[start].text.starts_with(kReadFileCommand)) ++start;
  std::size_t end = start + 1;
  while (end < lines.size() && lines[end].text == kChunkPrompt) ++end;
  // Nothing to measure without a read command followed at once by at least one chunk prompt.
  if (start >= lines.size() || end == start + 1) return std::nullopt;
  // The last prompt's time ends the span, so its own bytes and answer are left out. With the
  // command at 4 and prompts at 5 to 8, three chunks count.
  const std::size_t last = end - 1;

  // The whole dialogue from the start: the screen copy and the directory
  // change before AT+FSFR decide what it answers.
  vphone::PhoneModel phone(config);
  TransferSpan span;
  for (std::size_t i = 0; i < last; ++i) {
    const std::uint64_t bytes = AnswerBytes(phone, lines[i].text);
    if (i < start) continue;
    span.phoneBytes += bytes;
    span.computerBytes += lines[i].text.size() + kLineEnd.size();
  }
  span.startNs = lines[start].atNs;
  span.endNs = lines[last].atNs;
  span.chunks = static_cast<std::uint32_t>(last - start - 1);
  return span;
}

DialogueBytes CountDialogue(std::span<const LoggedLine> lines, const vphone::PhoneConfig& config) {
  vphone::PhoneModel phone(config);
  DialogueBytes bytes;
  for (const LoggedLine& line : lines) {
    bytes.computer += line.text.size() + kLineEnd.size();
    bytes.phone += AnswerBytes(phone, line.text);
  }
  return bytes;
}

}  // namespace zorvik::bench
