#include "capture_command.h"

#include "exit_status.h"
#include "frame/picture_names.h"
#include "link/port_backend.h"
#include "link/port_list.h"
#include "link/serial_link.h"
#include "phone/capture.h"
#include "phone/phone_dialogue.h"
#include "phone/phone_texts.h"
#include "phone_search.h"
#include "picture_output.h"
#include "sys/atomic_file.h"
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

// Where the picture goes and in which format; the default name is taken
// when the picture is written.
PictureTarget TargetFor(const std::optional<std::string>& output) {
  if (!output) return {PictureTarget::Kind::kFreeName, {}, ImageFormat::kPng};
  if (*output == kStdoutName) return {PictureTarget::Kind::kStdout, {}, ImageFormat::kPng};
  // The parser has refused names of no known format.
  return {PictureTarget::Kind::kReplace, *output,
          FormatForPath(*output).value_or(ImageFormat::kPng)};
}

// The files of one capture, written before the phone's copy is deleted, so
// that a picture that can't be written leaves the copy on the phone.
class FrameKeeper {
 public:
  FrameKeeper(const CaptureCommand& command, StderrReporter& reporter)
      : raw_(command.raw), target_(TargetFor(command.output)), reporter_(reporter) {}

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

  if (settings.port == cli_texts::kPortAuto) {
    const std::optional<std::string> found =
        ChooseAutoPort(stored.port, settings.baudText, reporter);
    if (!found) return kExitFailed;
    settings.port = *found;
  }

  FrameKeeper keeper(command, reporter);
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
    return kExitOk;
  }

  // The engine says nothing when the port can't be opened, and nothing on a
  // few quiet failures; a command line has to end with a reason.
  if (!phone.OpenError().empty()) {
    reporter.ShowError(Prefixed("cannot open " + settings.port + ": " +
                                OpenReason(settings.port, phone.OpenError())),
                       kAppCaption);
  } else if (!reporter.ErrorShown() && reporter.Status() != texts::kNoAnswer) {
    reporter.Message(Prefixed("capture failed"));
  }
  return kExitFailed;
}

}  // namespace zorvik::cli
