#include "capture_command.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "exit_status.h"
#include "frame/file_output.h"
#include "link/port_backend.h"
#include "link/port_list.h"
#include "link/serial_link.h"
#include "output_naming.h"
#include "phone/capture.h"
#include "phone/phone_dialogue.h"
#include "phone/phone_texts.h"
#include "phone_search.h"
#include "picture_stdout.h"
#include "settings/profile.h"
#include "settings/settings_path.h"
#include "workflow_texts.h"

namespace zorvik::cli {
namespace {

namespace keys = settings_keys;

constexpr std::string_view kPictureSaved = "Снимок сохранён: ";
constexpr std::string_view kRawSaved = "Файл телефона сохранён: ";

std::string Prefixed(std::string_view text) {
  std::string line = kProgramPrefix;
  line += text;
  return line;
}

// Where the picture goes and in which format.
struct Destination {
  enum class Kind { kStdout, kNamed, kDefault } kind = Kind::kDefault;
  std::string path;
  ImageFormat format = ImageFormat::kPng;
};

Destination DestinationFor(const std::optional<std::string>& output) {
  if (!output) return {Destination::Kind::kDefault, {}, ImageFormat::kPng};
  if (*output == kStdoutName) return {Destination::Kind::kStdout, {}, ImageFormat::kPng};
  // The parser has refused names of no known format.
  return {Destination::Kind::kNamed, *output, FormatForPath(*output).value_or(ImageFormat::kPng)};
}

std::string DefaultNameNow() {
  const std::time_t now = std::time(nullptr);
  // The one thread of the program is the only user of localtime's buffer.
  const std::tm* local = std::localtime(&now);
  return local ? DefaultImageName(*local) : std::string("screenshot.png");
}

void PrintPathOnStdout(const std::string& path) {
  std::fputs(path.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// The files of one capture, written before the phone's copy is deleted, so
// that a picture that can't be written leaves the copy on the phone.
class FrameKeeper {
 public:
  FrameKeeper(const CaptureCommand& command, StderrReporter& reporter)
      : raw_(command.raw), destination_(DestinationFor(command.output)), reporter_(reporter) {}

  bool Keep(const FrameBuffer& frame, std::span<const std::uint8_t> received) {
    if (raw_) {
      if (const std::string error = WriteFileAtomically(*raw_, received); !error.empty()) {
        return Fail(error);
      }
      rawWritten_ = true;
    }

    Picture picture;
    ConvertFrame(frame, picture);
    std::vector<std::uint8_t> image;
    try {
      image = EncodeImage(picture, destination_.format);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }

    switch (destination_.kind) {
      case Destination::Kind::kStdout:
        if (!WritePictureToStdout(image))
          return Fail("cannot write the picture to standard output");
        return true;
      case Destination::Kind::kNamed:
        if (const std::string error = WriteFileAtomically(destination_.path, image);
            !error.empty()) {
          return Fail(error);
        }
        saved_ = destination_.path;
        return true;
      case Destination::Kind::kDefault: {
        const SavedFile saved = WriteUnderFreeName(DefaultNameNow(), image);
        if (!saved.error.empty()) return Fail(saved.error);
        saved_ = saved.path;
        return true;
      }
    }
    return false;
  }

  // Told once the capture has ended, below its last status. Scripts read the
  // picture's path from standard output; people read both on the terminal.
  void TellWhereItIs() {
    if (rawWritten_) reporter_.Message(std::string(kRawSaved) + *raw_);
    if (saved_.empty()) return;
    reporter_.Message(std::string(kPictureSaved) + saved_);
    PrintPathOnStdout(saved_);
  }

 private:
  bool Fail(std::string_view error) {
    reporter_.ShowError(Prefixed(error), kAppCaption);
    // What was written stays; say so, as it would otherwise go unnoticed.
    if (rawWritten_) reporter_.Message(std::string(kRawSaved) + *raw_);
    return false;
  }

  std::optional<std::string> raw_;
  Destination destination_;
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

CaptureSettings ResolveCaptureSettings(const CaptureCommand& command, const std::string& iniPath) {
  CaptureSettings settings;
  settings.port =
      command.port ? *command.port : GetProfileString(keys::kGeneral, keys::kComPort, "", iniPath);
  settings.baudText = command.baudText
                          ? *command.baudText
                          : std::to_string(GetProfileInt(keys::kGeneral, keys::kBaudRate,
                                                         keys::kDefaultBaud, iniPath));
  settings.pims = command.pims ? *command.pims
                               : GetProfileInt(keys::kGeneral, keys::kPimsMode, 0, iniPath) == 1;
  settings.dir = command.dir;
  return settings;
}

int RunCapture(const CaptureCommand& command, StderrReporter& reporter) {
  const std::string iniPath = SharedSettingsPath();
  CaptureSettings settings = ResolveCaptureSettings(command, iniPath);
  if (settings.port.empty()) return NoPortError(iniPath, reporter);

  if (command.output && *command.output == kStdoutName) {
    bool usage = false;
    if (const std::string error = PrepareStdoutForPicture(usage); !error.empty()) {
      reporter.ShowError(Prefixed(error), kAppCaption);
      return usage ? kExitUsage : kExitFailed;
    }
  }

  if (settings.port == cli_texts::kPortAuto) {
    const std::optional<std::string> found =
        ChooseAutoPort(GetProfileString(keys::kGeneral, keys::kComPort, "", iniPath),
                       ProbeBaud(settings.baudText), reporter);
    if (!found) return kExitFailed;
    settings.port = *found;
  }

  FrameKeeper keeper(command, reporter);
  CaptureRequest request;
  request.port = settings.port;
  request.baudText = settings.baudText;
  // Read at capture time, as the window does, so that the file's current value counts.
  request.imagePath = [&settings, &iniPath] {
    return settings.dir ? *settings.dir
                        : GetProfileString(keys::kPhone, keys::kImagePath,
                                           std::string(kDefaultImagePath), iniPath);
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
