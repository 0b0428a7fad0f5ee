// The keys of [Series] in a real settings file: what counts as missing, and
// that a run which never used them leaves the file as it was.
#include "settings/series_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "failure_text.h"
#include "temp_dir.h"

namespace zorvik {
namespace {

using testing::FailureText;

class SeriesSettingsTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("zorvik.ini");
};

TEST_F(SeriesSettingsTest, ReadsWhatIsThereAndCountsTheRestAsMissing) {
  struct Row {
    const char* series;  // the lines of [Series]
    SeriesSettings expected;
  };
  const Row rows[] = {
      {"", {}},
      {"Folder=/home/me/shots\r\nRepeatSeconds=5\r\nZoom=4\r\n", {"/home/me/shots", 5, 4}},
      {"Folder=\r\nRepeatSeconds=0\r\nZoom=1\r\n", {"", 0, 1}},
      {"RepeatSeconds=86400\r\nZoom=16\r\n", {"", 86400, 16}},
      // Out of range or unreadable: as if missing.
      {"RepeatSeconds=86401\r\nZoom=17\r\n", {}},
      {"RepeatSeconds=-1\r\nZoom=0\r\n", {}},
      {"RepeatSeconds=5s\r\nZoom=x\r\n", {}},
      {"RepeatSeconds=2.5\r\nZoom=3x\r\n", {}},
      {"RepeatSeconds=99999999999999\r\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.series);
    Write(std::string("[General]\r\nComPort=COM1\r\n[Series]\r\n") + row.series);
    EXPECT_EQ(SeriesSettings::Load(path_), row.expected);
  }
}

TEST_F(SeriesSettingsTest, AFolderLongerThanTheOtherKeysIsKeptWhole) {
  const std::string folder = "/" + std::string(1500, 'f');
  Write("[Series]\r\nFolder=" + folder + "\r\n");
  EXPECT_EQ(SeriesSettings::Load(path_).folder, folder);
}

TEST_F(SeriesSettingsTest, OnlyKeysInUseAreWritten) {
  const std::string general = "[General]\r\nComPort=COM1\r\n";
  Write(general);
  ASSERT_EQ(FailureText(SeriesSettings{}.Save(path_)), "");
  EXPECT_EQ(Read(), general) << "nothing used, nothing written";

  const SeriesSettings used{"/shots", 10, 5};
  ASSERT_EQ(FailureText(used.Save(path_)), "");
  EXPECT_EQ(SeriesSettings::Load(path_), used);
  EXPECT_EQ(Read().find(general), 0u) << Read();

  // Switched off again: the keys stay, with the values that say so.
  ASSERT_EQ(FailureText(SeriesSettings{}.Save(path_)), "");
  EXPECT_EQ(SeriesSettings::Load(path_), SeriesSettings{});
  EXPECT_NE(Read().find("Folder="), std::string::npos) << Read();
  EXPECT_NE(Read().find("RepeatSeconds=0"), std::string::npos) << Read();
  EXPECT_NE(Read().find("Zoom=3"), std::string::npos) << Read();
}

}  // namespace
}  // namespace zorvik
