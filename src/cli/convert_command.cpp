#include "convert_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "console.h"
#include "exit_status.h"
#include "frame/raw_file.h"
#include "messages.h"
#include "picture_output.h"
#include "sys/file_path.h"
#include "wildcard.h"

namespace zorvik::cli {
namespace {

namespace fs = std::filesystem;

// The picture of standard input in a folder given with -o.
constexpr std::string_view kStdinPictureName = "stdin";

// One raw file and where its picture goes (empty path: standard output).
struct Job {
  std::string input;
  std::string output;
  ImageFormat format = ImageFormat::kPng;
};

struct Plan {
  std::vector<Job> jobs;
  std::string usageError;
};

// The picture named after its raw file, in `folder` or beside the raw file.
std::string PictureNameFor(const std::string& input, const std::optional<std::string>& folder,
                           ImageFormat format) {
  const fs::path in = FsPath(input == kStdinName ? std::string(kStdinPictureName) : input);
  fs::path name = in.filename();
  name.replace_extension(ExtensionOf(format));
  const fs::path dir = folder ? FsPath(*folder) : in.parent_path();
  return PathText(dir / name);
}

std::string Canonical(const std::string& path, std::error_code& ec) {
  return PathText(fs::weakly_canonical(FsPath(path), ec));
}

Plan MakePlan(const ConvertCommand& command) {
  Plan plan;
  const ImageFormat defaultFormat = command.format.value_or(ImageFormat::kPng);

  // The picture of standard input goes to standard output unless named.
  const bool fromStdin = command.inputs.front() == kStdinName;
  if ((command.output && *command.output == kStdoutName) || (fromStdin && !command.output)) {
    plan.jobs.push_back({command.inputs.front(), "", defaultFormat});
    return plan;
  }
  if (command.inputs.size() == 1 && command.output && !NamesFolder(*command.output)) {
    const std::optional<ImageFormat> format = FormatForPath(*command.output);
    if (!format) {
      plan.usageError = Text(Msg::kUnknownFormat, {*command.output});
    } else if (command.format && *command.format != *format) {
      plan.usageError = Text(Msg::kFormatDisagrees, {*command.output});
    } else {
      plan.jobs.push_back({command.inputs.front(), *command.output, *format});
    }
    return plan;
  }
  if (command.output && !NamesFolder(*command.output)) {
    plan.usageError = Text(Msg::kOutputNotFolder, {*command.output});
    return plan;
  }
  for (const std::string& input : command.inputs) {
    plan.jobs.push_back(
        {input, PictureNameFor(input, command.output, defaultFormat), defaultFormat});
  }
  return plan;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return Canonical(a, ec) == Canonical(b, ec) && !ec;
}

class Converter {
 public:
  Converter(int scale, StderrReporter& reporter) : scale_(scale), reporter_(reporter) {}

  // False after a message saying why.
  bool Run(const Job& job) {
    const bool fromStdin = job.input == kStdinName;
    const std::string shown = fromStdin ? std::string(Text(Msg::kStandardInput)) : job.input;
    if (!job.output.empty()) {
      // A raw file that is itself named .png must not be replaced by its picture,
      // nor one picture by the next when two raw files share a name.
      if (!fromStdin && SameFile(job.input, job.output)) {
        return Fail(shown + ": " + std::string(Text(Msg::kWouldReplaceItself)));
      }
      if (!outputs_.insert(Canonical(job.output, ec_)).second) {
        return Fail(shown + ": " + Text(Msg::kPictureOfAnother, {job.output}));
      }
    }

    // A fresh frame for each file: what a short file leaves is black, not the
    // previous picture.
    FrameBuffer frame;
    RawFileSize size;
    std::string reason;
    const RawLoadResult loaded =
        fromStdin ? LoadStdin(frame, size) : LoadRawFile(job.input, frame, size, reason);
    if (loaded != RawLoadResult::kOk) {
      return Fail(shown + ": " +
                  (reason.empty() ? std::string(RawLoadMessage(loaded, CurrentLanguage()))
                                  : Text(Msg::kCannotOpenRaw, {reason})));
    }
    // A picture file is no screen: its bytes would come out as noise.
    if (const std::optional<std::string_view> kind =
            PictureKindOf(frame.Bytes().first(std::min<std::size_t>(size.bytes, RawFrameSize)))) {
      return Fail(shown + ": " + Text(Msg::kIsAPicture, {*kind}));
    }
    if (size.bytes != RawFrameSize || size.atLeast) {
      reporter_.Message(Prefixed(std::string(Text(Msg::kWarning)) + shown + ": " +
                                 RawSizeNote(size, CurrentLanguage())));
    }

    const PictureTarget target{
        job.output.empty() ? PictureTarget::Kind::kStdout : PictureTarget::Kind::kReplace,
        job.output, job.format, scale_};
    const Result<std::string> written = WritePicture(frame, target, shown);
    if (!written) return Fail(written.error().text);
    if (written->empty()) return true;
    if (const std::optional<Error> error = PrintPath(*written)) return Fail(error->text);
    return true;
  }

 private:
  static RawLoadResult LoadStdin(FrameBuffer& frame, RawFileSize& size) {
    if (!SetStdinBinary()) return RawLoadResult::kCannotOpen;
    return LoadRawStream(stdin, frame, size);
  }

  bool Fail(const std::string& text) {
    reporter_.ShowError(Prefixed(text));
    return false;
  }

  int scale_;
  StderrReporter& reporter_;
  std::set<std::string> outputs_;
  std::error_code ec_;
};

}  // namespace

int RunConvert(const ConvertCommand& given, StderrReporter& reporter) {
  ConvertCommand command = given;
  command.inputs = ExpandWildcards(given.inputs);
  const Plan plan = MakePlan(command);
  if (!plan.usageError.empty()) {
    reporter.ShowError(Prefixed(plan.usageError));
    return kExitUsage;
  }
  // A picture for standard output, asked for with -o - or given by a raw
  // file from standard input, needs it as capture -o - does.
  const bool toStdout = std::any_of(plan.jobs.begin(), plan.jobs.end(),
                                    [](const Job& job) { return job.output.empty(); });
  if (toStdout) {
    if (const std::optional<Error> error = PrepareStdoutForPicture()) {
      reporter.ShowError(Prefixed(error->text));
      return error->kind == ErrorKind::kUnsupported ? kExitUsage : kExitFailed;
    }
  }

  Converter converter(command.scale.value_or(kMinScale), reporter);
  bool allDone = true;
  for (const Job& job : plan.jobs) allDone = converter.Run(job) && allDone;
  return allDone ? kExitOk : kExitFailed;
}

}  // namespace zorvik::cli
