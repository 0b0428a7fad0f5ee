// zorvik-cli capture against a misbehaving virtual phone: each way a capture
// fails, with its words on standard error, its exit status, and whether the
// phone's copy was deleted (only after a whole, CRC-clean read). The rows run
// side by side: the slow ones wait out the phone's time limits by design.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "cli_fixture.h"
#include "run_pool.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::string_view kQuietFailure = "zorvik-cli: capture failed";
constexpr std::string_view kDeleteCommand = R"(AT+FSFE=-1,"screenshot.raw")";
constexpr const char* kMissingPort = "/nonexistent/zorvik-tty";

struct Row {
  std::string name{};
  std::vector<std::string> phone{};  // the virtual phone's misbehaviour
  std::vector<std::string> cli{};    // behind "capture --port P -o OUT"
  std::string says{};                // a whole line of standard error
  int exit = 1;
  bool deleted = false;  // AT+FSFE reached the phone
  seconds atMost{3};
  milliseconds atLeast{0};
  bool noPhone = false;  // the port doesn't exist
  bool sent = true;      // the phone heard anything at all
};

const std::string kQuiet(kQuietFailure);

// Each read of the dialogue has its own limit; the slow rows add them up.
const Row kRows[] = {
    {.name = "silent phone: 1 s for ATZ, 3 s for AT+SOS",
     .phone = {"--silent"},
     .says = "Телефон не отвечает",
     .atMost = seconds(7),
     .atLeast = milliseconds(3900)},
    {.name = "no answer to AT+FSIF: its 3 s",
     .phone = {"--hang-at", "fsif"},
     .cli = {"--pims"},
     .says = "Телефон не отвечает",
     .atMost = seconds(7),
     .atLeast = milliseconds(2900)},
    {.name = "no answer to AT+FSCD: its 1 s",
     .phone = {"--hang-at", "fscd"},
     .says = "Телефон не отвечает",
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "a file header without the quotes of its name",
     .phone = {"--header-unquoted"},
     .says = "Неверный ответ телефона."},
    // The picture is written before the deletion is asked for: success both times.
    {.name = "no answer to AT+FSFE",
     .phone = {"--hang-at", "fsfe"},
     .says = "Телефон не отвечает",
     .exit = 0,
     .deleted = true,
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "AT+FSFE echoed, then nothing: 1 s, no word",
     .phone = {"--echo-only", "fsfe"},
     .says = "Готово.",
     .exit = 0,
     .deleted = true,
     .atMost = seconds(4),
     .atLeast = milliseconds(900)},
    {.name = "wrong CRC in chunk 2",
     .phone = {"--bad-crc", "2"},
     .says = "Ошибка контрольной суммы."},
    {.name = "no file saved", .phone = {"--no-file"}, .says = "Ошибка:  Файл не найден."},
    {.name = "another error from AT+FSFR", .phone = {"--cme", "fsfr=5"}, .says = "Ошибка:  5"},
    // Without echoes the directory change already fails, without a word.
    {.name = "no echo", .phone = {"--no-echo"}, .says = kQuiet, .atMost = seconds(4)},
    {.name = "wrong name in the file header",
     .phone = {"--header-name", "other.raw"},
     .says = "Неверное имя файла в ответе телефона."},
    {.name = "cable pulled before the echo of AT+FSFR",
     .phone = {"--pull-at", "echo"},
     .says = "Телефон не отвечает",
     .atMost = seconds(4)},
    {.name = "cable pulled in the body",
     .phone = {"--pull-at", "body"},
     .says = "Телефон не отвечает.",
     .atMost = seconds(8)},
    {.name = "cable pulled before the final OK",
     .phone = {"--pull-at", "final"},
     .says = kQuiet,
     .atMost = seconds(13)},
    // The OK comes once the wait for the next chunk has given up (5 s).
    {.name = "stall after chunk 2, then OK",
     .phone = {"--stall-after", "2", "--ok-after-stall", "5500"},
     .says = "Файл получен не полностью: 2000 из 154880 байт.",
     .atMost = seconds(9)},
    {.name = "stall after chunk 2 for good",
     .phone = {"--stall-after", "2"},
     .says = kQuiet,
     .atMost = seconds(13)},
    {.name = "negative size announced",
     .phone = {"--announce", "-5"},
     .says = "Неверный ответ телефона: отрицательный размер."},
    {.name = "missing directory",
     .cli = {"--dir", "/nowhere"},
     .says = kQuiet,
     .atMost = seconds(4)},
    {.name = "a quote in the directory",
     .cli = {"--dir", "/a\"b"},
     .says = "Недопустимое имя для команды телефона (кавычка или управляющий символ): /a\"b",
     .sent = false},
    // The picture is already written when the deletion fails: success.
    {.name = "deletion refused",
     .phone = {"--cme", "fsfe=4"},
     .says = "Ошибка:  4",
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
    {.name = "port that doesn't exist",
     .says = std::string("zorvik-cli: cannot open ") + kMissingPort + ": No such file or directory",
     .noPhone = true,
     .sent = false},
};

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
  std::optional<VphoneProcess> phone;
  std::string output;
  std::optional<CliProcess> cli;
};

TEST(CaptureFailuresTest, EachFailureSaysWhyExitsAndLeavesTheCopyOnThePhone) {
  TempDir out;
  std::vector<Running> runs;
  for (const Row& row : kRows) {
    runs.push_back(
        {&row, std::nullopt, out.File(std::to_string(runs.size()) + ".png"), std::nullopt});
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
    args.insert(args.end(), run.row->cli.begin(), run.row->cli.end());
    run.cli.emplace(std::move(args));
  };
  const auto ended = [&](std::size_t i) { return !runs[i].cli || runs[i].cli->Ended(); };
  // Each run's time is its own, taken when its end is first seen.
  EXPECT_TRUE(RunRows(runs.size(), start, ended, Ceiling(seconds(240))));

  for (Running& run : runs) {
    const Row& row = *run.row;
    SCOPED_TRACE(row.name);
    if (!run.cli) continue;
    const CliResult result = run.cli->Wait(seconds(60));
    const std::vector<std::string> heard =
        run.phone ? run.phone->ReceivedLinesOnceQuiet() : std::vector<std::string>{};
    const std::string context = Printed(result) + (run.phone ? ReceivedText(heard) : "");

    EXPECT_EQ(result.exitCode, row.exit) << context;
    EXPECT_TRUE(HasLine(result.err, row.says)) << "no line \"" << row.says << "\"\n" << context;
    // A failure is reported once: the generic line only where nothing else said why.
    if (row.says != kQuietFailure) {
      EXPECT_FALSE(HasLine(result.err, kQuietFailure)) << context;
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
