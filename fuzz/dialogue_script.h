// The phone's side of a dialogue as the dialogue fuzzer reads it from its
// input, and the scripted phone that plays it on a scripted port.
//
// Layout of an input (readable enough to write seeds by hand):
//
//   byte 0           options, see DialogueScript
//   then pieces      delay byte, bytes ... [FF 00] delay byte, bytes ... ...
//
// The two bytes FF 00 separate pieces; each piece opens with its delay byte:
// bit 7 clear: an answer, readable (low 7 bits) x 40 ms after the next line
//              the computer writes;
// bit 7 set:   unprompted, readable that long after the piece before it.
// 40 ms steps reach every limit of the dialogue exactly (1000, 3000, 5000 ms)
// and a little beyond (127 x 40 = 5080 ms).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripted_backend.h"

namespace zorvik::fuzz {

inline constexpr std::string_view kPieceSeparator{"\xFF\x00", 2};
inline constexpr std::uint32_t kDelayStepMs = 40;
inline constexpr std::uint8_t kUnprompted = 0x80;

struct ScriptPiece {
  std::string bytes;
  std::uint32_t delayMs = 0;
  bool unprompted = false;
};

struct DialogueScript {
  bool pimsMode = false;   // bit 0
  bool capture = false;    // bit 1: one CaptureScreen, else the four operations in turn
  bool otherDir = false;   // bit 2: the phone directory is "/Фото" (code page 1251), else "/"
  bool utf8Names = false;  // bit 3: the operations get the UTF-8 name too (their long forms)
  bool stop = false;       // bit 4: a stop is asked for once the phone has said all it says
  std::vector<ScriptPiece> pieces;
};

DialogueScript ParseDialogueScript(std::span<const std::uint8_t> input);

// The input that parses back into `script` (delays rounded down to 40 ms
// steps, at most 127 of them). A piece must not hold the separator.
std::string EncodeDialogueScript(const DialogueScript& script);

// Feeds the pieces to `port` as a phone would answer: the pieces that open the
// script at once, then on every write the next piece and the unprompted ones
// behind it. Once the pieces run out the phone says nothing more.
class ScriptedPhone {
 public:
  ScriptedPhone(testing::ScriptedBackend& port, std::vector<ScriptPiece> pieces);
  ScriptedPhone(const ScriptedPhone&) = delete;
  ScriptedPhone& operator=(const ScriptedPhone&) = delete;

  // Every piece has been fed.
  bool SaidAll() const { return next_ >= pieces_.size(); }

 private:
  void FeedChain(std::uint64_t fromMs, bool withAnswer);

  testing::ScriptedBackend& port_;
  std::vector<ScriptPiece> pieces_;
  std::size_t next_ = 0;
};

}  // namespace zorvik::fuzz
