/*
 * Turns the events of a running capture into calls on the reporter: status texts at the start and
 * success of steps, a progress bar fed by the chunks, and timed dialogue lines for the verbose.
 * The bar gets its length in FileAnnounced, moves in ChunkArrived and is hidden in Ended. Times
 * count from the construction of the CaptureReport, on the steady clock.
 */
#include "capture_report.h"

#include <cstdio>

#include "phone/step_status.h"

namespace zorvik::cli {
namespace {

// A noisy phone sends lines of thousands of bytes; a log line shows their start.
constexpr std::size_t kShownBytes = 200;

}  // namespace

std::string WireLine(std::uint64_t elapsedMs, bool sent, std::string_view line) {
  char head[48];
  // For example 12345 ms sent gives "[  12.345 s] > ".
  std::snprintf(head, sizeof head, "[%4llu.%03llu s] %c ",
                static_cast<unsigned long long>(elapsedMs / 1000),
                static_cast<unsigned long long>(elapsedMs % 1000), sent ? '>' : '<');
  std::string text = head;
  for (std::size_t i = 0; i < line.size() && i < kShownBytes; ++i) {
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control bytes; they pass
    // unchanged.
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  // The limit counts bytes of the line, not of the escaped text: 200 bytes are shown whole, 201
  // are cut.
  if (line.size() > kShownBytes) text += " ... (" + std::to_string(line.size()) + " bytes)";
  return text;
}

void CaptureReport::StepStarted(Step step, std::string_view about) {
  const std::string status = StatusAtStart(step, about, language_);
  if (!status.empty()) reporter_.SetStatus(status);
}

void CaptureReport::StepSucceeded(Step step) {
  const std::string_view status = StatusAtSuccess(step, language_);
  if (!status.empty()) reporter_.SetStatus(status);
  if (step == Step::kReadFile) reporter_.SetProgressPosition(0);
}

void CaptureReport::FileAnnounced(std::int64_t size) {
  reporter_.SetProgressMax(size);
  reporter_.SetProgressVisible(true);
}

void CaptureReport::ChunkArrived(std::int64_t /*offset*/, std::span<const std::uint8_t> data) {
  // Moves by the chunk's length, whatever its offset, so a chunk reported twice would count twice.
  reporter_.AdvanceProgress(static_cast<std::int64_t>(data.size()));
}

void CaptureReport::LineSent(std::string_view line) {
  // Tested first, so that a quieter run does not format the line.
  if (reporter_.GetVerbosity() == Verbosity::kVerbose) {
    reporter_.Detail(WireLine(ElapsedMs(), true, line));
  }
}

void CaptureReport::LineReceived(std::string_view line) {
  if (reporter_.GetVerbosity() == Verbosity::kVerbose) {
    reporter_.Detail(WireLine(ElapsedMs(), false, line));
  }
}

void CaptureReport::Ended() {
  reporter_.SetProgressVisible(false);
  reporter_.EndLiveLine();
}

std::uint64_t CaptureReport::ElapsedMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

}  // namespace zorvik::cli
