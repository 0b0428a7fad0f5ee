#include "capture_command.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "capture_report.h"
#include "capture_stop.h"
#include "exit_status.h"
#include "frame/picture_names.h"
#include "interrupt_note.h"
#include "link/port_list.h"
#include "messages.h"
#include "output_pattern.h"
#include "phone/capture_session.h"
#include "phone/outcome.h"
#include "phone/outcome_text.h"
#include "phone/wire.h"
#include "phone_search.h"
#include "picture_output.h"
#include "sys/atomic_file.h"
#include "sys/file_path.h"
#include "sys/folder_probe.h"
#include "text/codepage.h"

namespace zorvik::cli {
namespace {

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
        return Fail(WriteError(*raw_, *error).text);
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
    if (rawWritten_) reporter_.Message(std::string(Text(FrameText::kRawSaved)) + *raw_);
    if (saved_.empty()) return;
    reporter_.Message(std::string(Text(FrameText::kPictureSaved)) + saved_);
    PrintPath(saved_);
  }

 private:
  bool Fail(std::string_view error) {
    reporter_.ShowError(Prefixed(error));
    // What was written stays; say so, as it would otherwise go unnoticed.
    if (rawWritten_) reporter_.Message(std::string(Text(FrameText::kRawSaved)) + *raw_);
    return false;
  }

  std::optional<std::string> raw_;
  PictureTarget target_;
  StderrReporter& reporter_;
  bool rawWritten_ = false;
  std::string saved_;  // the picture's path, once written (not for standard output)
};

// "1" for 1000 ms, "1.5" for 1500 ms.
std::string Seconds(std::uint32_t ms) {
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    const std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    text += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
  }
  return text;
}

// The command line's last word on a failed capture, in one line: every
// failure says why, also those the window shows no message for. Where the
// window shows the system's words in a box, these are the words; nothing
// where the frame's keeper has already said why.
std::optional<std::string> WhyItFailed(const Outcome& outcome, const std::string& port,
                                       const std::string& dir) {
  const std::string_view command = CommandOf(outcome.step);
  const std::string seconds = Seconds(outcome.limitMs);
  switch (outcome.cause) {
    case Cause::kDone:
    case Cause::kNotKept:
      return std::nullopt;
    case Cause::kStopped:
      return Prefixed(Text(Msg::kCaptureStopped, {kScreenFileName}));
    case Cause::kPortNotOpened:
      return Prefixed(Text(Msg::kCannotOpenPort, {port, outcome.reason}));
    case Cause::kNoAnswer:
      return Prefixed(Text(Msg::kNoAnswerTo, {command, seconds}));
    case Cause::kNoEcho:
      if (outcome.step != Step::kChangeDir) break;
      return Prefixed(Text(Msg::kNoEchoOf, {command}));
    case Cause::kNoOk:
      return Prefixed(Text(Msg::kNoOkTo, {command, seconds}));
    case Cause::kRefused:
      if (outcome.step != Step::kChangeDir) break;
      return Prefixed(
          Text(Msg::kRefusedDir, {AnsiToUtf8(dir), std::string(kCmeErrorPrefix) + " " +
                                                       std::to_string(outcome.code.value_or(0))}));
    case Cause::kStalled:
      // Before a file header nothing came at all; after the whole file only
      // the final "OK" is missing.
      if (outcome.announced < 0) return Prefixed(Text(Msg::kNoAnswerTo, {command, seconds}));
      if (outcome.received >= outcome.announced) {
        return Prefixed(Text(Msg::kNoOkTo, {command, seconds}));
      }
      return Prefixed(Text(Msg::kFileArrivedPart, static_cast<std::uint64_t>(outcome.announced),
                           {std::to_string(outcome.received), std::to_string(outcome.announced)}));
    case Cause::kOverBudget:
      return Prefixed(Text(Msg::kTransferTooLong, static_cast<std::uint64_t>(outcome.announced),
                           {std::to_string(outcome.received), std::to_string(outcome.announced)}));
    default:
      break;
  }
  std::string words = FailureText(outcome, CurrentLanguage());
  if (words.empty()) return Prefixed(Text(Msg::kCaptureFailed));
  return words;
}

// The folder a file will be written into must take a new file, tried before
// the phone is asked for anything: found out after the transfer, the capture
// would be lost. A device or a pipe given as the file is written in place.
std::optional<std::string> FolderProblem(std::string_view option, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file = FsPath(path);
  const fs::file_status status = fs::status(file, error);
  if (!error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    return std::nullopt;
  }
  // Through a link the file is written where the link leads.
  const fs::path target =
      fs::is_symlink(fs::symlink_status(file, error)) ? fs::weakly_canonical(file, error) : file;
  const std::string folder = PathText(target.parent_path());
  const std::optional<Error> problem = ProbeFolderForWriting(folder);
  if (!problem) return std::nullopt;
  return Text(Msg::kFolderNotWritable,
              {option, folder.empty() ? std::string(".") : folder, problem->reason});
}

// Every folder that picture `number` and its raw file go into, tried as
// FolderProblem tries it: the first problem, or nothing.
std::optional<std::string> FoldersProblem(const CaptureCommand& command, std::int64_t number) {
  std::vector<std::pair<std::string_view, std::string>> files;
  if (const std::optional<std::string> raw = RawNameFor(command, number)) {
    files.emplace_back("--raw", *raw);
  }
  const PictureTarget target = TargetFor(command, number);
  if (target.kind != PictureTarget::Kind::kStdout) files.emplace_back("-o", target.path);
  for (const auto& [option, path] : files) {
    if (std::optional<std::string> problem = FolderProblem(option, path)) return problem;
  }
  return std::nullopt;
}

// A settings file that can't be read has been named already: its ComPort is
// not missing, only unread.
int NoPortError(const std::string& iniPath, bool unreadable, StderrReporter& reporter) {
  reporter.Message(
      Prefixed(unreadable ? std::string(Text(Msg::kNoPortGiven)) : Text(Msg::kNoPort, {iniPath})));
  const std::vector<std::string> ports = ListPorts("");
  if (ports.empty()) {
    reporter.Message(Text(Msg::kNoPortOpensNow));
  } else {
    reporter.Message(Text(Msg::kPortsThatOpen));
    for (const std::string& port : ports) reporter.Message("  " + port);
  }
  return kExitUsage;
}

// One capture of the command, picture `number`: true when its picture was
// written. A capture that a signal stopped ends the program by the signal.
bool CaptureOnce(const CaptureCommand& command, const Settings& settings,
                 const std::string& iniPath, std::int64_t number, StderrReporter& reporter) {
  FrameKeeper keeper(command, number, reporter);
  CaptureRequest request;
  request.port = settings.port;
  request.baudText = settings.baudText;
  request.pimsMode = settings.pims;
  // Read at capture time, as the window does, so that the file's current value counts.
  std::string dirUsed;
  request.imagePath = [&command, &iniPath, &dirUsed] {
    dirUsed = WithOptions(command, Settings::Load(iniPath)).imagePath;
    return dirUsed;
  };
  request.keepFrame = [&keeper](const FrameBuffer& frame, std::span<const std::uint8_t> received) {
    const SignalStopsCapture::Held writing;
    return keeper.Keep(frame, received);
  };

  CaptureSession session(std::move(request));
  CaptureReport report(reporter, CurrentLanguage());
  const SignalStopsCapture stopOnSignal(session);
  const CaptureResult result = session.Run(report);
  report.Ended();
  const bool done = result.Done();
  if (done) {
    const Cause deletion = result.deletion.cause;
    // The phone's own words where it refused; a silent phone needs a word.
    const std::string refusal = FailureText(result.deletion, CurrentLanguage());
    if (deletion == Cause::kNoAnswer || deletion == Cause::kNoOk || deletion == Cause::kStopped) {
      reporter.Message(Prefixed(std::string(Text(Msg::kWarning)) +
                                Text(Msg::kDeleteUnconfirmed, {kScreenFileName})));
    } else if (!refusal.empty()) {
      reporter.ShowError(refusal);
    }
    keeper.TellWhereItIs();
  } else if (const std::optional<std::string> why =
                 WhyItFailed(result.outcome, settings.port, dirUsed)) {
    reporter.Message(*why);
  }
  if (const int signal = SignalStopsCapture::Caught()) EndBySignal(signal);
  return done;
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
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", each);
    const std::int64_t failed = failed_ + (underWay ? 1 : 0);
    return Prefixed(Text(
        Msg::kSeriesSummary,
        {std::to_string(done_ + failed), std::to_string(done_), std::to_string(failed), seconds}));
  }

 private:
  std::int64_t done_ = 0;
  std::int64_t failed_ = 0;
  std::chrono::steady_clock::duration took_{};
};

}  // namespace

Settings WithOptions(const CaptureCommand& command, Settings stored) {
  if (command.port) stored.port = *command.port;
  if (command.baudText) stored.baudText = *command.baudText;
  if (command.pims) stored.pims = *command.pims;
  if (command.dir) stored.imagePath = ProgramTextToCodePage(*command.dir);
  return stored;
}

int RunCapture(const CaptureCommand& command, const std::string& iniPath,
               StderrReporter& reporter) {
  // A name on the phone is the code page's text: a letter outside it would
  // reach the phone as "?", and so name another folder.
  if (command.dir && !CodePageHolds(*command.dir)) {
    reporter.Message(Prefixed(Text(Msg::kDirOutsideCodePage, {*command.dir})));
    return kExitUsage;
  }
  // Read all the same: its keys are the defaults then.
  const std::optional<Error> unreadable = Settings::FileProblem(iniPath);
  if (unreadable) {
    reporter.Message(Prefixed(Text(Msg::kCannotReadSettings, {iniPath, unreadable->reason})));
  }
  const Settings stored = Settings::Load(iniPath);
  Settings settings = WithOptions(command, stored);
  if (settings.port.empty()) return NoPortError(iniPath, unreadable.has_value(), reporter);

  if (command.output && *command.output == kStdoutName) {
    if (const std::optional<Error> error = PrepareStdoutForPicture()) {
      reporter.ShowError(Prefixed(error->text));
      return error->kind == ErrorKind::kUnsupported ? kExitUsage : kExitFailed;
    }
  }

  // Before anything goes to a port: a picture that can't be kept is not read.
  if (const std::optional<std::string> problem = FoldersProblem(command, 1)) {
    reporter.ShowError(Prefixed(*problem));
    return kExitUsage;
  }

  if (settings.port == kAutoPort) {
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
  const std::string interrupted = lineBreak + Prefixed(Text(Msg::kSeriesInterrupted)) + "\n";
  SeriesTally tally;
  Clock::time_point nextStart = Clock::now();
  for (std::int64_t number = 1; count == 0 || number <= count; ++number) {
    note.Set(interrupted + tally.Line(false) + "\n");
    if (number > 1) std::this_thread::sleep_until(nextStart);
    const Clock::time_point start = Clock::now();
    nextStart = start + interval;
    note.Set(interrupted + tally.Line(true) + "\n");
    const std::string n = std::to_string(number);
    reporter.Message(Prefixed(count > 0 ? Text(Msg::kCaptureOfSeries, {n, std::to_string(count)})
                                        : Text(Msg::kCaptureOfEndless, {n})));
    bool done = false;
    if (std::optional<std::string> problem =
            number > 1 ? FoldersProblem(command, number) : std::nullopt) {
      reporter.ShowError(Prefixed(*problem));
    } else {
      done = CaptureOnce(command, settings, iniPath, number, reporter);
    }
    tally.Add(done, Clock::now() - start);
  }
  reporter.Message(tally.Line(false));
  return tally.Failed() == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
