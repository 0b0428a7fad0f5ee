// zorvik-cli capture against a misbehaving virtual phone: each way a capture
// fails, with its words on standard error, its exit status, and whether the
// phone's copy was deleted (only after a whole, CRC-clean read). The rows run
// at once: the slow ones wait out the phone's time limits by design.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "cli_fixture.h"

namespace zorvik::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::string_view kQuietFailure = "zorvik-cli: capture failed";
constexpr std::string_view kDeleteCommand = R"(AT+FSFE=-1,"screenshot.raw")";
constexpr const char* kMissingPort = "/nonexistent/zorvik-tty";

struct Row {
  std::string name;
  std::vector<std::string> phoneArgs;
  std::vector<std::string> cliArgs;  // behind "capture --port P -o OUT"
  std::string stderrText;            // a line of standard error, as printed
  int exitCode = 1;
  bool deleted = false;  // AT+FSFE reached the phone
  seconds atMost{3};
  bool noPhone = false;  // the port doesn't exist
  bool sent = true;      // the phone heard anything at all
  milliseconds atLeast{0};
};

// Each read of the dialogue has its own limit; the slow rows add them up.
const Row kRows[] = {
    {"silent phone: 1 s for ATZ, 3 s for AT+SOS", {"--silent"}, {},
     "Телефон не отвечает", 1, false, seconds(7), false, true, milliseconds(3900)},
    {"wrong CRC in chunk 2", {"--bad-crc", "2"}, {}, "Ошибка контрольной суммы."},
    {"no file saved", {"--no-file"}, {}, "Ошибка:  Файл не найден."},
    {"another error from AT+FSFR", {"--cme", "fsfr=5"}, {}, "Ошибка:  5"},
    // Without echoes the directory change already fails, without a word.
    {"no echo", {"--no-echo"}, {}, std::string(kQuietFailure), 1, false, seconds(4)},
    {"wrong name in the file header", {"--header-name", "other.raw"}, {},
     "Неверное имя файла в ответе телефона."},
    {"cable pulled before the echo of AT+FSFR", {"--pull-at", "echo"}, {},
     "Телефон не отвечает", 1, false, seconds(4)},
    {"cable pulled in the body", {"--pull-at", "body"}, {}, "Телефон не отвечает.", 1, false,
     seconds(8)},
    {"cable pulled before the final OK", {"--pull-at", "final"}, {},
     std::string(kQuietFailure), 1, false, seconds(13)},
    // The OK comes once the wait for the next chunk has given up (5 s).
    {"stall after chunk 2, then OK", {"--stall-after", "2", "--ok-after-stall", "5500"}, {},
     "Файл получен не полностью: 2000 из 154880 байт.", 1, false, seconds(9)},
    {"stall after chunk 2 for good", {"--stall-after", "2"}, {}, std::string(kQuietFailure), 1,
     false, seconds(13)},
    {"negative size announced", {"--announce", "-5"}, {},
     "Неверный ответ телефона: отрицательный размер."},
    {"missing directory", {}, {"--dir", "/nowhere"}, std::string(kQuietFailure), 1, false,
     seconds(4)},
    {"a quote in the directory", {}, {"--dir", "/a\"b"},
     "Недопустимое имя для команды телефона (кавычка или управляющий символ): /a\"b", 1, false,
     seconds(3), false, /*sent=*/false},
    // The picture is already written when the deletion fails: success.
    {"deletion refused", {"--cme", "fsfe=4"}, {}, "Ошибка:  4", 0, true},
    {"port that doesn't exist", {}, {},
     std::string("zorvik-cli: cannot open ") + kMissingPort + ": No such file or directory", 1,
     false, seconds(3), /*noPhone=*/true, /*sent=*/false},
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
    Running run{&row, std::nullopt, out.File(std::to_string(runs.size()) + ".png"), std::nullopt};
    if (!row.noPhone) {
      run.phone = VphoneProcess::Start(row.phoneArgs);
      ASSERT_TRUE(run.phone) << row.name;
    }
    runs.push_back(std::move(run));
  }
  for (Running& run : runs) {
    std::vector<std::string> args{"capture", "--port",
                                  run.phone ? run.phone->Path() : std::string(kMissingPort),
                                  "-o", run.output};
    args.insert(args.end(), run.row->cliArgs.begin(), run.row->cliArgs.end());
    run.cli.emplace(std::move(args));
  }

  // Polled together, so that each run's time is its own.
  const auto deadline = std::chrono::steady_clock::now() + seconds(60);
  for (bool all = false; !all && std::chrono::steady_clock::now() < deadline;) {
    all = true;
    for (Running& run : runs) all = run.cli->Ended() && all;
    std::this_thread::sleep_for(milliseconds(2));
  }

  for (Running& run : runs) {
    const Row& row = *run.row;
    SCOPED_TRACE(row.name);
    const CliResult result = run.cli->Wait(seconds(60));
    const std::string context = Printed(result) + (run.phone ? ReceivedText(*run.phone) : "");

    EXPECT_EQ(result.exitCode, row.exitCode) << context;
    EXPECT_TRUE(HasLine(result.err, row.stderrText)) << "no line \"" << row.stderrText << "\"\n"
                                                     << context;
    // A failure is reported once: the generic line only where nothing else said why.
    if (row.stderrText != kQuietFailure) {
      EXPECT_FALSE(HasLine(result.err, kQuietFailure)) << context;
    }
    EXPECT_LE(result.elapsed, row.atMost) << context;
    EXPECT_GE(result.elapsed, row.atLeast) << context;
    EXPECT_EQ(std::filesystem::exists(run.output), row.exitCode == 0) << context;
    if (row.exitCode != 0) {
      EXPECT_EQ(result.out, "") << context;
    }
    if (run.phone) {
      EXPECT_EQ(PhoneReceived(*run.phone, kDeleteCommand), row.deleted) << context;
      EXPECT_EQ(PhoneReceived(*run.phone, "ATZ"), row.sent) << context;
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
  EXPECT_NE(result.err.find(prefix), std::string::npos) << Printed(result);
  EXPECT_FALSE(HasLine(result.err, prefix)) << "the OS's reason is missing\n" << Printed(result);
  EXPECT_FALSE(PhoneReceived(*phone, "ATZ")) << ReceivedText(*phone);
}

}  // namespace
}  // namespace zorvik::testing
