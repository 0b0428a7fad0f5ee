// zorvik-cli capture against a misbehaving virtual phone: each way a capture
// fails, with its words on standard error, its exit status, and whether the
// phone's copy was deleted (only after a whole, CRC-clean read). The rows run
// side by side: the slow ones wait out the phone's time limits by design.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "cli_fixture.h"
#include "run_pool.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::string_view kDeleteCommand = R"(AT+FSFE=-1,"screenshot.raw")";
constexpr const char* kMissingPort = "/nonexistent/zorvik-tty";
// What the engine and the command line fall back on; no failure should need it.
constexpr std::string_view kNoReason = "zorvik-cli: capture failed";
const std::string kUnconfirmed =
    "zorvik-cli: warning: the phone did not confirm the deletion of screenshot.raw: its copy may "
    "still be there";

struct Row {
  std::string name{};
  std::vector<std::string> phone{};  // the virtual phone's misbehaviour
  std::vector<std::string> cli{};    // behind "capture --port P -o OUT"
  // A whole line of standard error, in English; for a failure its last
  // line. "{port}" stands for the phone's terminal, "{out}" for OUT.
  std::string says{};
  // The same line under a Russian locale, for the rows that are run in both.
  std::string russian{};
  int exit = 1;
  bool deleted = false;  // AT+FSFE reached the phone
  seconds atMost{3};
  milliseconds atLeast{0};
  bool noPhone = false;  // the port doesn't exist
  bool sent = true;      // the phone heard anything at all
};

// Each read of the dialogue has its own limit; the slow rows add them up.
const Row kRows[] = {
    // Nothing came back at all: no command is to blame.
    {.name = "silent phone: 1 s for ATZ, 3 s for AT+SOS",
     .phone = {"--silent"},
     .says = "zorvik-cli: nothing at all came back on {port}: the phone may be off or not on this "
             "port, the cable loose, or the phone set to another line speed than 115200 bit/s",
     .russian = "zorvik-cli: от {port} не пришло вообще ничего: телефон может быть выключен или "
                "не на этом порту, кабель не вставлен, или скорость телефона не 115200 бит/с",
     .atMost = seconds(7),
     .atLeast = milliseconds(3900)},
    {.name = "no answer to AT+FSIF: its 3 s",
     .phone = {"--hang-at", "fsif"},
     .cli = {"--pims"},
     .says = "zorvik-cli: no answer from the phone to AT+FSIF within 3 s",
     .atMost = seconds(7),
     .atLeast = milliseconds(2900)},
    {.name = "no answer to AT+FSCD: its 1 s",
     .phone = {"--hang-at", "fscd"},
     .says = "zorvik-cli: no answer from the phone to AT+FSCD within 1 s",
     .russian = "zorvik-cli: телефон не ответил на AT+FSCD за 1 с",
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "a file header without the quotes of its name",
     .phone = {"--header-unquoted"},
     .says = "Wrong answer from the phone."},
    // The picture is written before the deletion is asked for: success both
    // times, with a word that the copy may be left.
    {.name = "no answer to AT+FSFE",
     .phone = {"--hang-at", "fsfe"},
     .says = kUnconfirmed,
     .exit = 0,
     .deleted = true,
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "AT+FSFE echoed, then nothing: 1 s",
     .phone = {"--echo-only", "fsfe"},
     .says = kUnconfirmed,
     .exit = 0,
     .deleted = true,
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "wrong CRC in chunk 2",
     .phone = {"--bad-crc", "2"},
     .says = "Checksum error.",
     .russian = "Ошибка контрольной суммы."},
    {.name = "no file saved",
     .phone = {"--no-file"},
     .says = "Error: File not found.",
     .russian = "Ошибка:  Файл не найден."},
    {.name = "another error from AT+FSFR", .phone = {"--cme", "fsfr=5"}, .says = "Error: 5"},
    // Without its echo no line is taken for a command's answer: 1 s for the
    // echo of ATZ, 3 s for that of AT+SOS.
    {.name = "no echo",
     .phone = {"--no-echo"},
     .says = "zorvik-cli: no answer from the phone to AT+SOS within 3 s",
     .atMost = seconds(7),
     .atLeast = milliseconds(3900)},
    {.name = "wrong name in the file header",
     .phone = {"--header-name", "other.raw"},
     .says = "Wrong file name in the phone's answer."},
    {.name = "cable pulled before the echo of AT+FSFR",
     .phone = {"--pull-at", "echo"},
     .says = "zorvik-cli: no answer from the phone to AT+FSFR within 1 s",
     .atMost = seconds(4)},
    {.name = "cable pulled in the body",
     .phone = {"--pull-at", "body"},
     .says = "The phone does not answer.",
     .atMost = seconds(8)},
    {.name = "cable pulled before the final OK",
     .phone = {"--pull-at", "final"},
     .says = "zorvik-cli: no OK from the phone to AT+FSFR within 5 s",
     .atMost = seconds(13)},
    // The OK comes once the wait for the next chunk has given up (5 s).
    {.name = "stall after chunk 2, then OK",
     .phone = {"--stall-after", "2", "--ok-after-stall", "5500"},
     .says = "The file came incomplete: 2000 of 154880 bytes.",
     .atMost = seconds(9)},
    {.name = "stall after chunk 2 for good",
     .phone = {"--stall-after", "2"},
     .says = "zorvik-cli: the phone's file arrived 2000 of 154880 bytes",
     .atMost = seconds(13)},
    {.name = "negative size announced",
     .phone = {"--announce", "-5"},
     .says = "Wrong answer from the phone: a negative size."},
    // The phone's refusal is passed over while its "OK" is awaited, and kept.
    {.name = "missing directory",
     .cli = {"--dir", "/nowhere"},
     .says = "zorvik-cli: the phone refused the directory /nowhere: +CME ERROR: 2001",
     .russian = "zorvik-cli: телефон отказался перейти в каталог /nowhere: +CME ERROR: 2001",
     .atMost = seconds(4)},
    {.name = "a quote in the directory",
     .cli = {"--dir", "/a\"b"},
     .says = "A name that cannot go into a phone command (a quote or a control character): /a\"b",
     .sent = false},
    // The picture is already written when the deletion fails: success.
    {.name = "deletion refused",
     .phone = {"--cme", "fsfe=4"},
     .says = "Error: 4",
     .russian = "Ошибка:  4",
     .exit = 0,
     .deleted = true},
    // The folders are tried before the port is opened: nothing reaches the phone.
    {.name = "-o into a missing folder",
     .cli = {"-o", "/nonexistent/zorvik-dir/x.png"},
     .says = "zorvik-cli: -o: cannot write into /nonexistent/zorvik-dir: No such file or directory",
     .exit = 2,
     .atMost = seconds(1),
     .sent = false},
    {.name = "--raw under a file",
     .cli = {"--raw", "/etc/passwd/x.raw"},
     .says = "zorvik-cli: --raw: cannot write into /etc/passwd: Not a directory",
     .exit = 2,
     .atMost = seconds(1),
     .sent = false},
    // Cut to what a command holds, it would name another directory.
    {.name = "a directory longer than a phone command holds",
     .cli = {"--dir", "/" + std::string(600, 'd')},
     .says = "zorvik-cli: --dir: the phone directory is 601 bytes long, and a phone command "
             "holds 511 at most",
     .exit = 2,
     .atMost = seconds(1),
     .sent = false},
    // The picture would replace the phone's bytes, and both be reported saved.
    {.name = "-o and --raw one file",
     .cli = {"--raw", "{out}"},
     .says = "zorvik-cli: -o and --raw both name {out}: the picture would replace the phone's "
             "file",
     .exit = 2,
     .atMost = seconds(1),
     .sent = false},
    {.name = "port that doesn't exist",
     .says = std::string("zorvik-cli: cannot open ") + kMissingPort + ": No such file or directory",
     .noPhone = true,
     .sent = false},
};

// A Russian locale, whether or not it is installed: the choice is made from
// the variables alone.
const std::vector<std::string> kRussianLocale = {"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"};

bool HasCyrillic(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0xD0 || u == 0xD1;
  });
}

std::string_view LastLine(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  return start == std::string_view::npos ? text : text.substr(start + 1);
}

bool HasLine(const std::string& text, std::string_view line) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (std::string_view(text).substr(start, end - start) == line) return true;
    start = end + 1;
  }
  return false;
}

struct Running {
  const Row* row;
  bool russian;
  std::optional<VphoneProcess> phone;
  std::string output;
  std::optional<CliProcess> cli;
};

// Every row in English, and the rows that have a Russian line once more
// under a Russian locale, all in one pool.
TEST(CaptureFailuresTest, EachFailureSaysWhyExitsAndLeavesTheCopyOnThePhone) {
  TempDir out;
  std::vector<Running> runs;
  for (const bool russian : {false, true}) {
    for (const Row& row : kRows) {
      if (russian && row.russian.empty()) continue;
      runs.push_back({&row, russian, std::nullopt, out.File(std::to_string(runs.size()) + ".png"),
                      std::nullopt});
    }
  }
  const auto start = [&](std::size_t i) {
    Running& run = runs[i];
    if (!run.row->noPhone) {
      run.phone = VphoneProcess::Start(run.row->phone);
      if (!run.phone) {
        ADD_FAILURE() << "the virtual phone did not start: " << run.row->name;
        return;
      }
    }
    std::vector<std::string> args{"capture", "--port",
                                  run.phone ? run.phone->Path() : std::string(kMissingPort), "-o",
                                  run.output};
    for (const std::string& arg : run.row->cli) args.push_back(arg == "{out}" ? run.output : arg);
    CliOptions options;
    if (run.russian)
      options.env.insert(options.env.end(), kRussianLocale.begin(), kRussianLocale.end());
    run.cli.emplace(std::move(args), options);
  };
  const auto ended = [&](std::size_t i) { return !runs[i].cli || runs[i].cli->Ended(); };
  // Each run's time is its own, taken when its end is first seen.
  EXPECT_TRUE(RunRows(runs.size(), start, ended, Ceiling(seconds(240))));

  for (Running& run : runs) {
    const Row& row = *run.row;
    SCOPED_TRACE(row.name + (run.russian ? " (in Russian)" : ""));
    if (!run.cli) continue;
    const CliResult result = run.cli->Wait(seconds(60));
    const std::vector<std::string> heard =
        run.phone ? run.phone->ReceivedLinesOnceQuiet() : std::vector<std::string>{};
    const std::string context = Printed(result) + (run.phone ? ReceivedText(heard) : "");
    std::string says = run.russian ? row.russian : row.says;
    for (const auto& [place, value] :
         {std::pair<std::string, std::string>{"{port}", run.phone ? run.phone->Path() : ""},
          {"{out}", run.output}}) {
      if (const std::size_t at = says.find(place); at != std::string::npos) {
        says.replace(at, place.size(), value);
      }
    }

    EXPECT_EQ(result.exitCode, row.exit) << context;
    // A failure ends with its reason, said once.
    if (row.exit != 0) {
      EXPECT_EQ(LastLine(result.err), says) << context;
    } else {
      EXPECT_TRUE(HasLine(result.err, says)) << "no line \"" << says << "\"\n" << context;
    }
    EXPECT_FALSE(HasLine(result.err, kNoReason)) << context;
    if (!run.russian) {
      EXPECT_FALSE(HasCyrillic(result.err)) << "all in English\n" << context;
    }
    EXPECT_LE(result.elapsed, Ceiling(row.atMost)) << context;
    EXPECT_GE(result.elapsed, row.atLeast) << context;
    EXPECT_EQ(std::filesystem::exists(run.output), row.exit == 0) << context;
    if (row.exit != 0) {
      EXPECT_EQ(result.out, "") << context;
    }
    if (run.phone) {
      EXPECT_EQ(AnyLineStartsWith(heard, kDeleteCommand), row.deleted) << context;
      EXPECT_EQ(AnyLineStartsWith(heard, "ATZ"), row.sent) << context;
    }
  }
}

TEST(CaptureFailuresTest, PortHeldByAnotherProgramIsNamedWithTheReason) {
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  // Another program holds the port the way Zorvik itself does.
  const int holder = open(phone->Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

  const CliResult result = RunCli({"capture", "--port", phone->Path(), "-o", "-"});
  close(holder);
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  const std::string prefix = "zorvik-cli: cannot open " + phone->Path() + ": ";
  EXPECT_TRUE(HasLine(result.err, prefix + "in use by another program")) << Printed(result);
  EXPECT_FALSE(phone->Heard("ATZ")) << ReceivedText(*phone);
}

}  // namespace
}  // namespace zorvik::testing
