/*
 * Turns fuzzer bytes into a script of timed pieces, turns a script back into bytes, and plays the
 * pieces on a scripted port. Parsing accepts any input, so the fuzzer may mutate freely. Playback
 * keeps one position in the pieces, moved forward at construction and again by the port's write
 * hook.
 */
#include "dialogue_script.h"

#include <algorithm>
#include <utility>

namespace zorvik::fuzz {
namespace {

ScriptPiece PieceOf(std::string_view text) {
  ScriptPiece piece;
  // Two separators in a row give an empty piece: an answer without bytes or delay, which still
  // uses up one write.
  if (text.empty()) return piece;
  const auto delay = static_cast<std::uint8_t>(text.front());
  piece.unprompted = (delay & kUnprompted) != 0;
  // A delay byte of 0x99 gives an unprompted piece after 25 x 40 = 1000 ms.
  piece.delayMs = (delay & 0x7Fu) * kDelayStepMs;
  piece.bytes = std::string(text.substr(1));
  return piece;
}

}  // namespace

DialogueScript ParseDialogueScript(std::span<const std::uint8_t> input) {
  DialogueScript script;
  if (input.empty()) return script;
  const std::uint8_t options = input.front();
  script.pimsMode = (options & 1u) != 0;
  script.capture = (options & 2u) != 0;
  script.otherDir = (options & 4u) != 0;
  script.utf8Names = (options & 8u) != 0;
  script.stop = (options & 16u) != 0;

  std::string_view rest(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find(kPieceSeparator);
    script.pieces.push_back(PieceOf(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kPieceSeparator.size());
  }
  return script;
}

std::string EncodeDialogueScript(const DialogueScript& script) {
  std::string input(1, static_cast<char>((script.pimsMode ? 1 : 0) | (script.capture ? 2 : 0) |
                                         (script.otherDir ? 4 : 0) | (script.utf8Names ? 8 : 0) |
                                         (script.stop ? 16 : 0)));
  for (std::size_t i = 0; i < script.pieces.size(); ++i) {
    const ScriptPiece& piece = script.pieces[i];
    if (i > 0) input += kPieceSeparator;
    const auto steps = std::min<std::uint32_t>(piece.delayMs / kDelayStepMs, 0x7F);
    input += static_cast<char>(steps | (piece.unprompted ? kUnprompted : 0u));
    input += piece.bytes;
  }
  return input;
}

ScriptedPhone::ScriptedPhone(testing::ScriptedBackend& port, std::vector<ScriptPiece> pieces)
    : port_(port), pieces_(std::move(pieces)) {
  FeedChain(port_.now, false);
  // The hook holds this object's address, so the port must not be written to once the phone is
  // gone.
  port_.onWrite = [this](std::string_view) { FeedChain(port_.now, true); };
}

// Delays add up along a chain: after a write at 200 ms, an answer of 40 ms and an unprompted piece
// of 80 ms become readable at 240 and 320 ms. The chain stops before the next answer, which waits
// for another write.
void ScriptedPhone::FeedChain(std::uint64_t fromMs, bool withAnswer) {
  std::uint64_t at = fromMs;
  bool first = true;
  while (next_ < pieces_.size()) {
    const ScriptPiece& piece = pieces_[next_];
    if (!piece.unprompted && !(first && withAnswer)) break;
    at += piece.delayMs;
    port_.Feed(piece.bytes, at);
    ++next_;
    first = false;
  }
}

}  // namespace zorvik::fuzz
