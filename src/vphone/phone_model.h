// The virtual phone's side of the AT dialogue, as a pure model: fed the bytes
// that arrive from the computer, it answers with what to send back. No I/O
// and no clock here; delays and hang-ups are answers for the server to carry
// out.
//
// On the wire (every line the phone sends ends in CR LF):
//   echo           the command line as received, first, for every command
//   file header    +FSFR: "<name>",0,0,0,<size>
//   chunk          +FSRD: <length>            (the length starts at the 8th character)
//                  <crc>,<length data bytes>  (CRC-32 of the data, unsigned decimal)
//                  +FSRD: END                 (behind a CR LF that ends the data)
//   errors         +CME ERROR: 2000  AT+FSFR of a missing file
//                  +CME ERROR: 2001  AT+FSCD of a missing directory
//                  +CME ERROR: 11    AT+FSFE of a missing file
//                  ERROR             a command the phone does not know
// Each chunk goes out after a "##>" line from the computer; the "##>" that
// follows the last chunk is answered "OK". "##>" lines are never echoed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "phone/wire.h"
#include "vphone/command_lines.h"
#include "vphone/phone_files.h"

namespace zorvik::vphone {

enum class PhoneCommand { kReset, kSaveScreen, kPimsMode, kChangeDir, kReadFile, kDeleteFile };

// Where the cable is pulled: before the echo of AT+FSFR, halfway through the
// file header line, in the middle of the second chunk's data (of the last
// chunk when there is only one), or in place of the final OK.
enum class PullPoint { kEcho, kHeader, kBody, kFinal };

// Lines of noise that go out behind every echo: NUL bytes, 8-bit bytes, a CR
// or a LF that ends no line, 10 000 bytes before the line end, 10 000 short
// lines at once, or 10 000 bytes with no line end, which run into the
// phone's next line.
enum class Noise { kNul, kEightBit, kLoneCr, kLoneLf, kLongLine, kFlood, kUnended };

// A line the phone sends unasked, as a real one does when a call or a
// message comes in: "RING", "+CMTI: "SM",3", or 5000 bytes of noise.
enum class Unsolicited { kRing, kMessage, kNoise };

// What the file header gives as the size: the number, nothing at all behind
// the name, or a word that is no number.
enum class HeaderSize { kNumber, kNone, kText };

inline constexpr std::size_t kDefaultChunk = 1000;

struct PhoneConfig {
  std::vector<std::uint8_t> screen;  // what AT+SOS saves
  std::string screenDir = "/";       // where AT+SOS saves it, as "screenshot.raw"
  std::vector<std::string> directories;
  std::size_t chunk = kDefaultChunk;

  // Misbehaviour on request.
  bool silent = false;                          // answers nothing at all
  bool noEcho = false;                          // answers without echoing the command
  std::set<PhoneCommand> noEchoFor;             // answers these without their echo
  std::set<PhoneCommand> echoOnlyFor;           // echoes these and says nothing more
  std::set<PhoneCommand> hangAt;                // from one of these on, nothing at all
  bool noFile = false;                          // AT+SOS says OK but saves nothing
  bool negativeCrc = false;                     // CRCs as signed decimals
  std::set<std::uint32_t> badCrc;               // 1-based chunks whose CRC is wrong
  std::optional<std::uint32_t> stallAfter;      // no chunk after this many
  std::optional<std::uint32_t> okAfterStallMs;  // then "OK", unprompted
  std::map<PhoneCommand, std::int32_t> cme;     // answered "+CME ERROR: <code>"
  std::optional<PullPoint> pullAt;
  std::optional<std::int32_t> announce;   // the size the file header gives
  std::optional<std::string> headerName;  // the name the file header gives
  std::optional<Noise> noise;             // behind every echo
  bool overrun = false;                   // chunks go on past the size announced, to the file's end
  std::set<std::uint32_t> longChunk;      // 1-based chunks with a data byte more than they say
  bool headerTwice = false;               // the file header line goes out twice
  bool headerUnquoted = false;            // the file header's name without its quotes
  std::set<PhoneCommand> floodAt;         // behind these echoes, bytes without end (kFloodBlock)
  std::map<PhoneCommand, std::uint32_t> lateBy;       // the answer behind the echo this much later
  std::map<PhoneCommand, Unsolicited> unsolicitedAt;  // one line just before these echoes
  std::optional<Unsolicited> unsolicitedAtChunk;      // one line before every chunk
  bool emptyChunks = false;                           // every "##>" answered with an empty chunk
  HeaderSize headerSize = HeaderSize::kNumber;

  // A plan of misbehaviours, one a capture: each ATZ the phone hears puts the
  // next entry's misbehaviours (and chunk size) in place of the last one's,
  // round and round. Every screen then saved carries its number, counted
  // from 1, in its first word, so that a picture shows which save it is;
  // the phone notes each save and each deletion (PhoneAnswer::notes).
  std::vector<PhoneConfig> plan;
};

// What a flood repeats: no line end, no "OK", nothing a reader could take
// for a line of the dialogue. It lasts until the phone hears its next ATZ.
inline constexpr std::string_view kFloodBlock = "+FLOOD 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// One thing for the server to do, in order with the others.
struct Emission {
  std::string bytes;
  // Counted from the moment everything before this emission has gone out.
  std::uint32_t delayMs = 0;
  // The cable is pulled, once the computer has read everything sent before.
  bool hangUp = false;
  // The bytes go out again and again, for ever, or until an emission that
  // ends floods is given.
  bool endless = false;
  // An endless emission given before this one is dropped, sent or not.
  bool endsFloods = false;

  static Emission Send(std::string text) { return {std::move(text)}; }
  static Emission After(std::uint32_t ms, std::string text) { return {std::move(text), ms}; }
  static Emission HangUp() { return {{}, 0, true}; }
  static Emission Flood(std::string text) { return {std::move(text), 0, false, true}; }
  static Emission EndFloods() { return {{}, 0, false, false, true}; }
  bool operator==(const Emission&) const = default;
};

struct PhoneAnswer {
  std::vector<std::string> lines;  // the command lines these bytes completed
  std::vector<Emission> emissions;
  // What the phone did with its files, for its log (with a plan only):
  // "saved screen N", "deleted PATH".
  std::vector<std::string> notes;
};

class PhoneModel {
 public:
  explicit PhoneModel(PhoneConfig config);

  PhoneAnswer Receive(std::span<const std::uint8_t> bytes);
  PhoneAnswer Receive(std::string_view text);

  const PhoneFiles& Files() const { return files_; }
  const std::string& CurrentDir() const { return currentDir_; }
  bool PimsMode() const { return pimsMode_; }

 private:
  enum class State { kCommands, kTransfer, kStalled };

  void OnLine(const std::string& line, PhoneAnswer& answer);
  void OnCommand(const std::string& line, std::vector<Emission>& out);
  // The next entry of the plan, at a reset.
  void NextPlanEntry();
  void OnPrompt(std::vector<Emission>& out);
  void StartTransfer(std::string_view name, std::vector<Emission>& out);
  // The CRC text of the chunk numbered `index` (from 1), as misbehaviour wants it.
  std::string CrcText(std::uint32_t index, std::span<const std::uint8_t> data) const;

  PhoneConfig config_;
  CommandLineSplitter splitter_;
  PhoneFiles files_;
  std::string currentDir_ = "/";
  bool pimsMode_ = false;
  bool hung_ = false;      // --hang-at: deaf and dumb from then on
  bool flooding_ = false;  // --flood-at: a flood is under way
  std::size_t planResets_ = 0;
  std::uint32_t saves_ = 0;
  std::vector<std::string>* notes_ = nullptr;  // the answer being made

  State state_ = State::kCommands;
  std::vector<std::uint8_t> sending_;  // the file being read, up to what is sent of it
  std::size_t offset_ = 0;
  std::uint32_t chunksSent_ = 0;
  std::uint32_t pullChunk_ = 0;
};

}  // namespace zorvik::vphone
