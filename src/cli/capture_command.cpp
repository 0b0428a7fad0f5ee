#include "capture_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "capture_report.h"
#include "capture_stop.h"
#include "console.h"
#include "exit_status.h"
#include "frame/picture_names.h"
#include "frame/raw_file.h"
#include "interrupt_note.h"
#include "link/port_list.h"
#include "messages.h"
#include "output_pattern.h"
#include "phone/capture_session.h"
#include "phone/line_speed.h"
#include "phone/outcome.h"
#include "phone/outcome_text.h"
#include "phone/wire.h"
#include "phone_search.h"
#include "picture_output.h"
#include "port_access.h"
#include "sys/atomic_file.h"
#include "sys/file_path.h"
#include "sys/folder_probe.h"
#include "text/codepage.h"

namespace zorvik::cli {
namespace {

namespace fs = std::filesystem;

// Where the pictures of a command go, told once before the first capture.
struct PicturePlace {
  enum class Kind {
    kStdout,         // the bytes, for a pipe
    kFile,           // `name`, a pattern in a series, replaced
    kFolder,         // a free time-stamped name in the folder `name`
    kCurrentFolder,  // the same in the current folder: no -o
  } kind = Kind::kCurrentFolder;
  std::string name;
  ImageFormat format = ImageFormat::kPng;
};

// What -o and --format say, or the usage error they make together.
std::variant<PicturePlace, std::string> ResolvePictures(const CaptureCommand& command) {
  const ImageFormat chosen = command.format.value_or(ImageFormat::kPng);
  if (!command.output) return PicturePlace{PicturePlace::Kind::kCurrentFolder, {}, chosen};
  const std::string& output = *command.output;
  if (output == kStdoutName) return PicturePlace{PicturePlace::Kind::kStdout, {}, chosen};
  if (NamesFolder(output)) return PicturePlace{PicturePlace::Kind::kFolder, output, chosen};
  const std::optional<ImageFormat> format = FormatForPath(SeriesName(output, 1));
  if (!format) return Text(Msg::kUnknownFormat, {output});
  if (command.format && *command.format != *format) return Text(Msg::kFormatDisagrees, {output});
  if (command.count.value_or(1) != 1) {
    if (std::optional<std::string> problem = SeriesNameProblem(output)) return *problem;
  }
  return PicturePlace{PicturePlace::Kind::kFile, output, *format};
}

std::optional<std::string> RawNameFor(const CaptureCommand& command, std::int64_t number) {
  if (!command.raw) return std::nullopt;
  return SeriesName(*command.raw, number);
}

// A free time-stamped name of `format` in `folder` ("" for the current one),
// taken when the picture is written.
std::string FreeNameIn(const std::string& folder, ImageFormat format) {
  fs::path name = FsPath(DefaultImageNameNow());
  name.replace_extension(ExtensionOf(format));
  return folder.empty() ? PathText(name) : PathText(FsPath(folder) / name);
}

// Where picture `number` goes, and in which format.
PictureTarget TargetFor(const PicturePlace& place, int scale, std::int64_t number) {
  switch (place.kind) {
    case PicturePlace::Kind::kStdout:
      return {PictureTarget::Kind::kStdout, {}, place.format, scale};
    case PicturePlace::Kind::kFile:
      return {PictureTarget::Kind::kReplace, SeriesName(place.name, number), place.format, scale};
    case PicturePlace::Kind::kFolder:
    case PicturePlace::Kind::kCurrentFolder:
      break;
  }
  return {PictureTarget::Kind::kFreeName, {}, place.format, scale};
}

// What to say should a signal end the program now: what a stopped capture
// left behind, and a series' sum. Kept where a signal handler reads it.
class StopWords {
 public:
  explicit StopWords(bool terminal) : lineBreak_(terminal ? "\n" : "") {}

  // The raw file about to be written: said to be kept should a signal come
  // once it is in place and before the picture is.
  void RawMayBeKept(const std::string& path) {
    note_.SetKept(path, lineBreak_ + Prefixed(Text(Msg::kStoppedRawOnly, {path})) + "\n");
  }
  void NothingHalfDone() { note_.ForgetKept(); }
  void Series(std::string line) {
    series_ = std::move(line);
    Publish();
  }

 private:
  void Publish() { note_.Set(series_.empty() ? std::string() : lineBreak_ + series_); }

  InterruptNote note_;
  std::string lineBreak_;
  std::string series_;
};

// The files of one capture, written before the phone's copy is deleted, so
// that a picture that can't be written leaves the copy on the phone.
class FrameKeeper {
 public:
  FrameKeeper(const CaptureCommand& command, const PicturePlace& place, std::int64_t number,
              StderrReporter& reporter, StopWords& words)
      : raw_(RawNameFor(command, number)),
        place_(place),
        target_(TargetFor(place, command.scale.value_or(kMinScale), number)),
        reporter_(reporter),
        words_(words) {}

  bool Keep(const FrameBuffer& frame, std::span<const std::uint8_t> received) {
    if (raw_) {
      words_.RawMayBeKept(*raw_);
      if (const std::optional<Error> error = WriteFileAtomically(*raw_, received)) {
        words_.NothingHalfDone();
        return Fail(WriteError(*raw_, *error).text);
      }
      rawWritten_ = true;
    }
    PictureTarget target = target_;
    if (target.kind == PictureTarget::Kind::kFreeName)
      target.path = FreeNameIn(place_.name, place_.format);
    const Result<std::string> written = WritePicture(frame, target);
    words_.NothingHalfDone();
    if (!written) return Fail(written.error().text);
    saved_ = *written;
    return true;
  }

  // Told once the capture has ended, below its last status. Scripts read the
  // picture's path from standard output; people read it there too, or here
  // when it goes elsewhere. False when the path could not be printed.
  bool TellWhereItIs() {
    if (rawWritten_) reporter_.Aside(std::string(Text(FrameText::kRawSaved)) + *raw_);
    if (saved_.empty()) {
      reporter_.Aside(Text(Msg::kPictureToStdout));
      return true;
    }
    if (!StdoutGoesWithStderr()) {
      reporter_.Message(std::string(Text(FrameText::kPictureSaved)) + saved_);
    }
    if (const std::optional<Error> error = PrintPath(saved_)) {
      reporter_.ShowError(Prefixed(error->text));
      return false;
    }
    return true;
  }

 private:
  bool Fail(std::string_view error) {
    reporter_.ShowError(Prefixed(error));
    // What was written stays; say so, as it would otherwise go unnoticed.
    if (rawWritten_) reporter_.ShowError(std::string(Text(FrameText::kRawSaved)) + *raw_);
    return false;
  }

  std::optional<std::string> raw_;
  const PicturePlace& place_;
  PictureTarget target_;
  StderrReporter& reporter_;
  StopWords& words_;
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

// Everything one capture of the command runs with.
struct CaptureContext {
  const CaptureCommand& command;
  Settings settings;
  const std::string& iniPath;
  PicturePlace pictures;
  // Whether the port, the speed and the directory are the settings file's.
  bool portFromFile = false;
  bool baudFromFile = false;
  bool dirFromFile = false;
  StderrReporter& reporter;
  StopWords& words;

  // `value`, and where it came from when that was the settings file.
  std::string Named(std::string value, bool fromFile, SettingsKey key) const {
    if (fromFile) value += " (" + Text(Msg::kFromSettings, {KeyName(key), iniPath}) + ")";
    return value;
  }
  std::string Port() const { return Named(settings.port, portFromFile, SettingsKey::kComPort); }
  std::string Speed() const {
    return Named(Text(Msg::kBitsASecond, {std::to_string(BaudFromText(settings.baudText))}),
                 baudFromFile, SettingsKey::kBaudRate);
  }
};

// The port does not open: why, in the system's words, where the speed came
// from when it was the speed, and how to get access when that was it.
std::string PortFailure(const CaptureContext& context, const Outcome& outcome) {
  const bool speedRefused =
      outcome.reason == SpeedNotTaken(BaudFromText(context.settings.baudText));
  const std::string reason =
      context.Named(outcome.reason, context.baudFromFile && speedRefused, SettingsKey::kBaudRate);
  std::string said = Prefixed(Text(Msg::kCannotOpenPort, {context.Port(), reason}));
  if (const std::optional<std::string> advice = AccessAdvice(context.settings.port)) {
    said += "\n" + Prefixed(*advice);
  }
  return said;
}

// The command line's last word on a failed capture, in one line: every
// failure says why, also those the window shows no message for. Where the
// window shows the system's words in a box, these are the words; nothing
// where the frame's keeper has already said why.
std::optional<std::string> WhyItFailed(const CaptureContext& context, const Outcome& outcome,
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
      return PortFailure(context, outcome);
    case Cause::kNoAnswer:
      // A port where nothing at all came back has no phone that heard us.
      if (!outcome.heardAnything) {
        return Prefixed(Text(Msg::kNothingCameBack, {context.Port(), context.Speed()}));
      }
      return Prefixed(Text(Msg::kNoAnswerTo, {command, seconds}));
    case Cause::kNoEcho:
      if (outcome.step != Step::kChangeDir) break;
      return Prefixed(Text(Msg::kNoEchoOf, {command}));
    case Cause::kNoOk:
      return Prefixed(Text(Msg::kNoOkTo, {command, seconds}));
    case Cause::kRefused:
      if (outcome.step != Step::kChangeDir) break;
      return Prefixed(
          Text(Msg::kRefusedDir,
               {context.Named(AnsiToUtf8(dir), context.dirFromFile, SettingsKey::kImagePath),
                std::string(kCmeErrorPrefix) + " " + std::to_string(outcome.code.value_or(0))}));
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

// The folder the free names go into, tried the same way.
std::optional<std::string> FreeNameFolderProblem(const PicturePlace& place) {
  const std::optional<Error> problem = ProbeFolderForWriting(place.name);
  if (!problem) return std::nullopt;
  if (place.kind == PicturePlace::Kind::kFolder) {
    return Text(Msg::kFolderNotWritable, {"-o", place.name, problem->reason});
  }
  std::error_code error;
  return Text(Msg::kCurrentFolderNotWritable, {PathText(fs::current_path(error)), problem->reason});
}

std::string Comparable(const std::string& path) {
  std::error_code error;
  return PathText(fs::weakly_canonical(FsPath(path), error));
}

// -o and --raw of capture `number` naming one file: the picture would
// replace the phone's bytes, and both would be reported saved.
std::optional<std::string> SameFileProblem(const CaptureContext& context, std::int64_t number) {
  const CaptureCommand& command = context.command;
  if (!command.raw || context.pictures.kind != PicturePlace::Kind::kFile) return std::nullopt;
  const std::string picture = SeriesName(context.pictures.name, number);
  if (Comparable(picture) != Comparable(SeriesName(*command.raw, number))) return std::nullopt;
  // A device or a pipe takes both in place, one after the other.
  std::error_code error;
  const fs::file_status status = fs::status(FsPath(picture), error);
  if (!error && fs::exists(status) && !fs::is_regular_file(status)) return std::nullopt;
  if (command.count.value_or(1) == 1) return Text(Msg::kSameFileTwice, {picture});
  return Text(Msg::kSameNamesTwice, {context.pictures.name, *command.raw, std::to_string(number)});
}

// Two patterns may meet only at a later number ("s%d" and "s%02d" at 10):
// the first many are compared before the first capture, as names alone;
// beyond them each capture is compared before it starts.
constexpr std::int64_t kNamesComparedAhead = 10000;

std::optional<std::string> PatternsMeetProblem(const CaptureContext& context) {
  const CaptureCommand& command = context.command;
  const std::int64_t count = command.count.value_or(1);
  if (!command.raw || context.pictures.kind != PicturePlace::Kind::kFile || count == 1) {
    return std::nullopt;
  }
  // The current folder once: each absolute() of a relative name would ask for it again.
  std::error_code error;
  const fs::path here = fs::current_path(error);
  const auto plain = [&here](const std::string& path) {
    return PathText((here / FsPath(path)).lexically_normal());
  };
  const std::int64_t last = count == 0 ? kNamesComparedAhead : std::min(count, kNamesComparedAhead);
  for (std::int64_t number = 1; number <= last; ++number) {
    if (plain(SeriesName(context.pictures.name, number)) ==
        plain(SeriesName(*command.raw, number))) {
      return Text(Msg::kSameNamesTwice,
                  {context.pictures.name, *command.raw, std::to_string(number)});
    }
  }
  return std::nullopt;
}

// Every place that capture `number` writes to, tried as FolderProblem tries
// it, and its two names told apart: the first problem, or nothing.
std::optional<std::string> PlacesProblem(const CaptureContext& context, std::int64_t number) {
  if (const std::optional<std::string> raw = RawNameFor(context.command, number)) {
    if (std::optional<std::string> problem = FolderProblem("--raw", *raw)) return problem;
  }
  switch (context.pictures.kind) {
    case PicturePlace::Kind::kStdout:
      break;
    case PicturePlace::Kind::kFile:
      if (std::optional<std::string> problem =
              FolderProblem("-o", SeriesName(context.pictures.name, number))) {
        return problem;
      }
      break;
    case PicturePlace::Kind::kFolder:
    case PicturePlace::Kind::kCurrentFolder:
      if (std::optional<std::string> problem = FreeNameFolderProblem(context.pictures)) {
        return problem;
      }
      break;
  }
  return SameFileProblem(context, number);
}

// A settings file that can't be read has been named already: its ComPort is
// not missing, only unread.
int NoPortError(const std::string& iniPath, bool unreadable, StderrReporter& reporter) {
  std::string said;
  if (unreadable) {
    said = Text(Msg::kNoPortGiven);
  } else if (LinesEndInCrAlone(iniPath)) {
    said = Text(Msg::kNoPortOneLine, {iniPath});
  } else {
    said = Text(Msg::kNoPort, {iniPath});
  }
  reporter.ShowError(Prefixed(said));
  const std::vector<std::string> ports = ListPorts("");
  if (ports.empty()) {
    reporter.Message(Text(Msg::kNoPortOpensNow));
  } else {
    reporter.Message(Text(Msg::kPortsThatOpen));
    for (const std::string& port : ports) reporter.Message("  " + port);
  }
  return kExitUsage;
}

// A phone directory longer than a command holds would be cut short, and
// the capture go on in another directory.
std::optional<std::string> DirTooLong(std::string_view from, const std::string& dir) {
  const std::size_t bytes = ProgramTextToCodePage(dir).size();
  if (bytes <= kMaxReplyName) return std::nullopt;
  return Text(Msg::kDirTooLong, {from, std::to_string(bytes), std::to_string(kMaxReplyName)});
}

// The file of a capture that is not one whole frame, in convert's words.
void WarnOfSize(std::size_t received, StderrReporter& reporter) {
  if (received == RawFrameSize) return;
  reporter.Message(Prefixed(std::string(Text(Msg::kWarning)) + std::string(kScreenFileName) + ": " +
                            RawSizeNote({received, false}, CurrentLanguage())));
}

// One capture of the command, picture `number`: true when its picture was
// written and its path told. A capture that a signal stopped ends the
// program by the signal.
bool CaptureOnce(const CaptureContext& context, std::int64_t number) {
  StderrReporter& reporter = context.reporter;
  FrameKeeper keeper(context.command, context.pictures, number, reporter, context.words);
  CaptureRequest request;
  request.port = context.settings.port;
  request.baudText = context.settings.baudText;
  request.pimsMode = context.settings.pims;
  // Read at capture time, as the window does, so that the file's current value counts.
  std::string dirUsed;
  request.imagePath = [&context, &dirUsed] {
    dirUsed = WithOptions(context.command, Settings::Load(context.iniPath)).imagePath;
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
  bool done = result.Done();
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
    WarnOfSize(session.Received().size(), reporter);
    done = keeper.TellWhereItIs();
  } else if (const std::optional<std::string> why = WhyItFailed(context, result.outcome, dirUsed)) {
    reporter.ShowError(*why);
  }
  if (const int signal = SignalStopsCapture::Caught()) EndBySignal(signal);
  return done;
}

// The captures of a series and their time, for the line that sums it up.
class SeriesTally {
 public:
  explicit SeriesTally(std::int64_t asked) : asked_(asked) {}

  void Add(bool done, std::chrono::steady_clock::duration took) {
    ++(done ? done_ : failed_);
    took_ += took;
  }
  std::int64_t Failed() const { return failed_; }

  // The sum as it stands; with `underWay`, as it would stand were the
  // capture under way to be stopped now. A rate only once a capture has
  // run to its end.
  std::string Line(bool underWay) const {
    std::string line = asked_ == 0 ? std::string(Text(Msg::kSeriesEndless))
                                   : Text(Msg::kSeriesOf, static_cast<std::uint64_t>(asked_),
                                          {std::to_string(asked_)});
    line += Text(Msg::kSeriesCounts, {std::to_string(done_), std::to_string(failed_)});
    if (underWay) line += Text(Msg::kSeriesStopped, {"1"});
    const std::int64_t measured = done_ + failed_;
    if (measured > 0) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f",
                    std::chrono::duration<double>(took_).count() / static_cast<double>(measured));
      line += Text(Msg::kSeriesRate, {seconds});
    }
    return Prefixed(line);
  }

 private:
  std::int64_t asked_;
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
  // The command line's own mistakes come first.
  std::variant<PicturePlace, std::string> pictures = ResolvePictures(command);
  if (const std::string* usage = std::get_if<std::string>(&pictures)) {
    reporter.ShowError(Prefixed(*usage));
    return kExitUsage;
  }
  // A name on the phone is the code page's text: a letter outside it would
  // reach the phone as "?", and so name another folder.
  if (command.dir && !CodePageHolds(*command.dir)) {
    reporter.ShowError(Prefixed(Text(Msg::kDirOutsideCodePage, {*command.dir})));
    return kExitUsage;
  }
  // Read all the same: its keys are the defaults then.
  const std::optional<Error> unreadable = Settings::FileProblem(iniPath);
  if (unreadable) {
    reporter.ShowError(Prefixed(Text(Msg::kCannotReadSettings, {iniPath, unreadable->reason})));
  }
  const std::optional<std::string> storedDir = StoredValue(iniPath, SettingsKey::kImagePath);
  if (const std::optional<std::string> problem =
          command.dir ? DirTooLong("--dir", *command.dir)
          : storedDir
              ? DirTooLong(Text(Msg::kFromSettings, {KeyName(SettingsKey::kImagePath), iniPath}),
                           *storedDir)
              : std::nullopt) {
    reporter.ShowError(Prefixed(*problem));
    return kExitUsage;
  }
  const Settings stored = Settings::Load(iniPath);
  StopWords words(reporter.IsTerminal());
  CaptureContext context{
      command, WithOptions(command, stored), iniPath, {}, false, false, false, reporter, words};
  context.portFromFile = !command.port && StoredValue(iniPath, SettingsKey::kComPort);
  context.baudFromFile = !command.baudText && StoredValue(iniPath, SettingsKey::kBaudRate);
  context.dirFromFile = !command.dir && storedDir;
  if (context.settings.port.empty()) return NoPortError(iniPath, unreadable.has_value(), reporter);

  context.pictures = std::get<PicturePlace>(pictures);
  if (context.pictures.kind == PicturePlace::Kind::kStdout) {
    if (const std::optional<Error> error = PrepareStdoutForPicture()) {
      reporter.ShowError(Prefixed(error->text));
      return error->kind == ErrorKind::kUnsupported ? kExitUsage : kExitFailed;
    }
  }

  // Before anything goes to a port: a picture that can't be kept is not read.
  std::optional<std::string> problem = PatternsMeetProblem(context);
  if (!problem) problem = PlacesProblem(context, 1);
  if (problem) {
    reporter.ShowError(Prefixed(*problem));
    return kExitUsage;
  }

  if (context.settings.port == kAutoPort) {
    const std::optional<std::string> found =
        ChooseAutoPort(stored.port, context.settings.baudText, reporter);
    if (!found) return kExitFailed;
    context.settings.port = *found;
    context.portFromFile = false;
  }

  const std::int64_t count = command.count.value_or(1);
  if (count == 1) return CaptureOnce(context, 1) ? kExitOk : kExitFailed;

  // A series: each capture starts `interval` after the one before started,
  // or at once when that one took longer.
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(command.intervalMs.value_or(0));
  const bool quiet = reporter.GetVerbosity() == Verbosity::kQuiet;
  const std::string interrupted = Prefixed(Text(Msg::kSeriesInterrupted)) + "\n";
  const auto sumIfStopped = [&](const SeriesTally& tally, bool underWay) {
    words.Series(quiet ? std::string() : interrupted + tally.Line(underWay) + "\n");
  };
  SeriesTally tally(count);
  Clock::time_point nextStart = Clock::now();
  for (std::int64_t number = 1; count == 0 || number <= count; ++number) {
    sumIfStopped(tally, false);
    if (number > 1) std::this_thread::sleep_until(nextStart);
    const Clock::time_point start = Clock::now();
    nextStart = start + interval;
    sumIfStopped(tally, true);
    const std::string n = std::to_string(number);
    reporter.Aside(Prefixed(count > 0 ? Text(Msg::kCaptureOfSeries, {n, std::to_string(count)})
                                      : Text(Msg::kCaptureOfEndless, {n})));
    bool done = false;
    if (std::optional<std::string> unusable =
            number > 1 ? PlacesProblem(context, number) : std::nullopt) {
      reporter.ShowError(Prefixed(*unusable));
    } else {
      done = CaptureOnce(context, number);
    }
    tally.Add(done, Clock::now() - start);
  }
  reporter.Message(tally.Line(false));
  return tally.Failed() == 0 ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
