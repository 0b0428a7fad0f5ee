// zorvik-soak (`make soak`): one virtual phone that lives through the whole
// run with a misbehaviour of its plan for each capture, and captures by
// zorvik-cli back to back, some ended by a signal at a random moment. After
// every capture it checks each promise:
//
// - a picture written is the phone's file as it was read (every screen the
//   phone saves carries its own number, so a stale one shows), and no
//   picture comes of a failed read;
// - the phone deletes its copy only after the picture was written whole,
//   and a clean read leaves no copy behind, where the phone takes the
//   deletion;
// - no temporary file is left in the output folder, and a capture ended by
//   a signal gives the port its own settings back;
// - the client's open descriptors and peak memory are the same for the
//   last captures as for the first.
//
// It prints a table of what each misbehaviour gave, and exits 0 when every
// promise held. Options: --captures N (200), --seed S.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "terminal_settings.h"

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What a capture with the misbehaviour gives when nothing ends it early.
enum class Outcome {
  kCleanRead,        // the picture, and the copy deleted
  kDeletionRefused,  // the picture; the phone keeps its copy
  kFails,            // no picture, the copy kept
  kWhatThePhoneHas,  // --no-file: the copy an earlier capture left, or a failure
};

struct Misbehaviour {
  const char* options;  // a line of the phone's plan
  Outcome outcome;
  int weight;
};

// Each bounded to a few seconds; the slow ones are rare.
constexpr Misbehaviour kMisbehaviours[] = {
    {"", Outcome::kCleanRead, 14},
    {"--negative-crc", Outcome::kCleanRead, 2},
    {"--chunk 1013", Outcome::kCleanRead, 2},
    {"--chunk 97", Outcome::kCleanRead, 2},
    {"--noise nul", Outcome::kCleanRead, 1},
    {"--noise 8bit", Outcome::kCleanRead, 1},
    {"--noise cr", Outcome::kCleanRead, 1},
    {"--noise lf", Outcome::kCleanRead, 1},
    {"--noise long", Outcome::kCleanRead, 1},
    {"--noise flood", Outcome::kCleanRead, 1},
    {"--late sos=600", Outcome::kCleanRead, 2},
    {"--bad-crc 77", Outcome::kFails, 2},
    {"--long-chunk 3", Outcome::kFails, 1},
    {"--announce -1", Outcome::kFails, 1},
    {"--header-name other.raw", Outcome::kFails, 1},
    {"--no-echo-for fsfr", Outcome::kFails, 1},
    {"--cme fsfr=2000", Outcome::kFails, 1},
    {"--cme fscd=5", Outcome::kFails, 1},
    {"--stall-after 3 --ok-after-stall 100", Outcome::kFails, 1},
    {"--hang-at fscd", Outcome::kFails, 1},
    {"--flood-at atz", Outcome::kFails, 1},
    {"--flood-at sos", Outcome::kFails, 1},
    {"--flood-at fscd", Outcome::kFails, 1},
    {"--flood-at fsfr", Outcome::kFails, 1},
    {"--noise unended", Outcome::kFails, 1},
    {"--cme fsfe=4", Outcome::kDeletionRefused, 2},
    {"--echo-only fsfe", Outcome::kDeletionRefused, 1},
    {"--hang-at fsfe", Outcome::kDeletionRefused, 1},
    {"--flood-at fsfe", Outcome::kDeletionRefused, 1},
    {"--no-file", Outcome::kWhatThePhoneHas, 2},
};

// What the phone did in one capture, from its log: its lines from the
// capture's ATZ on, and its notes of saves and deletions.
struct PhoneSide {
  int entry = -1;                     // the plan line, -1 when no ATZ came
  std::optional<std::uint32_t> read;  // the screen it held when the file was asked for
  bool fileAsked = false;
  bool deleted = false;
};

std::string Name(const Misbehaviour& m) { return *m.options ? m.options : "(none)"; }

class Soak {
 public:
  Soak(int captures, unsigned seed) : captures_(captures), random_(seed) {}
  int Run();

 private:
  struct Record {
    bool pictured = false;
    bool interrupted = false;
    std::size_t descriptors = 0;
    long peakKb = 0;
  };

  std::vector<std::string> SettledLog() const;
  PhoneSide ReadPhoneSide(std::size_t from);
  void Fail(int capture, const Misbehaviour* m, const std::string& what);
  std::vector<std::uint8_t> Screen(std::uint32_t number) const;
  bool PortAsItWas();

  int captures_;
  std::mt19937 random_;
  std::vector<int> plan_;
  std::optional<VphoneProcess> phone_;
  termios portBefore_{};
  std::vector<std::uint8_t> card_ = TestCardBytes();
  std::optional<std::uint32_t> phoneFile_;  // the screen the phone holds now
  std::size_t resets_ = 0;                  // ATZ lines so far
  int violations_ = 0;
};

std::vector<std::string> Soak::SettledLog() const {
  std::vector<std::string> lines = phone_->ReceivedLines();
  auto quietSince = Clock::now();
  const auto start = quietSince;
  while (Clock::now() - quietSince < milliseconds(30) &&
         Clock::now() - start < milliseconds(3000)) {
    std::this_thread::sleep_for(milliseconds(5));
    std::vector<std::string> now = phone_->ReceivedLines();
    if (now.size() != lines.size()) quietSince = Clock::now();
    lines = std::move(now);
  }
  return lines;
}

PhoneSide Soak::ReadPhoneSide(std::size_t from) {
  const std::vector<std::string> lines = SettledLog();
  PhoneSide side;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "ATZ") {
      side.entry = plan_[resets_++ % plan_.size()];
    } else if (line.starts_with("# saved screen ")) {
      phoneFile_ = static_cast<std::uint32_t>(std::stoul(line.substr(15)));
    } else if (line.starts_with("AT+FSFR")) {
      side.read = phoneFile_;
      side.fileAsked = true;
    } else if (line.starts_with("# deleted ")) {
      phoneFile_.reset();
      side.deleted = true;
    }
  }
  return side;
}

std::vector<std::uint8_t> Soak::Screen(std::uint32_t number) const {
  std::vector<std::uint8_t> screen = card_;
  for (std::size_t i = 0; i < 4; ++i) screen[i] = static_cast<std::uint8_t>(number >> (8 * i));
  return screen;
}

void Soak::Fail(int capture, const Misbehaviour* m, const std::string& what) {
  ++violations_;
  std::fprintf(stderr, "soak: capture %d (%s): %s\n", capture, m ? Name(*m).c_str() : "no ATZ",
               what.c_str());
}

bool Soak::PortAsItWas() {
  const std::optional<termios> now = TerminalSettings(phone_->Path());
  return now && SettingsBackDiffer(portBefore_, *now).empty();
}

std::size_t OpenDescriptors(pid_t pid) {
  std::error_code error;
  std::size_t count = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++count;
  }
  return count;
}

int Soak::Run() {
  const auto started = Clock::now();
  std::vector<int> weighted;
  for (int i = 0; i < static_cast<int>(std::size(kMisbehaviours)); ++i) {
    for (int w = 0; w < kMisbehaviours[i].weight; ++w) weighted.push_back(i);
  }
  for (int i = 0; i < captures_; ++i) plan_.push_back(weighted[random_() % weighted.size()]);

  TempDir work;
  const std::string planPath = work.File("plan.txt");
  {
    std::ofstream plan(planPath);
    for (const int entry : plan_) plan << kMisbehaviours[entry].options << "\n";
  }
  phone_ = VphoneProcess::Start({"--plan", planPath});
  if (!phone_) {
    std::fprintf(stderr, "soak: the virtual phone did not start\n");
    return 1;
  }
  portBefore_ = TerminalSettings(phone_->Path()).value_or(termios{});
  const std::filesystem::path out = work.Path() / "out";
  std::filesystem::create_directory(out);

  struct Row {
    int runs = 0, pictures = 0, deleted = 0, failed = 0, interrupted = 0;
    long longestMs = 0;
  };
  std::map<std::string, Row> table;
  std::vector<Record> records;
  int interrupted = 0;
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

  for (int capture = 1; capture <= captures_; ++capture) {
    const std::string picture = (out / (std::to_string(capture) + ".png")).string();
    const std::string raw = (out / (std::to_string(capture) + ".raw")).string();
    const std::size_t logFrom = phone_->ReceivedLines().size();
    // One capture in six is ended by a signal, from 5 to 65 ms in: a clean
    // capture takes some 40 ms from the program's start, its reset sent at
    // once.
    const bool interrupt = random_() % 6 == 0;
    const int signal = kSignals[random_() % 3];
    const auto signalAt = milliseconds(5 + random_() % 60);

    CliProcess cli({"capture", "--port", phone_->Path(), "-o", picture, "--raw", raw});
    const auto start = Clock::now();
    Record record;
    bool signalled = false;
    while (!cli.Ended()) {
      record.descriptors = std::max(record.descriptors, OpenDescriptors(cli.Pid()));
      if (interrupt && !signalled && Clock::now() - start >= signalAt) {
        cli.Signal(signal);
        signalled = true;
      }
      if (Clock::now() - start > std::chrono::seconds(30)) break;
      std::this_thread::sleep_for(milliseconds(2));
    }
    const CliResult result = cli.Wait(std::chrono::seconds(5));
    record.peakKb = result.peakKb;
    record.interrupted = result.signal != 0;
    if (record.interrupted) ++interrupted;

    const PhoneSide side = ReadPhoneSide(logFrom);
    const Misbehaviour* m = side.entry >= 0 ? &kMisbehaviours[side.entry] : nullptr;
    Row& row = table[m ? Name(*m) : "(ended before ATZ)"];
    ++row.runs;
    row.longestMs = std::max<long>(row.longestMs, static_cast<long>(result.elapsed.count()));

    if (result.signal != 0 && result.signal != signal) {
      Fail(capture, m, "ended by signal " + std::to_string(result.signal) + "\n" + Printed(result));
    }
    if (result.signal == 0 && result.exitCode < 0) Fail(capture, m, "hung\n" + Printed(result));

    // The files: whole and the phone's, or not there at all.
    const bool pictured = std::filesystem::exists(picture);
    if (pictured) {
      std::string why;
      const std::optional<DecodedImage> image = DecodePng(ReadFileBytes(picture), why);
      if (!side.read) {
        Fail(capture, m, "a picture, though the phone had no file to read");
      } else if (!image) {
        Fail(capture, m, "a picture that does not decode: " + why);
      } else if (const std::string diff =
                     CompareImages(*image, ExpectedPicture(Screen(*side.read)));
                 !diff.empty()) {
        Fail(capture, m, "a wrong or stale picture: " + diff);
      }
      if (!std::filesystem::exists(raw) || ReadFileBytes(raw) != Screen(side.read.value_or(0))) {
        Fail(capture, m, "the raw file is not the phone's file");
      }
    }
    if (side.deleted && !pictured) Fail(capture, m, "the copy was deleted, no picture written");

    if (!record.interrupted && m) {
      Outcome outcome = m->outcome;
      if (outcome == Outcome::kWhatThePhoneHas) {
        outcome = side.read ? Outcome::kCleanRead : Outcome::kFails;
      }
      const bool ok = result.exitCode == 0;
      switch (outcome) {
        case Outcome::kCleanRead:
          if (!ok || !pictured) Fail(capture, m, "no picture of a clean read\n" + Printed(result));
          if (!side.deleted) Fail(capture, m, "a clean read left the copy on the phone");
          break;
        case Outcome::kDeletionRefused:
          if (!ok || !pictured) Fail(capture, m, "no picture of a clean read\n" + Printed(result));
          if (side.deleted) Fail(capture, m, "the phone refused the deletion, yet it happened");
          break;
        case Outcome::kFails:
          if (ok || pictured) Fail(capture, m, "success from a failing read\n" + Printed(result));
          if (side.deleted) Fail(capture, m, "a failing read deleted the copy");
          break;
        case Outcome::kWhatThePhoneHas:
          break;
      }
    }
    if (record.interrupted && !PortAsItWas()) {
      Fail(capture, m,
           "the port's settings did not come back after signal " + std::to_string(result.signal));
    }
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".png") && !name.ends_with(".raw")) {
        Fail(capture, m, "left behind: " + name);
        std::filesystem::remove(entry.path());
      }
    }

    record.pictured = pictured;
    row.pictures += pictured ? 1 : 0;
    row.deleted += side.deleted ? 1 : 0;
    row.failed += !pictured && !record.interrupted ? 1 : 0;
    row.interrupted += record.interrupted ? 1 : 0;
    records.push_back(record);
    std::filesystem::remove(picture);
    std::filesystem::remove(raw);
  }

  // The client's footprint over the captures that wrote a picture.
  std::vector<Record> whole;
  for (const Record& r : records) {
    if (r.pictured && !r.interrupted) whole.push_back(r);
  }
  const std::size_t n = std::min<std::size_t>(20, whole.size() / 2);
  const auto average = [](auto begin, auto end) {
    double sum = 0;
    for (auto it = begin; it != end; ++it) sum += static_cast<double>(it->peakKb);
    return begin == end ? 0.0 : sum / static_cast<double>(end - begin);
  };
  // The most descriptors seen open at once: a sample may catch a temporary
  // file open or not, hence one of slack.
  const auto most = [](auto begin, auto end) {
    std::size_t top = 0;
    for (auto it = begin; it != end; ++it) top = std::max(top, it->descriptors);
    return static_cast<double>(top);
  };
  const double fdsFirst = most(whole.begin(), whole.begin() + n);
  const double fdsLast = most(whole.end() - n, whole.end());
  const double kbFirst = average(whole.begin(), whole.begin() + n);
  const double kbLast = average(whole.end() - n, whole.end());
  if (n == 0 || fdsLast > fdsFirst + 1) {
    Fail(0, nullptr,
         "open descriptors grew: " + std::to_string(fdsFirst) + " to " + std::to_string(fdsLast));
  }
  if (n == 0 || kbLast > kbFirst * 1.1 + 1024) {
    Fail(0, nullptr,
         "peak memory grew: " + std::to_string(kbFirst) + " to " + std::to_string(kbLast) + " KiB");
  }

  std::printf("\nSoak: %d captures, %d ended by a signal, one virtual phone\n\n", captures_,
              interrupted);
  std::printf("%-38s %5s %8s %7s %6s %11s %8s\n", "misbehaviour", "runs", "picture", "deleted",
              "failed", "interrupted", "longest");
  for (const auto& [name, row] : table) {
    std::printf("%-38s %5d %8d %7d %6d %11d %6ld ms\n", name.c_str(), row.runs, row.pictures,
                row.deleted, row.failed, row.interrupted, row.longestMs);
  }
  std::printf(
      "\nclient, first and last %zu whole captures: at most %.0f and %.0f descriptors "
      "open, peak memory %.0f and %.0f KiB on average\n",
      n, fdsFirst, fdsLast, kbFirst, kbLast);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
  std::printf("%lld s in all; %d broken promises\n", static_cast<long long>(seconds), violations_);
  return violations_ == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zorvik::testing

int main(int argc, char** argv) {
  int captures = 200;
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--captures") captures = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  std::printf("soak: seed %u (again with --seed %u)\n", seed, seed);
  return zorvik::testing::Soak(captures, seed).Run();
}
