// A TMain on the offscreen platform, with its settings file in a fresh
// folder, a port list of the test's choosing and dialogs that the test answers.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"
#include "frame/frame.h"
#include "main_window.h"
#include "temp_dir.h"

namespace zorvik::app::testing {

// The one QApplication of the test program, on the offscreen platform.
void EnsureApplication();

// Answers the window's file dialogs from queues and records every box.
class ScriptedDialogs final : public Dialogs {
 public:
  std::optional<FileChoice> ChooseOpenFile(QWidget* owner, const FileDialogSetup& setup) override;
  std::optional<FileChoice> ChooseSaveFile(QWidget* owner, const FileDialogSetup& setup) override;
  void ShowError(QWidget* owner, const Message& message) override;
  std::optional<QString> ChooseFolder(QWidget* owner, const QString& current) override;
  std::optional<int> AskRepeatSeconds(QWidget* owner, int current) override;

  std::deque<std::optional<FileChoice>> openAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  std::deque<std::optional<int>> repeatAnswers;
  std::vector<QString> folderStarts;  // where each folder dialog started
  std::vector<int> repeatStarts;      // the interval each interval dialog showed
  std::deque<std::optional<FileChoice>> saveAnswers;
  std::vector<FileDialogSetup> openSetups;
  std::vector<FileDialogSetup> saveSetups;
  std::vector<Message> errors;
  // Runs when a box is shown, to look at the window behind it.
  std::function<void(const Message&)> onError;
  // Thrown by the next file dialog, to test how handlers end on exceptions.
  std::function<void()> throwFromDialog;
};

// Passes when exactly `count` boxes have been shown and the last is captioned
// "Zorvik", the caption of the program's own boxes; its text is the test's
// to check. The boxes shown are listed when it fails.
::testing::AssertionResult ShownZorvikBox(const std::vector<Message>& errors,
                                          std::size_t count = 1);

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // The window's surroundings: this folder, `ports`, `dialogs`.
  WindowOptions Options();
  // Builds the window (FormCreate runs in it) over the current settings file.
  TMain& MakeWindow();
  // Destroys the window, which writes the settings.
  void CloseWindow();

  std::filesystem::path Path(const std::string& name) const { return dir_.Path() / name; }
  // The portable file beside the window, which WriteIni makes.
  std::string IniPath() const { return Path("zorvik.ini").string(); }
  // The user's file, where the window keeps its settings when there is no
  // portable one: XDG_CONFIG_HOME points into this folder during a test.
  std::string UserIniPath() const { return Path("config/zorvik/zorvik.ini").string(); }
  void WriteIni(const std::string& text) const;
  std::string ReadIni() const { return ReadIni(IniPath()); }
  std::string ReadIni(const std::string& path) const;  // empty when the file is missing
  bool IniExists() const;                              // either file

  std::vector<std::string> ports{"COM1", "COM3"};
  std::vector<std::string> listerCalls;  // the stored port each listing was given
  ScriptedDialogs dialogs;
  std::unique_ptr<TMain> window;

 private:
  zorvik::testing::TempDir dir_;
  std::optional<std::string> savedConfigHome_;
};

// Waits until `done` holds, at most `limit` stretched by the time factor.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Waits until the window's captures are over; false when they still run
// after `limit` (stretched by the time factor).
bool WaitUntilIdle(TMain& window,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(20000));
// Whether the window shows a run of captures: every control greyed but the
// capture button, which reads "Стоп".
bool ShowsARun(const TMain& window);
// Whether it is idle again: its controls usable, the button "Снимок...", the bar hidden.
bool ShowsIdle(const TMain& window);

// What the window's picture area shows, as drawn by its widget.
QImage GrabPicture(TMain& window);
// 0x00BBGGRR, like zorvik::Picture.
std::uint32_t ColorAt(const QImage& image, int x, int y);
// Empty when equal, else where the first difference is.
std::string ComparePictures(const Picture& expected, const QImage& shown);
std::string ComparePictures(const Picture& expected, const Picture& actual);

// A frame whose every word differs from its neighbours and uses every field.
FrameBuffer PatternFrame(std::uint32_t seed);
Picture Converted(const FrameBuffer& frame);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

}  // namespace zorvik::app::testing
