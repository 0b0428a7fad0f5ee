/*
 * Runs a real TMain in tests without a user, and without a display unless the environment names a
 * platform. One QApplication is made on first use and ended by GoogleTest's environment teardown,
 * while each WindowTest sends the settings into its own temporary folder. A test queues answers in
 * ScriptedDialogs and clicks a button; the window's call for a dialog then takes the front answer
 * and records what it was given. The pixel helpers afterwards compare the result with a frame made
 * from a seed. The window is given pointers into the fixture, so it must be destroyed before the
 * fixture's members.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QtGlobal>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "entry.h"
#include "picture_view.h"
#include "time_factor.h"

namespace zorvik::app::testing {

namespace {

// Owns the QApplication and ends it inside the test run: ended among the
// program's static objects, it would outlive parts of Qt that it still uses.
class QtEnvironment final : public ::testing::Environment {
 public:
  // Builds the application on the first request and not in the constructor, because this object is
  // itself created during static initialisation.
  QApplication& Application() {
    if (!application_) {
      // Qt reads this variable while QApplication is being constructed, so it must be set before
      // that. A platform chosen by the caller is kept.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
      }
      application_ = std::make_unique<QApplication>(argc_, argv_);
      NameApplication();
    }
    return *application_;
  }
  void TearDown() override { application_.reset(); }

 private:
  // QApplication keeps a reference to the count and uses the argument array for its whole life, so
  // these are members, declared before `application_` and therefore destroyed after it.
  int argc_ = 1;
  // Sixteen letters and the closing zero. It is a writable array because argv is not const.
  char name_[17] = "zorvik_app_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// GoogleTest owns the environments it is given.
QtEnvironment* const kQt =
    static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

}  // namespace

void EnsureApplication() { kQt->Application(); }

namespace {

// The caller must have checked that the queue is not empty, as front() on an empty deque is
// undefined. The answer is copied out before pop_front destroys it.
std::optional<FileChoice> TakeAnswer(std::deque<std::optional<FileChoice>>& answers) {
  const bool cancelled = !answers.front().has_value();
  FileChoice choice = cancelled ? FileChoice{} : *answers.front();
  answers.pop_front();
  if (cancelled) {
    return std::nullopt;
  }
  return choice;
}

}  // namespace

std::optional<FileChoice> ScriptedDialogs::ChooseOpenFile(QWidget*, const FileDialogSetup& setup) {
  // Recorded before anything can throw or fail, so a test sees the setup in those cases too.
  openSetups.push_back(setup);
  if (throwFromDialog) {
    // The member is emptied before the function runs. Called directly, it would throw past any
    // later reset, and the next dialog would throw again.
    std::exchange(throwFromDialog, nullptr)();
  }
  if (openAnswers.empty()) {
    // Marks the test as failed but does not stop it. The empty answer reads as Cancel, so the
    // window's handler can still finish.
    ADD_FAILURE() << "an open dialog that the test did not expect";
    return std::nullopt;
  }
  return TakeAnswer(openAnswers);
}

std::optional<FileChoice> ScriptedDialogs::ChooseSaveFile(QWidget*, const FileDialogSetup& setup) {
  saveSetups.push_back(setup);
  if (throwFromDialog) {
    std::exchange(throwFromDialog, nullptr)();
  }
  if (saveAnswers.empty()) {
    ADD_FAILURE() << "a save dialog that the test did not expect";
    return std::nullopt;
  }
  return TakeAnswer(saveAnswers);
}

void ScriptedDialogs::ShowError(QWidget*, const Message& message) {
  // Stored first, so that `onError` already finds this box in `errors`.
  errors.push_back(message);
  if (onError) {
    onError(message);
  }
}

std::optional<QString> ScriptedDialogs::ChooseFolder(QWidget*, const QString& current) {
  folderStarts.push_back(current);
  if (folderAnswers.empty()) {
    ADD_FAILURE() << "a folder dialog that the test did not expect";
    return std::nullopt;
  }
  // Taken apart, as g++ 12 sees an optional QString copied whole as maybe unset.
  const bool cancelled = !folderAnswers.front().has_value();
  QString folder = cancelled ? QString() : *folderAnswers.front();
  folderAnswers.pop_front();
  if (cancelled) {
    return std::nullopt;
  }
  return folder;
}

std::optional<int> ScriptedDialogs::AskRepeatSeconds(QWidget*, int current) {
  repeatStarts.push_back(current);
  if (repeatAnswers.empty()) {
    ADD_FAILURE() << "an interval dialog that the test did not expect";
    return std::nullopt;
  }
  std::optional<int> answer = repeatAnswers.front();
  repeatAnswers.pop_front();
  return answer;
}

WindowTest::WindowTest() {
  EnsureApplication();
  // Also true for a variable that is set but empty, so the destructor can tell that from one that
  // was not set at all.
  if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    savedConfigHome_ = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  }
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config").string()));
}

// The window goes first: it writes its settings into the folder.
WindowTest::~WindowTest() {
  window.reset();
  // Restored after the window has gone: any earlier, its settings would be written to the user's
  // own folder. A variable that was not set before is removed, not left empty.
  if (savedConfigHome_) {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(*savedConfigHome_));
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

WindowOptions WindowTest::Options() {
  WindowOptions options;
  options.executablePath = Path("zorvik").string();
  // Reads `ports` anew at each call, so a test may change the list while the window is open and
  // see the change at the next listing.
  options.listPorts = [this](const std::string& stored) {
    listerCalls.push_back(stored);
    return ports;
  };
  options.dialogs = &dialogs;
  return options;
}

TMain& WindowTest::MakeWindow() {
  // The new window is built before the assignment destroys an old one. To have a second window
  // read what the first one saved, call CloseWindow in between.
  window = std::make_unique<TMain>(Options());
  return *window;
}

void WindowTest::CloseWindow() { window.reset(); }

::testing::AssertionResult ShownZorvikBox(const std::vector<Message>& errors, std::size_t count) {
  // The test for `count > 0` keeps back() off an empty vector: with no boxes and a count of 0 this
  // fails instead of reading one.
  if (errors.size() == count && count > 0 && errors.back().caption == QStringLiteral("Zorvik")) {
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "expected " << count << " boxes, the last captioned Zorvik; shown:";
  for (const Message& box : errors) {
    failure << "\n  [" << box.caption.toStdString() << "] " << box.text.toStdString();
  }
  return failure;
}

void WindowTest::WriteIni(const std::string& text) const {
  // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the statement,
  // so the text is on disk before a window reads it.
  std::ofstream(IniPath(), std::ios::binary) << text;
}

std::string WindowTest::ReadIni(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WindowTest::IniExists() const {
  return std::filesystem::exists(IniPath()) || std::filesystem::exists(UserIniPath());
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // qWaitFor keeps handling events while it waits. A plain sleep would hold up the events that
  // `done` may depend on.
  return QTest::qWaitFor(done, int(zorvik::testing::Ceiling(limit).count()));
}

bool WaitUntilIdle(TMain& window, std::chrono::milliseconds limit) {
  return WaitFor([&window] { return !window.Controller().Busy(); }, limit);
}

namespace {

// Part of the form, greyed during a run.
std::vector<const QWidget*> Controls(const TMain& window) {
  return {window.Img,     window.bnOpen,    window.bnSave,
          window.Button1, window.cbComPort, window.cbBaudRate};
}

// With mixed controls this is false for either value of `enabled`, so a half-greyed form passes
// neither as a run nor as idle.
bool AllEnabled(const TMain& window, bool enabled) {
  const std::vector<const QWidget*> controls = Controls(window);
  return std::all_of(controls.begin(), controls.end(),
                     [enabled](const QWidget* control) { return control->isEnabled() == enabled; });
}

}  // namespace

bool ShowsARun(const TMain& window) {
  // A button inside a disabled window reports itself disabled, so this also requires that the
  // window as a whole stays enabled.
  return window.Controller().Busy() && AllEnabled(window, false) &&
         window.bnGetScreenShot->isEnabled() &&
         window.bnGetScreenShot->text() == QString::fromUtf8("Стоп");
}

bool ShowsIdle(const TMain& window) {
  // isHidden looks at the bar's own state. isVisible would be false for any bar in a window that
  // was never shown, and would prove nothing.
  return !window.Controller().Busy() && AllEnabled(window, true) &&
         window.bnGetScreenShot->isEnabled() &&
         window.bnGetScreenShot->text() == QString::fromUtf8("Снимок...") &&
         window.ProgressBar1->isHidden();
}

QImage GrabPicture(TMain& window) {
  const QImage shot = window.Img->grab().toImage().convertToFormat(QImage::Format_RGB888);
  // The ratio is cut to a whole number, and max keeps it from becoming 0, which is used as a
  // divisor below.
  const int scale = std::max(1, int(shot.devicePixelRatio()));
  if (scale == 1) {
    return shot;
  }
  // One device pixel of each logical one; the high-density test checks the rest.
  QImage logical(shot.width() / scale, shot.height() / scale, QImage::Format_RGB888);
  for (int y = 0; y < logical.height(); ++y) {
    for (int x = 0; x < logical.width(); ++x) {
      // Takes the top left pixel of each block. At scale 2 a grab of 352 x 440 becomes 176 x 220,
      // and pixel (3, 4) comes from (6, 8).
      logical.setPixel(x, y, shot.pixel(x * scale, y * scale));
    }
  }
  return logical;
}

std::uint32_t ColorAt(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  // QRgb has red above blue, while the result has red in the lowest byte. Red 0xFF, green 0x80 and
  // blue 0 give 0x000080FF.
  return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 |
         std::uint32_t(qBlue(rgb)) << 16;
}

namespace {

std::string Difference(int x, int y, std::uint32_t expected, std::uint32_t actual) {
  std::ostringstream text;
  // The coordinates go out before std::hex, which stays in force for both colours.
  text << "pixel (" << x << ", " << y << ") is 0x" << std::hex << actual << ", expected 0x"
       << expected;
  return text.str();
}

}  // namespace

std::string ComparePictures(const Picture& expected, const QImage& shown) {
  // Checked first, because the loops below read the image at every position of a frame.
  if (shown.width() != kFrameWidth || shown.height() != kFrameHeight) {
    return "the picture area is " + std::to_string(shown.width()) + " x " +
           std::to_string(shown.height());
  }
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (expected.Pixel(x, y) != ColorAt(shown, x, y)) {
        return Difference(x, y, expected.Pixel(x, y), ColorAt(shown, x, y));
      }
    }
  }
  return {};
}

std::string ComparePictures(const Picture& expected, const Picture& actual) {
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (expected.Pixel(x, y) != actual.Pixel(x, y)) {
        return Difference(x, y, expected.Pixel(x, y), actual.Pixel(x, y));
      }
    }
  }
  return {};
}

FrameBuffer PatternFrame(std::uint32_t seed) {
  FrameBuffer frame;
  // Unsigned arithmetic wraps, so the same seed gives the same frame on any platform. The
  // multiplier is odd, so different seeds start from different states.
  std::uint32_t state = seed * 2654435761u + 1u;
  auto bytes = frame.Bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly; the lowest
    // one simply alternates between 0 and 1.
    bytes[i] = std::uint8_t(state >> 24);
  }
  return frame;
}

// Uses the program's own conversion, so a comparison with it shows that the right frame reached
// the window, not that the colours themselves are right.
Picture Converted(const FrameBuffer& frame) {
  Picture picture;
  ConvertFrame(frame, picture);
  return picture;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so callers check the size before they
  // index.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zorvik::app::testing
