// What the command line prints for the engine's reports: on a terminal one
// live line with a throttled progress bar, anywhere else plain status lines.
#include "stderr_reporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "progress_line.h"

namespace zorvik::cli {
namespace {

constexpr std::string_view kRedraw = "\r\x1b[K";

// A real stream whose bytes the test reads back.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile(), &std::fclose) {}
  std::FILE* get() const { return file_.get(); }
  std::string Text() const {
    std::fflush(file_.get());
    std::rewind(file_.get());
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) text.append(buffer, n);
    return text;
  }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A transfer as the engine reports it: header, chunks, the end of the read.
void Transfer(StderrReporter& reporter, std::uint64_t& clock, int chunks, std::uint64_t msEach) {
  reporter.SetStatus("Чтение файла: screenshot.raw");
  reporter.SetProgressMax(chunks * 1000);
  reporter.SetProgressVisible(true);
  for (int i = 0; i < chunks; ++i) {
    clock += msEach;
    reporter.AdvanceProgress(1000);
  }
  reporter.SetStatus("Готово.");
  reporter.SetProgressPosition(0);
  reporter.SetProgressVisible(false);
}

// Off a terminal a capture comes to its own lines alone; verbose, each new
// status is a line too; quiet, only errors. Never a progress bar.
TEST(StderrReporterTest, OffTerminalEachVerbositySaysItsShare) {
  const struct {
    Verbosity verbosity;
    std::string said;
  } rows[] = {
      {Verbosity::kNormal,
       "Ошибка:  Файл не найден.\n"
       "Снимок сохранён: x.png\n"},
      {Verbosity::kVerbose,
       "Инициализация телефона\n"
       "Сохранение копии экрана\n"
       "Чтение файла: screenshot.raw\n"
       "Готово.\n"
       "> ATZ\n"
       "Ошибка:  Файл не найден.\n"
       "Снимок сохранён: x.png\n"
       "снимок 1 из 2\n"},
      {Verbosity::kQuiet, "Ошибка:  Файл не найден.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.verbosity));
    CapturedStream out;
    std::uint64_t clock = 0;
    {
      StderrReporter reporter(
          out.get(), /*terminal=*/false, 80, [&] { return clock; }, row.verbosity);
      reporter.SetStatus("Инициализация телефона");
      reporter.SetStatus("Сохранение копии экрана");
      Transfer(reporter, clock, 155, 200);
      reporter.SetStatus("Готово.");  // the capture's own, after the deletion's
      reporter.Detail("> ATZ");
      reporter.ShowError("Ошибка:  Файл не найден.");
      reporter.SetStatus("");  // emptied after a box: nothing to print
      reporter.Message("Снимок сохранён: x.png");
      reporter.Aside("снимок 1 из 2");
    }
    EXPECT_EQ(out.Text(), row.said);
  }
}

TEST(StderrReporterTest, OnTerminalRedrawsTheBarAtMostTenTimesASecond) {
  CapturedStream out;
  std::uint64_t clock = 1000;
  StderrReporter reporter(out.get(), /*terminal=*/true, 80, [&] { return clock; });
  // 155 chunks in 1.55 s: the bar at its start, every 100 ms, and at 100 %.
  Transfer(reporter, clock, 155, 10);
  const std::string text = out.Text();
  const std::size_t bars = Count(text, "KB/s");
  EXPECT_GE(bars, 15u);
  EXPECT_LE(bars, 18u);
  EXPECT_NE(text.find("100%"), std::string::npos);
  // The status comes back over the bar when the transfer ends; no line end in between.
  EXPECT_TRUE(text.ends_with(std::string(kRedraw) + "Готово.")) << text;
  EXPECT_EQ(Count(text, "\n"), 0u);
}

TEST(StderrReporterTest, OnTerminalAnErrorKeepsTheLiveLineAboveIt) {
  CapturedStream out;
  {
    StderrReporter reporter(out.get(), /*terminal=*/true, 80, [] { return 0; });
    reporter.SetStatus("Инициализация телефона");
    reporter.SetStatus("Чтение файла: screenshot.raw");
    reporter.ShowError("Телефон не отвечает.");
    reporter.SetStatus("");
    reporter.SetStatus("Готово.");
  }
  EXPECT_EQ(out.Text(), std::string(kRedraw) + "Инициализация телефона" + std::string(kRedraw) +
                            "Чтение файла: screenshot.raw\n" + "Телефон не отвечает.\n" +
                            std::string(kRedraw) + "Готово.\n");
}

TEST(StderrReporterTest, LiveLineNeverWrapsAndCutsWholeCharacters) {
  CapturedStream out;
  StderrReporter reporter(out.get(), /*terminal=*/true, 12, [] { return 0; });
  reporter.SetStatus("Переход в каталог: /очень/длинный/путь");
  // 11 columns: the last one stays free.
  EXPECT_EQ(out.Text(), std::string(kRedraw) + "Переход в к");
  EXPECT_EQ(FitColumns("жж", 1), "ж");
  EXPECT_EQ(FitColumns("abc", 5), "abc");
}

TEST(ProgressLineTest, ShowsPercentRateAndTimeLeft) {
  // Nothing received yet: no rate to tell.
  EXPECT_EQ(FormatProgressLine(0, 154880, 0),
            "[........................]   0%   --.- KB/s   --:-- left");
  // Half of 200 KiB in 10 s: 10 KiB/s, 10 s to go.
  EXPECT_EQ(FormatProgressLine(102400, 204800, 10000),
            "[############............]  50%    10.0 KB/s    0:10 left");
  EXPECT_EQ(FormatProgressLine(204800, 204800, 20000),
            "[########################] 100%    10.0 KB/s    0:00 left");
  // Hours once the line is slow; a position past the size counts as done.
  EXPECT_NE(FormatProgressLine(1024, 10 * 1024 * 1024, 1000).find("2:50:39 left"),
            std::string::npos);
  EXPECT_NE(FormatProgressLine(300, 200, 1000).find("100%"), std::string::npos);
  EXPECT_NE(FormatProgressLine(0, 0, 0).find("100%"), std::string::npos);
}

}  // namespace
}  // namespace zorvik::cli
