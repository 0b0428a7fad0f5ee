// zorvik-cli capture --count against the virtual phone, unpaced: numbered
// pictures, each pixel-exact and each copy deleted on the phone; the series
// going on past a failure; the interval; Ctrl-C; and pictures made larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "cli_fixture.h"
#include "time_factor.h"

namespace zorvik::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr std::string_view kDeleteCommand = R"(AT+FSFE=-1,"screenshot.raw")";

long CountOf(const std::vector<std::string>& lines, std::string_view line) {
  return std::count(lines.begin(), lines.end(), line);
}

std::string LastLine(const std::string& text) {
  const std::string body = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  return body.substr(body.rfind('\n') + 1);
}

// The picture in the file is the phone's test card, `scale` times larger.
void ExpectCard(const std::string& path, int scale = 1) {
  SCOPED_TRACE(path);
  std::string why;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  const std::optional<DecodedImage> image =
      path.ends_with(".png") ? DecodePng(bytes, why) : DecodeBmp(bytes, why);
  ASSERT_TRUE(image) << why;
  const DecodedImage& card = TestCardPicture();
  ASSERT_EQ(image->width, card.width * scale);
  ASSERT_EQ(image->height, card.height * scale);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const std::size_t got = (std::size_t(y) * std::size_t(image->width) + std::size_t(x)) * 3;
      const std::size_t want =
          (std::size_t(y / scale) * std::size_t(card.width) + std::size_t(x / scale)) * 3;
      ASSERT_TRUE(std::equal(image->rgb.begin() + long(got), image->rgb.begin() + long(got) + 3,
                             card.rgb.begin() + long(want)))
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = VphoneProcess::Start({});
    ASSERT_TRUE(phone_) << "the virtual phone did not start";
  }

  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), {"capture", "--port", phone_->Path()});
    return args;
  }

  std::optional<VphoneProcess> phone_;
  TempDir out_;
};

TEST_F(SeriesTest, ThreeCapturesWriteThreeNumberedPicturesAndDeleteThreeCopies) {
  const std::string pattern = out_.File("shots/shot-%03d.png");
  fs::create_directory(out_.Path() / "shots");
  const CliResult result = RunCli(Args({"--count", "3", "-o", pattern}));
  ASSERT_EQ(result.exitCode, 0) << Printed(result);

  std::string paths;
  for (const char* name : {"shot-001.png", "shot-002.png", "shot-003.png"}) {
    const std::string path = out_.File(std::string("shots/") + name);
    ExpectCard(path);
    paths += path + "\n";
  }
  EXPECT_EQ(result.out, paths);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.Path() / "shots"), {}), 3);
  const std::vector<std::string> heard = phone_->ReceivedLinesOnceQuiet();
  EXPECT_EQ(CountOf(heard, kDeleteCommand), 3) << ReceivedText(heard);
  EXPECT_EQ(CountOf(heard, "ATZ"), 3) << ReceivedText(heard);

  EXPECT_TRUE(LastLine(result.err).starts_with("zorvik-cli: series of 3: 3 done, 0 failed, "))
      << result.err;
  EXPECT_TRUE(LastLine(result.err).ends_with(" s a capture")) << result.err;
}

// The second picture's folder is missing: that capture fails before it asks
// the phone for anything, and the series goes on.
TEST_F(SeriesTest, AFailedCaptureIsCountedAndTheSeriesGoesOn) {
  for (const char* folder : {"1", "3"}) fs::create_directory(out_.Path() / folder);
  const CliResult result = RunCli(Args({"--count", "3", "-o", out_.File("%d/shot.bmp")}));
  EXPECT_EQ(result.exitCode, 1) << Printed(result);
  ExpectCard(out_.File("1/shot.bmp"));
  ExpectCard(out_.File("3/shot.bmp"));
  EXPECT_NE(result.err.find("zorvik-cli: -o: cannot write into " + out_.File("2") + ": "),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(LastLine(result.err).starts_with("zorvik-cli: series of 3: 2 done, 1 failed, "))
      << result.err;
  const std::vector<std::string> heard = phone_->ReceivedLinesOnceQuiet();
  EXPECT_EQ(CountOf(heard, "ATZ"), 2) << ReceivedText(heard);
  EXPECT_EQ(CountOf(heard, kDeleteCommand), 2) << ReceivedText(heard);
}

// Each capture starts the interval after the one before started; an
// unpaced capture is much shorter than it.
TEST_F(SeriesTest, CapturesStartAnIntervalApart) {
  const CliResult result =
      RunCli(Args({"--count", "3", "--interval", "0.4", "-o", out_.File("s%d.png")}));
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_GE(result.elapsed, milliseconds(800)) << Printed(result);
  EXPECT_LT(result.elapsed, Ceiling(milliseconds(3000))) << Printed(result);
}

TEST_F(SeriesTest, CtrlCEndsTheSeriesAtOnceAndKeepsWhatWasWritten) {
  CliProcess cli(Args({"--count", "0", "--interval", "0.05", "-o", out_.File("s%d.png")}));
  // Once two pictures are there, whatever the third is doing.
  const auto deadline = std::chrono::steady_clock::now() + Ceiling(std::chrono::seconds(20));
  while (!fs::exists(out_.File("s2.png")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(out_.File("s2.png")));
  cli.Signal(SIGINT);
  const CliResult result = cli.Wait(Ceiling(std::chrono::seconds(5)));
  EXPECT_EQ(result.signal, SIGINT) << Printed(result);

  ExpectCard(out_.File("s1.png"));
  ExpectCard(out_.File("s2.png"));
  const std::string last = LastLine(result.err);
  EXPECT_TRUE(last.starts_with("zorvik-cli: series without end: ")) << result.err;
  EXPECT_NE(last.find(" done, "), std::string::npos) << result.err;
  // No picture is half there: each one under its name is whole.
  for (const auto& entry : fs::directory_iterator(out_.Path())) {
    if (entry.path().extension() == ".png") ExpectCard(entry.path().string());
  }
}

// Whatever signal ends it, the series is summed up, counting what was asked
// for, done and stopped; a capture a signal stopped is no failure, and no
// time a capture is given where none was measured.
TEST(SeriesEndedBySignals, IsSummedUpWithWhatWasStopped) {
  TempDir out;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    // The phone holds its answer to AT+SOS: the first capture waits there.
    std::optional<VphoneProcess> phone = VphoneProcess::Start({"--late", "sos=3000"});
    ASSERT_TRUE(phone);
    CliProcess cli({"capture", "--port", phone->Path(), "--count", "3", "-o", out.File("s%d.png")});
    const auto deadline = std::chrono::steady_clock::now() + Ceiling(std::chrono::seconds(5));
    while (!phone->Heard("AT+SOS") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(5));
    }
    cli.Signal(signal);
    const CliResult result = cli.Wait(Ceiling(std::chrono::seconds(5)));
    EXPECT_EQ(result.signal, signal) << Printed(result);
    EXPECT_EQ(LastLine(result.err), "zorvik-cli: series of 3: 0 done, 0 failed, 1 stopped")
        << Printed(result);
  }
  // Between two captures: one done, and its time.
  std::optional<VphoneProcess> phone = VphoneProcess::Start({});
  ASSERT_TRUE(phone);
  CliProcess cli({"capture", "--port", phone->Path(), "--count", "3", "--interval", "30", "-o",
                  out.File("t%d.png")});
  const auto deadline = std::chrono::steady_clock::now() + Ceiling(std::chrono::seconds(10));
  while (!fs::exists(out.File("t1.png")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  std::this_thread::sleep_for(milliseconds(200));
  cli.Signal(SIGTERM);
  const CliResult result = cli.Wait(Ceiling(std::chrono::seconds(5)));
  EXPECT_EQ(result.signal, SIGTERM) << Printed(result);
  EXPECT_TRUE(LastLine(result.err).starts_with("zorvik-cli: series of 3: 1 done, 0 failed, "))
      << Printed(result);
  EXPECT_TRUE(LastLine(result.err).ends_with(" s a capture")) << Printed(result);
}

// A folder takes each picture of a series under a name of its own; two
// patterns that give one name are refused before the phone is asked, also
// where they meet only later in the series.
TEST_F(SeriesTest, AFolderNeedsNoPatternAndTwoPatternsMustNotMeet) {
  fs::create_directory(out_.Path() / "shots");
  const CliResult result = RunCli(Args({"--count", "2", "-o", out_.File("shots") + "/"}));
  ASSERT_EQ(result.exitCode, 0) << Printed(result);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.Path() / "shots"), {}), 2);

  const CliResult meet =
      RunCli(Args({"--count", "12", "-o", out_.File("s%d.png"), "--raw", out_.File("s%02d.png")}));
  EXPECT_EQ(meet.exitCode, 2) << Printed(meet);
  EXPECT_EQ(LastLine(meet.err), "zorvik-cli: -o '" + out_.File("s%d.png") + "' and --raw '" +
                                    out_.File("s%02d.png") +
                                    "' give the same name for capture 10: the picture would "
                                    "replace the phone's file");
  const CliResult twelve = RunCli(Args({"--count", "2", "-o", out_.File("menu.png")}));
  EXPECT_EQ(twelve.exitCode, 2) << Printed(twelve);
  EXPECT_TRUE(LastLine(twelve.err).ends_with("and '" + out_.File("menu.png") + "' has none"))
      << Printed(twelve);
  EXPECT_EQ(CountOf(phone_->ReceivedLinesOnceQuiet(), "ATZ"), 2);
}

TEST_F(SeriesTest, UnusableFoldersAreUsageErrorsBeforeThePhoneHearsAnything) {
  const std::string file = out_.File("file.txt");
  WriteFileBytes(file, std::vector<std::uint8_t>{'x'});
  struct Row {
    std::vector<std::string> args;
    std::string says;  // the option and the folder
  };
  const Row rows[] = {
      {{"--count", "2", "-o", out_.File("missing/s-%d.png")},
       "-o: cannot write into " + out_.File("missing")},
      {{"-o", out_.File("missing/one.png")}, "-o: cannot write into " + out_.File("missing")},
      {{"-o", out_.File("one.png"), "--raw", file + "/one.raw"},
       "--raw: cannot write into " + file},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    const CliResult result = RunCli(Args(row.args));
    EXPECT_EQ(result.exitCode, 2) << Printed(result);
    EXPECT_NE(result.err.find("zorvik-cli: " + row.says + ": "), std::string::npos) << result.err;
  }
  EXPECT_TRUE(phone_->ReceivedLinesOnceQuiet().empty());
}

// 176 x 220 three times over: 528 x 660, each pixel a 3 x 3 block, in both
// formats and from both commands.
TEST_F(SeriesTest, ScaleWritesBlocksOfEachPixel) {
  const CliResult png = RunCli(Args({"--scale", "3", "-o", out_.File("big.png")}));
  ASSERT_EQ(png.exitCode, 0) << Printed(png);
  ExpectCard(out_.File("big.png"), 3);

  const CliResult raw =
      RunCli(Args({"--scale", "2", "-o", out_.File("mid.bmp"), "--raw", out_.File("card.raw")}));
  ASSERT_EQ(raw.exitCode, 0) << Printed(raw);
  ExpectCard(out_.File("mid.bmp"), 2);
  EXPECT_EQ(ReadFileBytes(out_.File("card.raw")), TestCardBytes())
      << "the phone's bytes as they came";

  const CliResult converted =
      RunCli({"convert", out_.File("card.raw"), "--scale", "3", "-o", out_.File("conv.bmp")});
  ASSERT_EQ(converted.exitCode, 0) << Printed(converted);
  ExpectCard(out_.File("conv.bmp"), 3);
}

}  // namespace
}  // namespace zorvik::testing
