#include "capture_command.h"

#include <chrono>
#include <thread>

#include "exit_status.h"
#include "frame/picture_names.h"
#include "interrupt_note.h"
#include "link/port_backend.h"
#include "link/port_list.h"
#include "link/serial_link.h"
#include "output_pattern.h"
#include "phone/capture.h"
#include "phone/phone_dialogue.h"
#include "phone/phone_texts.h"
#include "phone_search.h"
#include "picture_output.h"
#include "sys/atomic_file.h"
#include "sys/folder_check.h"
#include "workflow_texts.h"

namespace zorvik::cli {
namespace {

constexpr std::string_view kPictureSaved = "Снимок сохранён: ";
constexpr std::string_view kRawSaved = "Файл телефона сохранён: ";

std::string Prefixed(std::string_view text) {
  std::string line = kProgramPrefix;
  line += text;
  return line;
}

// Where picture `number` of the command goes and in which format; the
// default name is taken when the picture is written.
PictureTarget TargetFor(const CaptureCommand& command, std::int64_t number) {
  const int scale = command.scale.value_or(kMinScale);
  if (!command.output) return {PictureTarget::Kind::kFreeName, {}, ImageFormat::kPng, scale};
  if (*command.output == kStdoutName) {
    return {PictureTarget::Kind::kStdout, {}, ImageFormat::kPng, scale};
  }
  // The parser has refused names of no known format.
  const std::string path = SeriesName(*command.output, number);
  return {PictureTarget::Kind::kReplace, path, FormatForPath(path).value_or(ImageFormat::kPng),
          scale};
}

std::optional<std::string> RawNameFor(const CaptureCommand& command, std::int64_t number) {
  if (!command.raw) return std::nullopt;
  return SeriesName(*command.raw, number);
}

// Every folder that picture `number` and its raw file go into must take new
// files, or the picture would be read from the phone only to be lost.
std::optional<Error> CheckFolders(const CaptureCommand& command, std::int64_t number) {
  std::vector<std::string> folders;
  const PictureTarget target = TargetFor(command, number);
  if (target.kind != PictureTarget::Kind::kStdout) folders.push_back(FolderOf(target.path));
  if (const std::optional<std::string> raw = RawNameFor(command, number)) {
    folders.push_back(FolderOf(*raw));
  }
  for (const std::string& folder : folders) {
    if (std::optional<Error> error = CheckFolderWritable(folder)) return error;
  }
  return std::nullopt;
}

// The files of one capture, written before the phone's copy is deleted, so
// that a picture that can't be written leaves the copy on the phone.
class FrameKeeper {
 public:
  FrameKeeper(const CaptureCommand& command, std::int64_t number, StderrReporter& reporter)
      : raw_(RawNameFor(command, number)),
        target_(TargetFor(command, number)),
        reporter_(reporter) {}

  bool Keep(const FrameBuffer& frame, std::span<const std::uint8_t> received) {
    if (raw_) {
      if (const std::optional<Error> error = WriteFileAtomically(*raw_, received)) {
        return Fail(error->text);
      }
      rawWritten_ = true;
    }
    PictureTarget target = target_;
    if (target.kind == PictureTarget::Kind::kFreeName) target.path = DefaultImageNameNow();
    const Result<std::string> written = WritePicture(frame, target);
    if (!written) return Fail(written.error().text);
    saved_ = *written;
    return true;
  }

  // Told once the capture has ended, below its last status. Scripts read the
  // picture's path from standard output; people read both on the terminal.
  void TellWhereItIs() {
    if (rawWritten_) reporter_.Message(std::string(kRawSaved) + *raw_);
    if (saved_.empty()) return;
    reporter_.Message(std::string(kPictureSaved) + saved_);
    PrintPath(saved_);
  }

 private:
  bool Fail(std::string_view error) {
    reporter_.ShowError(Prefixed(error), kAppCaption);
    // What was written stays; say so, as it would otherwise go unnoticed.
    if (rawWritten_) reporter_.Message(std::string(kRawSaved) + *raw_);
    return false;
  }

  std::optional<std::string> raw_;
  PictureTarget target_;
  StderrReporter& reporter_;
  bool rawWritten_ = false;
  std::string saved_;  // the picture's path, once written (not for standard output)
};

int NoPortError(const std::string& iniPath, StderrReporter& reporter) {
  reporter.Message(Prefixed("no port: give --port or set ComPort in " + iniPath));
  const std::vector<std::string> ports = ListPorts("");
  if (ports.empty()) {
    reporter.Message("no serial port can be opened now");
  } else {
    reporter.Message("ports that can be opened now:");
    for (const std::string& port : ports) reporter.Message("  " + port);
  }
  return kExitUsage;
}

}  // namespace

Settings WithOptions(const CaptureCommand& command, Settings stored) {
  if (command.port) stored.port = *command.port;
  if (command.baudText) stored.baudText = *command.baudText;
  if (command.pims) stored.pims = *command.pims;
  if (command.dir) stored.imagePath = *command.dir;
  return stored;
}

namespace {

// One capture of the command, picture `number`: true when its picture was written.
bool CaptureOnce(const CaptureCommand& command, const Settings& settings,
                 const std::string& iniPath, std::int64_t number, StderrReporter& reporter) {
  reporter.ForgetOutcome();
  FrameKeeper keeper(command, number, reporter);
  CaptureRequest request;
  request.port = settings.port;
  request.baudText = settings.baudText;
  // Read at capture time, as the window does, so that the file's current value counts.
  request.imagePath = [&command, &iniPath] {
    return WithOptions(command, Settings::Load(iniPath)).imagePath;
  };
  request.keepFrame = [&keeper](const FrameBuffer& frame, std::span<const std::uint8_t> received) {
    return keeper.Keep(frame, received);
  };

  SerialLink link;
  PhoneDialogue phone(link, reporter);
  phone.PimsMode = settings.pims;
  FrameBuffer frame;
  if (CaptureScreen(phone, frame, request) == CaptureResult::kFrameShown) {
    reporter.EndLiveLine();
    keeper.TellWhereItIs();
    return true;
  }

  // The engine says nothing when the port can't be opened, and nothing on a
  // few quiet failures; a command line has to end with a reason.
  if (!phone.OpenError().empty()) {
    reporter.ShowError(Prefixed("cannot open " + settings.port + ": " +
                                OpenReason(settings.port, phone.OpenError())),
                       kAppCaption);
  } else if (!reporter.ErrorShown() && reporter.Status() != texts::kNoAnswer) {
    reporter.Message(Prefixed(cli_texts::kCaptureFailed));
  }
  return false;
}

// The captures of a series and their time, for the line that sums it up.
class SeriesTally {
 public:
  void Add(bool done, std::chrono::steady_clock::duration took) {
    ++(done ? done_ : failed_);
    took_ += took;
  }
  std::int64_t Failed() const { return failed_; }

  // The sum as it stands; with `underWay`, as it would stand were the
  // capture under way to be cut short now (it counts as failed).
  std::string Line(bool underWay) const {
    const std::int64_t measured = done_ + failed_;
    const double each = measured == 0 ? 0.0
                                      : std::chrono::duration<double>(took_).count() /
                                            static_cast<double>(measured);
    return Prefixed(cli_texts::SeriesSummary(done_, failed_ + (underWay ? 1 : 0), each));
  }

 private:
  std::int64_t done_ = 0;
  std::int64_t failed_ = 0;
  std::chrono::steady_clock::duration took_{};
};

}  // namespace

int RunCapture(const CaptureCommand& command, const std::string& iniPath,
               StderrReporter& reporter) {
  const Settings stored = Settings::Load(iniPath);
  Settings settings = WithOptions(command, stored);
  if (settings.port.empty()) return NoPortError(iniPath, reporter);

  if (command.output && *command.output == kStdoutName) {
    if (const std::optional<Error> error = PrepareStdoutForPicture()) {
      reporter.ShowError(Prefixed(error->text), kAppCaption);
      return error->kind == ErrorKind::kUnsupported ? kExitUsage : kExitFailed;
    }
  }

  // Before anything goes to a port: a picture that can't be kept is not read.
  if (std::optional<Error> error = CheckFolders(command, 1)) {
    reporter.ShowError(Prefixed(error->text), kAppCaption);
    return kExitUsage;
  }

  if (settings.port == cli_texts::kPortAuto) {
    const std::optional<std::string> found =
        ChooseAutoPort(stored.port, settings.baudText, reporter);
    if (!found) return kExitFailed;
    settings.port = *found;
  }

  const std::int64_t count = command.count.value_or(1);
  if (count == 1)
    return CaptureOnce(command, settings, iniPath, 1, reporter) ? kExitOk : kExitFailed;

  // A series: each capture starts `interval` after the one before started,
  // or at once when that one took longer.
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(command.intervalMs.value_or(0));
  InterruptNote note;
  const std::string lineBreak = reporter.IsTerminal() ? "\n" : "";
  SeriesTally tally;
  Clock::time_point nextStart = Clock::now();
  for (std::int64_t number = 1; count == 0 || number <= count; ++number) {
    const std::string interrupted = lineBreak + Prefixed(cli_texts::kSeriesInterrupted) + "\n";
    note.Set(interrupted + tally.Line(false) + "\n");
    if (number > 1) std::this_thread::sleep_until(nextStart);
    const Clock::time_point start = Clock::now();
    nextStart = start + interval;
    note.Set(interrupted + tally.Line(true) + "\n");
    reporter.Message(Prefixed(cli_texts::CaptureOfSeries(number, count)));
    bool done = false;
    if (std::optional<Error> error = number > 1 ? CheckFolders(command, number) : std::nullopt) {
      reporter.ShowError(Prefixed(error->text), kAppCaption);
    } else {
      done = CaptureOnce(command, settings, iniPath, number, reporter);
    }
    tally.Add(done, Clock::now() - start);
  }
  reporter.Message(tally.Line(false));
  return tally.Failed() == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
