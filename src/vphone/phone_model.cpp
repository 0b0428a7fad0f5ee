/*
 * Plays the phone's side of the dialogue. Receive cuts the bytes into lines, and OnLine takes each
 * as a chunk prompt or a command and appends the reply to the answer as emissions, which the
 * caller has to carry out. A read-file command copies the file's bytes and puts state_ into a
 * transfer; from then on each prompt draws one chunk, and the prompt after the last chunk draws
 * the closing OK. The faults set in config_ are tested at fixed points on this path, so where
 * several are set, the order of the tests decides which one shows.
 */
#include "vphone/phone_model.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "crc/crc32.h"
#include "phone/wire.h"

namespace zorvik::vphone {
namespace {

constexpr std::int32_t kDirNotFound = 2001;

struct CommandWord {
  // Compared with the upper-cased text before the '=', so a lower-case letter here would never
  // match.
  std::string_view word;
  std::optional<PhoneCommand> command;  // none for the bare "AT"
  bool takesName;                       // AT+...="name" or AT+...=<n>,"name"
};
constexpr std::array kCommandWords{
    CommandWord{kAttentionCommand, std::nullopt, false},
    CommandWord{kResetCommand, PhoneCommand::kReset, false},
    CommandWord{kSaveScreenCommand, PhoneCommand::kSaveScreen, false},
    CommandWord{kPimsModeCommand, PhoneCommand::kPimsMode, false},
    CommandWord{kChangeDirCommand, PhoneCommand::kChangeDir, true},
    CommandWord{kReadFileCommand, PhoneCommand::kReadFile, true},
    CommandWord{kDeleteFileCommand, PhoneCommand::kDeleteFile, true},
};

// `name` points into the parsed line, so a Command must not outlive that line.
struct Command {
  std::optional<PhoneCommand> command;
  std::string_view name;
};

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// `"text"` with no other double quote: the text.
std::optional<std::string_view> Quoted(std::string_view field) {
  // The length test keeps a lone double quote, which is both front and back, from passing as a
  // quoted text.
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::nullopt;
  field = field.substr(1, field.size() - 2);
  if (field.find('"') != std::string_view::npos) return std::nullopt;
  return field;
}

// `<integer>,"name"`: the file commands' storage number (not examined) and name.
std::optional<std::string_view> NumberAndQuoted(std::string_view args) {
  const std::size_t comma = args.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view number = args.substr(0, comma);
  // One sign may lead: `-1,"a"` passes, while `--1,"a"` and `-,"a"` do not.
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
  if (number.empty() ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return Quoted(args.substr(comma + 1));
}

// Nothing when the phone does not know the line: it answers "ERROR".
std::optional<Command> ParseCommand(std::string_view line) {
  const std::size_t equals = line.find('=');
  // Without a '=' the count is npos, and the whole line is the word.
  const std::string word = Upper(line.substr(0, equals));
  const auto known = std::find_if(kCommandWords.begin(), kCommandWords.end(),
                                  [&](const CommandWord& w) { return w.word == word; });
  if (known == kCommandWords.end()) return std::nullopt;
  if (!known->takesName) {
    // A '=' with nothing behind it is already enough to make such a line unknown.
    if (equals != std::string_view::npos) return std::nullopt;
    return Command{known->command, {}};
  }
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view args = line.substr(equals + 1);
  const std::optional<std::string_view> name =
      known->command == PhoneCommand::kChangeDir ? Quoted(args) : NumberAndQuoted(args);
  if (!name) return std::nullopt;
  return Command{known->command, *name};
}

// Looks at the beginning of the line only, so a read-file line whose arguments ParseCommand turns
// down still counts.
bool IsReadFileLine(std::string_view line) {
  return Upper(line.substr(0, kReadFileCommand.size())) == kReadFileCommand;
}

void SendLine(std::vector<Emission>& out, std::string_view text) {
  std::string bytes(text);
  bytes += kLineEnd;
  out.push_back(Emission::Send(std::move(bytes)));
}

std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string UnsolicitedLine(Unsolicited kind) {
  constexpr std::size_t kNoiseBytes = 5000;
  switch (kind) {
    case Unsolicited::kRing:
      return "RING";
    case Unsolicited::kMessage:
      return "+CMTI: \"SM\",3";
    case Unsolicited::kNoise:
      break;
  }
  return std::string(kNoiseBytes, 'Z');
}

void SendCme(std::vector<Emission>& out, std::int32_t code) {
  SendLine(out, std::string(kCmeErrorPrefix) + " " + std::to_string(code));
}

// None of these lines is "OK", an error line or a file header, so a reader
// that passes over other lines passes over them all; only the unended run
// spoils the line it runs into.
void SendNoise(std::vector<Emission>& out, Noise noise) {
  constexpr std::size_t kLongLine = 10000;
  constexpr int kFloodLines = 10000;
  switch (noise) {
    case Noise::kNul:
      // The lengths are given because a view made from the bare literal would end at its first
      // NUL.
      SendLine(out, std::string_view("\0\0\0\0", 4));
      SendLine(out, std::string_view("AT\0+FSFR: \0OK", 13));
      break;
    case Noise::kEightBit: {
      std::string bytes;
      // The counter is an int, since an eight-bit one could not pass 0xFF and the loop would not
      // end.
      for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
      SendLine(out, bytes);
      break;
    }
    case Noise::kLoneCr:
      SendLine(out, "\r");
      SendLine(out, "OK\rOK\r");
      break;
    case Noise::kLoneLf:
      SendLine(out, "\n+NOISE\nOK");
      SendLine(out, "OK\nOK\n");
      break;
    case Noise::kLongLine:
      SendLine(out, std::string(kLongLine, 'Z'));
      break;
    case Noise::kUnended:
      out.push_back(Emission::Send(std::string(kLongLine, 'Z')));
      break;
    case Noise::kFlood: {
      std::string lines;
      for (int i = 0; i < kFloodLines; ++i) lines += "+NOISE: " + std::to_string(i) + "\r\n";
      out.push_back(Emission::Send(std::move(lines)));
      break;
    }
  }
}

}  // namespace

PhoneModel::PhoneModel(PhoneConfig config) : config_(std::move(config)) {
  config_.screenDir = ResolvePath("/", config_.screenDir);
  files_.MakeDirectory(config_.screenDir);
  for (const std::string& directory : config_.directories) files_.MakeDirectory(directory);
  // A chunk of 0 would divide by zero in StartTransfer and never move a transfer on.
  config_.chunk = std::clamp<std::size_t>(config_.chunk, 1, kMaxChunkLength);
}

PhoneAnswer PhoneModel::Receive(std::string_view text) {
  return Receive(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// One call may complete no line, one or several; an unfinished line waits in splitter_, and the
// replies to all completed lines share one answer.
PhoneAnswer PhoneModel::Receive(std::span<const std::uint8_t> bytes) {
  PhoneAnswer answer;
  splitter_.Feed(bytes, answer.lines);
  for (const std::string& line : answer.lines) OnLine(line, answer);
  return answer;
}

// Takes the entries in turn and begins again after the last: with three entries, resets 1 to 4 use
// entries 0, 1, 2 and 0. The plan must not be empty, as its size is the divisor. Screen,
// directories and plan are carried over from the running configuration, so an entry's own values
// for them have no effect.
void PhoneModel::NextPlanEntry() {
  // A copy, made before the plan is moved below, because the plan comes round to this entry again.
  PhoneConfig next = config_.plan[planResets_++ % config_.plan.size()];
  next.screen = std::move(config_.screen);
  next.screenDir = std::move(config_.screenDir);
  next.directories = std::move(config_.directories);
  next.plan = std::move(config_.plan);
  next.chunk = std::clamp<std::size_t>(next.chunk, 1, kMaxChunkLength);
  config_ = std::move(next);
  hung_ = false;
}

void PhoneModel::OnLine(const std::string& line, PhoneAnswer& answer) {
  std::vector<Emission>& out = answer.emissions;
  // OnCommand adds its notes through this pointer, so it has to be set before that call.
  notes_ = &answer.notes;
  const std::optional<Command> reset = ParseCommand(line);
  // Stands before the test for a silent or hung phone, so that a reset can bring in the next plan
  // entry and wake it.
  if (!config_.plan.empty() && reset && reset->command == PhoneCommand::kReset) NextPlanEntry();
  if (config_.silent || hung_) return;
  // Outside a transfer the prompt is not caught here and goes to OnCommand like any other line.
  if (line == kChunkPrompt && state_ != State::kCommands) {
    OnPrompt(out);
    return;
  }
  // Any other line ends a transfer that was under way, as on a real phone
  // whose reader gave up.
  state_ = State::kCommands;
  // Earlier lines of the same call may have left emissions in `out`; this line's begin here.
  std::size_t first = out.size();
  OnCommand(line, out);
  // --late: the echo goes out as the line comes, as a modem echoes; what
  // follows waits while the phone carries the command out.
  const std::optional<Command> parsed = ParseCommand(line);
  if (!parsed || !parsed->command) return;
  const auto late = config_.lateBy.find(*parsed->command);
  if (late == config_.lateBy.end()) return;
  // OnCommand puts the unsolicited line ahead of the echo, so it is stepped over first. A command
  // that hangs the phone has sent nothing, which is why the index is checked against the size
  // below.
  if (config_.unsolicitedAt.count(*parsed->command) > 0) ++first;
  if (first < out.size() && out[first].bytes == line + "\r\n") ++first;
  if (first < out.size()) out[first].delayMs += late->second;
}

// The order of the tests matters: a hang or a hang-up comes before the echo, a flood replaces
// noise and reply, and noise falls between echo and reply. A configured error returns before the
// switch, so that command changes neither files nor directory.
void PhoneModel::OnCommand(const std::string& line, std::vector<Emission>& out) {
  if (config_.pullAt == PullPoint::kEcho && IsReadFileLine(line)) {
    out.push_back(Emission::HangUp());
    return;
  }
  const std::optional<Command> parsed = ParseCommand(line);
  // False for an unknown line and for the bare "AT", which has no PhoneCommand to be listed under.
  const auto named = [&](const std::set<PhoneCommand>& set) {
    return parsed && parsed->command && set.count(*parsed->command) > 0;
  };
  if (named(config_.hangAt)) {
    hung_ = true;
    return;
  }
  // While it floods the phone hears nothing but a reset, which stops the
  // flood as it would a phone's runaway output.
  if (flooding_) {
    if (!parsed || parsed->command != PhoneCommand::kReset) return;
    out.push_back(Emission::EndFloods());
    flooding_ = false;
  }
  if (parsed && parsed->command) {
    const auto unasked = config_.unsolicitedAt.find(*parsed->command);
    if (unasked != config_.unsolicitedAt.end()) SendLine(out, UnsolicitedLine(unasked->second));
  }
  const bool echo = !config_.noEcho && !named(config_.noEchoFor);
  if (echo) SendLine(out, line);
  if (named(config_.floodAt)) {
    out.push_back(Emission::Flood(std::string(kFloodBlock)));
    flooding_ = true;
    return;
  }
  if (config_.noise) SendNoise(out, *config_.noise);
  if (named(config_.echoOnlyFor)) return;
  if (!parsed) {
    SendLine(out, "ERROR");
    return;
  }
  if (!parsed->command) {
    SendLine(out, kOkLine);
    return;
  }
  if (const auto cme = config_.cme.find(*parsed->command); cme != config_.cme.end()) {
    SendCme(out, cme->second);
    return;
  }

  switch (*parsed->command) {
    // A reset only earns its OK here: the plan step and the end of a flood are already done, and
    // currentDir_ and the files stay as they are.
    case PhoneCommand::kReset:
      break;
    case PhoneCommand::kSaveScreen:
      // With noFile the answer is still OK, and a file saved earlier stays readable.
      if (!config_.noFile) {
        std::vector<std::uint8_t> screen = config_.screen;
        if (!config_.plan.empty()) {
          ++saves_;
          for (std::size_t i = 0; i < 4 && i < screen.size(); ++i) {
            // The save count goes into the first four bytes, lowest byte first, so the file can be
            // matched with its note: save 258 begins 2, 1, 0, 0.
            screen[i] = static_cast<std::uint8_t>(saves_ >> (8 * i));
          }
          notes_->push_back("saved screen " + std::to_string(saves_));
        }
        files_.Write(ResolvePath(config_.screenDir, kScreenFileName), screen);
      }
      break;
    case PhoneCommand::kPimsMode:
      pimsMode_ = true;
      break;
    case PhoneCommand::kChangeDir: {
      std::string directory = ResolvePath(currentDir_, parsed->name);
      // Checked before currentDir_ is touched, so a failed change leaves the phone where it was.
      if (!files_.IsDirectory(directory)) {
        SendCme(out, kDirNotFound);
        return;
      }
      currentDir_ = std::move(directory);
      break;
    }
    case PhoneCommand::kReadFile:
      // StartTransfer sends its own header or error; the OK is left to OnPrompt, after the last
      // chunk.
      StartTransfer(parsed->name, out);
      return;
    case PhoneCommand::kDeleteFile: {
      const std::string path = ResolvePath(currentDir_, parsed->name);
      if (!files_.Remove(path)) {
        SendCme(out, kDeleteNotFound);
        return;
      }
      if (!config_.plan.empty()) notes_->push_back("deleted " + path);
      break;
    }
  }
  SendLine(out, kOkLine);
}

void PhoneModel::StartTransfer(std::string_view name, std::vector<Emission>& out) {
  const std::vector<std::uint8_t>* file = files_.Find(ResolvePath(currentDir_, name));
  if (!file) {
    SendCme(out, kReadFileNotFound);
    return;
  }

  // The announced size is a signed 32-bit number, so a larger file is announced as the greatest
  // one.
  const auto size = static_cast<std::int32_t>(
      std::min<std::size_t>(file->size(), std::numeric_limits<std::int32_t>::max()));
  const std::int32_t announced = config_.announce.value_or(size);
  // A phone that announces less sends no more than it announced; one that
  // announces more runs out of data and ends early; a negative size sends
  // the whole file.
  const std::size_t serving = announced >= 0 && !config_.overrun
                                  ? std::min(static_cast<std::size_t>(announced), file->size())
                                  : file->size();
  // Of a 1000-byte file, 600 bytes are served when 600 are announced, and all 1000 when 1500 or -1
  // are; with overrun it is 1000 in each case.
  sending_.assign(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(serving));

  // The header repeats the name as the command gave it, not the resolved path, unless headerName
  // replaces it.
  std::string header = FormatFileHeader(
      config_.headerName ? std::string_view(*config_.headerName) : name, announced);
  if (config_.headerSize != HeaderSize::kNumber) {
    // Everything behind the closing quote goes, and the word that no number is comes instead.
    header.erase(header.rfind('"') + 1);
    if (config_.headerSize == HeaderSize::kText) header += ",0,0,0,unknown";
    header += kLineEnd;
  }
  // Has to follow the size edit above, which finds its place by the closing quote.
  if (config_.headerUnquoted) std::erase(header, '"');
  // state_ is still kCommands here, so after half a header no transfer is under way.
  if (config_.pullAt == PullPoint::kHeader) {
    out.push_back(Emission::Send(header.substr(0, header.size() / 2)));
    out.push_back(Emission::HangUp());
    return;
  }
  if (config_.headerTwice) out.push_back(Emission::Send(header));
  out.push_back(Emission::Send(std::move(header)));

  // Even an empty file goes out as one chunk: the reader always asks for one.
  const std::size_t chunks =
      std::max<std::size_t>(1, (serving + config_.chunk - 1) / config_.chunk);
  // PullPoint::kBody cuts the second chunk, or the first if it is the only one. For 250 bytes in
  // chunks of 100, (250 + 99) / 100 gives 3 chunks, so chunk 2 is cut.
  pullChunk_ = static_cast<std::uint32_t>(std::min<std::size_t>(2, chunks));
  offset_ = 0;
  chunksSent_ = 0;
  state_ = State::kTransfer;
}

void PhoneModel::OnPrompt(std::vector<Emission>& out) {
  // Further prompts go unanswered until another line makes OnLine leave the transfer.
  if (state_ == State::kStalled) return;
  // Neither offset_ nor chunksSent_ moves, so the transfer never reaches its closing OK by prompts
  // alone.
  if (config_.emptyChunks) {
    out.push_back(Emission::Send(FormatChunk("")));
    return;
  }
  // With 250 bytes in chunks of 100, three prompts draw 100, 100 and 50 bytes, and the fourth
  // draws the OK.
  const bool more = chunksSent_ == 0 || offset_ < sending_.size();
  if (!more) {
    state_ = State::kCommands;
    if (config_.pullAt == PullPoint::kFinal) {
      out.push_back(Emission::HangUp());
    } else {
      SendLine(out, kOkLine);
    }
    return;
  }
  // Tested after the end of the data, so a stallAfter of at least the number of chunks has no
  // effect; 0 stalls at the first prompt.
  if (config_.stallAfter && chunksSent_ >= *config_.stallAfter) {
    state_ = State::kStalled;
    if (config_.okAfterStallMs) {
      out.push_back(
          Emission::After(*config_.okAfterStallMs, std::string(kOkLine) + std::string(kLineEnd)));
    }
    return;
  }

  const std::size_t length = std::min(config_.chunk, sending_.size() - offset_);
  const auto data = std::span(sending_).subspan(offset_, length);
  // Chunks count from 1, and badCrc, longChunk and pullChunk_ use the same numbers.
  const std::uint32_t index = ++chunksSent_;
  // Moved on before the chunk is built, so that sending_[offset_] below is the byte just behind
  // it.
  offset_ += length;
  const std::string crcText = CrcText(index, data);
  if (config_.unsolicitedAtChunk) SendLine(out, UnsolicitedLine(*config_.unsolicitedAtChunk));
  if (config_.pullAt == PullPoint::kBody && index == pullChunk_) {
    // The head gives the full length, but only half the data follows, rounded down: 2 bytes of 5.
    std::string text = FormatChunkHead(length, crcText);
    text += Chars(data.first(length / 2));
    out.push_back(Emission::Send(std::move(text)));
    out.push_back(Emission::HangUp());
    return;
  }
  if (config_.longChunk.count(index) == 0) {
    out.push_back(Emission::Send(FormatChunk(Chars(data), crcText)));
    return;
  }
  // One data byte more than the header says: the byte behind the chunk, or a
  // zero at the end of the file.
  std::string text = FormatChunkHead(length, crcText);
  text += Chars(data);
  text += offset_ < sending_.size() ? static_cast<char>(sending_[offset_]) : '\0';
  text += FormatChunkTail();
  out.push_back(Emission::Send(std::move(text)));
}

std::string PhoneModel::CrcText(std::uint32_t index, std::span<const std::uint8_t> data) const {
  // Each chunk's sum starts afresh from 0 and covers its own data, without the extra byte of a
  // long chunk.
  std::uint32_t crc = CalcCrc32(0, data.data(), static_cast<std::uint32_t>(data.size()));
  // One flipped bit is enough to make the sum differ from the right one.
  if (config_.badCrc.count(index) > 0) crc ^= 1u;
  // The same 32 bits read as signed: 4294967295 is written as -1.
  return config_.negativeCrc ? std::to_string(static_cast<std::int32_t>(crc)) : std::to_string(crc);
}

}  // namespace zorvik::vphone
