// fuzz_make_seeds FOLDER: writes the seed corpora of the fuzz targets into
// FOLDER/<target>/ (fuzz/corpus in the source tree).
//
// The dialogue seeds are real dialogues: the capture engine talks to the
// virtual phone's own model, once for each way the phone can be told to
// misbehave (its command-line flags), and what the phone sent is recorded in
// the fuzzer's input layout, answer by answer, with its delays. Each record
// is played back through the fuzzer's scripted phone and must give the same
// dialogue again. The lines of those dialogues seed the reply fuzzer, and
// their chunks, each behind its length, the chunk-body fuzzer; the
// settings files are written by Zorvik's own settings functions; the raw
// files are the phone's test card and short pieces of it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "dialogue_script.h"
#include "frame/frame.h"
#include "phone/capture_session.h"
#include "phone/reply.h"
#include "phone/wire.h"
#include "recording_observer.h"
#include "scripted_backend.h"
#include "settings/profile.h"
#include "vphone/phone_model.h"
#include "vphone/test_card.h"
#include "vphone/vphone_options.h"

namespace {

using namespace zorvik;
namespace fs = std::filesystem;

struct DialogueSeed {
  const char* name;
  std::vector<std::string> flags;  // zorvik-vphone's
  bool pims = false;
  std::size_t fileSize = 2500;  // the phone's screen: the start of its test card
  bool stopped = false;         // a seed of the capture stopped, too
};

const std::vector<DialogueSeed> kDialogues = {
    {"whole-file", {}, false, 2500, true},
    {"pims-mode", {}, true},
    {"one-byte-chunks", {"--chunk", "1"}, false, 7},
    {"largest-chunks", {"--chunk", "1013"}},
    {"chunk-beyond-buffer", {"--chunk", "1022"}},
    {"empty-file", {}, false, 0},
    {"silent", {"--silent"}, false, 2500, true},
    {"no-echo", {"--no-echo"}},
    {"no-file", {"--no-file"}},
    {"bad-crc-first", {"--bad-crc", "1"}},
    {"bad-crc-last", {"--bad-crc", "3"}},
    {"negative-crc", {"--negative-crc"}},
    {"stall", {"--stall-after", "1"}, false, 2500, true},
    {"stall-then-ok", {"--stall-after", "1", "--ok-after-stall", "3000"}},
    {"read-not-found", {"--cme", "fsfr=2000"}},
    {"dir-not-found", {"--cme", "fscd=2001"}},
    {"delete-not-found", {"--cme", "fsfe=11"}},
    {"set-up-error", {"--cme", "sos=4"}},
    {"pull-at-echo", {"--pull-at", "echo"}},
    {"pull-at-header", {"--pull-at", "header"}},
    {"pull-at-body", {"--pull-at", "body"}, false, 2500, true},
    {"pull-at-final", {"--pull-at", "final"}},
    {"announce-zero", {"--announce", "0"}},
    {"announce-negative", {"--announce", "-1"}},
    {"announce-huge", {"--announce", "2147483647"}},
    {"announce-less", {"--announce", "1200"}},
    {"other-name", {"--header-name", "other.raw"}},
    {"noise-nul", {"--noise", "nul"}},
    {"noise-8bit", {"--noise", "8bit"}},
    {"noise-cr", {"--noise", "cr"}},
    {"noise-lf", {"--noise", "lf"}},
    {"chunk-past-end", {"--announce", "2200", "--overrun"}},
    {"long-chunk", {"--long-chunk", "2"}},
    {"header-twice", {"--header-twice"}},
    {"header-unquoted", {"--header-unquoted"}},
    {"hang-at-chdir", {"--hang-at", "fscd"}},
    {"hang-at-delete", {"--hang-at", "fsfe"}},
    {"delete-echo-only", {"--echo-only", "fsfe"}},
    {"noise-unended", {"--noise", "unended"}},
    {"ring-before-echoes",
     {"--unsolicited-at", "fscd", "--unsolicited-at", "fsfr,cmti", "--unsolicited-at", "fsfe"}},
    {"ring-before-chunks", {"--unsolicited-at", "chunk"}},
    {"empty-chunks", {"--empty-chunks"}},
    {"header-without-size", {"--header-size", "none"}},
    {"header-size-text", {"--header-size", "text"}},
};

bool Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_make_seeds: %s\n", what.c_str());
  return false;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return Fail("can't write " + path.string() + ": " + std::strerror(errno));
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine's side of one recorded dialogue.
struct Engine {
  testing::ScriptedBackend port;

  void Capture(bool pims) {
    CaptureRequest request;
    request.port = "/dev/ttyFAKE";
    request.baudText = "115200";
    request.pimsMode = pims;
    testing::RecordingObserver observer;
    CaptureSession(std::move(request), port).Run(observer);
  }
};

// Plays the model to the engine, keeping what it sends as script pieces: per
// line the engine writes, the answer sent at once and, behind it, what the
// phone sends after a delay. After a hang-up the phone sends nothing more.
fuzz::DialogueScript Record(vphone::PhoneModel& model, bool pims, std::string& written) {
  Engine engine;
  fuzz::DialogueScript script;
  script.capture = true;
  script.pimsMode = pims;
  bool hungUp = false;
  engine.port.onWrite = [&](std::string_view bytes) {
    std::vector<fuzz::ScriptPiece> pieces(1);
    if (!hungUp) {
      for (const vphone::Emission& e : model.Receive(bytes).emissions) {
        if (e.hangUp) {
          hungUp = true;
          break;
        }
        if (e.delayMs > 0) pieces.push_back({"", e.delayMs, true});
        pieces.back().bytes += e.bytes;
      }
    }
    std::uint64_t at = engine.port.now;
    for (const fuzz::ScriptPiece& piece : pieces) {
      at += piece.delayMs;
      engine.port.Feed(piece.bytes, at);
      script.pieces.push_back(piece);
    }
  };
  engine.Capture(pims);
  written = engine.port.written;
  while (!script.pieces.empty() && script.pieces.back().bytes.empty()) script.pieces.pop_back();
  return script;
}

// What the engine writes when the script is played by the fuzzer's phone.
std::string Replay(const std::string& input) {
  Engine engine;
  fuzz::DialogueScript script = fuzz::ParseDialogueScript(
      std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
  fuzz::ScriptedPhone phone(engine.port, std::move(script.pieces));
  engine.Capture(script.pimsMode);
  return engine.port.written;
}

// A chunk-body fuzzer input: the length as two little-endian bytes, then the body.
std::string ChunkBodyInput(std::int32_t length, std::string_view body) {
  std::string input;
  input += static_cast<char>(length & 0xFF);
  input += static_cast<char>((length >> 8) & 0xFF);
  input += body;
  return input;
}

// Every chunk in what the phone sent: the length from its header line, and
// the bytes behind that line, as far as a chunk buffer could reach.
void CollectChunkBodies(std::string_view bytes, std::set<std::string>& bodies) {
  for (std::size_t at = bytes.find(kChunkHeaderPrefix); at != std::string_view::npos;
       at = bytes.find(kChunkHeaderPrefix, at + 1)) {
    const std::size_t end = bytes.find(kLineEnd, at);
    if (end == std::string_view::npos) break;
    const std::string_view header = bytes.substr(at, end - at);
    if (header == kChunkClosingLine) continue;
    const std::string_view body = bytes.substr(end + kLineEnd.size(), kChunkBody + 16);
    bodies.insert(ChunkBodyInput(ParseChunkLength(header), body));
  }
}

bool WriteDialogues(const fs::path& folder, std::set<std::string>& lines,
                    std::set<std::string>& bodies) {
  const std::vector<std::uint8_t> card = vphone::MakeTestCard();
  for (const DialogueSeed& seed : kDialogues) {
    vphone::OptionsResult parsed = vphone::ParseVphoneOptions(seed.flags);
    if (!parsed.options) return Fail(std::string(seed.name) + ": " + parsed.error);
    vphone::PhoneConfig config = parsed.options->phone;
    config.screen.assign(card.begin(), card.begin() + static_cast<std::ptrdiff_t>(seed.fileSize));

    vphone::PhoneModel recording(config);
    std::string written;
    const fuzz::DialogueScript script = Record(recording, seed.pims, written);
    std::string input = fuzz::EncodeDialogueScript(script);
    for (const fuzz::ScriptPiece& piece : script.pieces) {
      if (piece.bytes.find(fuzz::kPieceSeparator) != std::string::npos) {
        return Fail(std::string(seed.name) + ": the phone's bytes hold the piece separator");
      }
    }
    // Played back, the script must bring the same dialogue about.
    if (Replay(input) != written) {
      return Fail(std::string(seed.name) + ": the script plays back another dialogue");
    }

    if (!WriteFile(folder / "fuzz_dialogue" / (std::string(seed.name) + "-capture"), input)) {
      return false;
    }
    // The same answers, the capture stopped once the phone has said all it says.
    input[0] = static_cast<char>(input[0] | 16);
    if (seed.stopped &&
        !WriteFile(folder / "fuzz_dialogue" / (std::string(seed.name) + "-stopped"), input)) {
      return false;
    }
    input[0] = static_cast<char>(input[0] & ~(2 | 16));  // the four operations
    if (!WriteFile(folder / "fuzz_dialogue" / (std::string(seed.name) + "-operations"), input)) {
      return false;
    }
    for (const fuzz::ScriptPiece& piece : script.pieces) {
      CollectChunkBodies(piece.bytes, bodies);
      for (std::size_t at = 0; at < piece.bytes.size();) {
        const std::size_t end = piece.bytes.find("\r\n", at);
        const std::string line = piece.bytes.substr(at, end - at);
        if (!line.empty() && line.size() <= 80) lines.insert(line);
        if (end == std::string::npos) break;
        at = end + 2;
      }
    }
  }
  return true;
}

bool WriteReplyLines(const fs::path& folder, std::set<std::string> lines) {
  // Lines no dialogue above shows, at the edges of the rules.
  for (const char* line : {"+FSFR: \"screenshot.raw\",154880", "+FSFR: \"a\",1,2,3,4,5",
                           "+FSFR: \"\"", "+CME ERROR:-3", "+CME ERROR:", "4294967295,",
                           "-2147483648", " \t+17x", "OK ", "+FSRD: 99999999999"}) {
    lines.insert(line);
  }
  int n = 0;
  for (const std::string& line : lines) {
    bool binary = std::any_of(line.begin(), line.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (binary && n > 0) continue;  // chunk data: their CRC text is seed enough
    char name[32];
    std::snprintf(name, sizeof name, "line-%02d", n++);
    if (!WriteFile(folder / "fuzz_reply" / name, line)) return false;
  }
  return true;
}

bool WriteChunkBodies(const fs::path& folder, std::set<std::string> bodies) {
  // Bodies no dialogue above shows, at the edges of the rule.
  bodies.insert(ChunkBodyInput(-4, "0,abc"));
  bodies.insert(ChunkBodyInput(3, ",abc\r\n"));
  bodies.insert(ChunkBodyInput(3, std::string("12\0,abc", 7) + std::string(1100, '1')));
  bodies.insert(ChunkBodyInput(static_cast<std::int32_t>(kMaxChunkLength) + 1, "7,"));
  int n = 0;
  for (const std::string& body : bodies) {
    char name[32];
    std::snprintf(name, sizeof name, "body-%02d", n++);
    if (!WriteFile(folder / "fuzz_chunk_body" / name, body)) return false;
  }
  return true;
}

bool WriteSettings(const fs::path& folder) {
  const fs::path dir = folder / "fuzz_ini";
  // As the window leaves the file at exit, then with the capture's directory added by hand.
  const std::string saved = (dir / "window-saved.ini").string();
  fs::remove(saved);
  WriteProfileString("General", "ComPort", "/dev/ttyUSB0", saved);
  WriteProfileString("General", "BaudRate", "115200", saved);
  WriteProfileString("General", "PIMS_mode", "0", saved);
  const std::string window = ReadFile(saved);
  if (window.empty()) return Fail("the settings functions wrote nothing to " + saved);

  std::string lf = window;
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  std::string noFinal = lf;
  if (!noFinal.empty() && noFinal.back() == '\n') noFinal.pop_back();
  return WriteFile(dir / "lf-line-ends.ini", lf + "[Phone]\nImagePath=/Фото\n") &&
         WriteFile(dir / "no-final-newline.ini", noFinal) &&
         WriteFile(dir / "duplicates.ini",
                   "[General]\r\nComPort=COM1\r\ncomport=COM2\r\n[general]\r\nBaudRate=57600\r\n"
                   "[Phone]\r\nImagePath=\r\n[Phone]\r\nImagePath=/b\r\n") &&
         WriteFile(dir / "hand-edited.ini",
                   "; my phone\n  [ General ]  \nComPort = \"COM3\" \nBaudRate=57600 baud\n"
                   "PIMS_mode=+1\n[Phone\nImagePath\n=/x\n") &&
         WriteFile(dir / "garbage.ini", std::string("\x00\xFF[\r\r\n=\x80\n]", 11));
}

bool WriteRawFiles(const fs::path& folder) {
  const std::vector<std::uint8_t> card = vphone::MakeTestCard();
  const std::string bytes(card.begin(), card.end());
  const fs::path dir = folder / "fuzz_raw_file";
  return WriteFile(dir / "one-byte.raw", bytes.substr(0, 1)) &&
         WriteFile(dir / "three-bytes.raw", bytes.substr(0, 3)) &&
         WriteFile(dir / "hundred-bytes.raw", bytes.substr(0, 100)) &&
         WriteFile(dir / "first-rows.raw", bytes.substr(0, 176 * 4 * 8)) &&
         WriteFile(dir / "test-card.raw", bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  for (const char* target :
       {"fuzz_dialogue", "fuzz_reply", "fuzz_chunk_body", "fuzz_ini", "fuzz_raw_file"}) {
    std::error_code error;
    fs::create_directories(folder / target, error);
    if (error) return Fail("can't make " + (folder / target).string() + ": " + error.message()), 1;
  }
  std::set<std::string> lines;
  std::set<std::string> bodies;
  const bool written = WriteDialogues(folder, lines, bodies) && WriteReplyLines(folder, lines) &&
                       WriteChunkBodies(folder, bodies) && WriteSettings(folder) &&
                       WriteRawFiles(folder);
  return written ? 0 : 1;
}
