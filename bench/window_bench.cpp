// zorvik-window-bench: the window, as it is shipped, capturing from a phone
// that zorvik-bench started, on Qt's offscreen platform; it measures itself
// and prints one "name value" line a figure for zorvik-bench to read.
//
//   zorvik-window-bench -platform offscreen --port TERMINAL --baud N
//                       (--once | --live COUNT) [--heartbeat]
//
// --once takes one picture and gives its wall and processor time (the
// process's, both threads); --live takes COUNT pictures in live mode and
// gives the time from the start to the last. --heartbeat asks the picture
// to repaint every 10 ms, as an animation would, and gives the longest gap
// between two of its repaints while the captures ran: how long the
// window's thread was ever kept from drawing. A box, which no one would
// answer, ends the run with "error TEXT" and status 1.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "capture_controller.h"
#include "entry.h"
#include "main_window.h"
#include "picture_menu.h"
#include "picture_view.h"

namespace {

using namespace zorvik::app;

constexpr int kHeartbeatMs = 10;
constexpr int kLimitMs = 120000;

struct Options {
  std::string port;
  std::string baud;
  int live = 0;  // 0: --once
  bool heartbeat = false;
};

std::optional<Options> Parse(const QStringList& args) {
  Options options;
  bool once = false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--port" && hasValue) {
      options.port = args[++i].toStdString();
    } else if (arg == "--baud" && hasValue) {
      options.baud = args[++i].toStdString();
    } else if (arg == "--live" && hasValue) {
      options.live = args[++i].toInt();
    } else if (arg == "--once") {
      once = true;
    } else if (arg == "--heartbeat") {
      options.heartbeat = true;
    } else {
      return std::nullopt;
    }
  }
  if (options.port.empty() || options.baud.empty() || once == (options.live > 0)) {
    return std::nullopt;
  }
  return options;
}

// Nobody answers a box here: it is the end of the run.
class NoDialogs final : public Dialogs {
 public:
  std::optional<FileChoice> ChooseOpenFile(QWidget*, const FileDialogSetup&) override {
    return std::nullopt;
  }
  std::optional<FileChoice> ChooseSaveFile(QWidget*, const FileDialogSetup&) override {
    return std::nullopt;
  }
  void ShowError(QWidget*, const Message& message) override {
    if (error.isEmpty()) error = message.text;
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<int> AskRepeatSeconds(QWidget*, int) override { return std::nullopt; }

  QString error;
};

// The times of the picture's repaints.
class PaintWatch final : public QObject {
 public:
  void Start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    paints_ = 0;
    watching_ = true;
  }
  void Stop() { watching_ = false; }
  double LongestGapMs() const { return double(longest_) / 1e6; }
  int Paints() const { return paints_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (watching_ && event->type() == QEvent::Paint) {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
      ++paints_;
    }
    return false;
  }

 private:
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  int paints_ = 0;
  bool watching_ = false;
};

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::optional<Options> options = Parse(QCoreApplication::arguments());
  if (!options) {
    std::fprintf(stderr,
                 "usage: zorvik-window-bench --port TERMINAL --baud N (--once | --live COUNT) "
                 "[--heartbeat]\n");
    return 2;
  }
  NameApplication();
  // The settings file beside a program of this folder: the port and the speed.
  const QTemporaryDir folder;
  const std::string executable = folder.filePath(QStringLiteral("zorvik")).toStdString();
  std::ofstream(folder.filePath(QStringLiteral("zorvik.ini")).toStdString(), std::ios::binary)
      << "[General]\r\nComPort=" << options->port << "\r\nBaudRate=" << options->baud << "\r\n";
  NoDialogs dialogs;
  WindowOptions windowOptions;
  windowOptions.executablePath = executable;
  windowOptions.listPorts = [port = options->port](const std::string&) {
    return std::vector<std::string>{port};
  };
  windowOptions.dialogs = &dialogs;

  TMain window(windowOptions);
  window.show();
  PaintWatch paints;
  window.Img->installEventFilter(&paints);
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, window.Img, [&window] { window.Img->update(); });
  if (options->heartbeat) heartbeat.start(kHeartbeatMs);

  CaptureController& controller = window.Controller();
  QEventLoop loop;
  QObject::connect(&controller, &CaptureController::runEnded, &loop, &QEventLoop::quit);
  QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
  int pictures = 0;
  QElapsedTimer clock;
  qint64 lastPictureNs = 0;
  QObject::connect(&controller, &CaptureController::frameTaken, [&](const zorvik::FrameBuffer&) {
    lastPictureNs = clock.nsecsElapsed();
    if (++pictures == options->live) controller.Stop();
  });

  const double cpuBefore = ProcessorSeconds();
  clock.start();
  paints.Start();
  if (options->live > 0) {
    window.Menu().liveAction->trigger();
  } else {
    window.bnGetScreenShot->click();
  }
  if (controller.Busy()) loop.exec();
  const double wall = double(clock.nsecsElapsed()) / 1e9;
  paints.Stop();
  const double cpu = ProcessorSeconds() - cpuBefore;

  if (!dialogs.error.isEmpty() || controller.Busy() || pictures < std::max(1, options->live)) {
    std::printf("error %s\n", dialogs.error.isEmpty() ? "the captures did not all end in a picture"
                                                      : dialogs.error.toUtf8().constData());
    return 1;
  }
  std::printf("pictures %d\nwall_seconds %.4f\nlast_picture_seconds %.4f\ncpu_seconds %.4f\n",
              pictures, wall, double(lastPictureNs) / 1e9, cpu);
  if (options->heartbeat) {
    std::printf("longest_gap_ms %.2f\npaints %d\n", paints.LongestGapMs(), paints.Paints());
  }
  return 0;
}
