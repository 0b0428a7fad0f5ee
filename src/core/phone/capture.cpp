#include "phone/capture.h"

#include <vector>

#include "phone/at_name.h"
#include "phone/phone_texts.h"
#include "text/codepage.h"

namespace zorvik {
namespace {

// Hides the bar and gives the port and the window back however the capture
// ends, an exception included.
class ReleaseAtEnd {
 public:
  explicit ReleaseAtEnd(PhoneDialogue& phone) : phone_(phone) {}
  ~ReleaseAtEnd() {
    if (dismissed_) return;
    phone_.reporter().SetProgressVisible(false);
    phone_.ReleasePort();
  }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

  // For a step that has given everything back itself.
  void Dismiss() { dismissed_ = true; }

 private:
  PhoneDialogue& phone_;
  bool dismissed_ = false;
};

std::string ImagePath(const CaptureRequest& request) {
  std::string dir = request.imagePath ? request.imagePath() : std::string(kDefaultImagePath);
  if (dir.size() > kMaxReplyName) dir.resize(kMaxReplyName);
  return dir;
}

}  // namespace

CaptureOutcome CaptureScreen(PhoneDialogue& phone, FrameBuffer& frame,
                             const CaptureRequest& request) {
  Reporter& reporter = phone.reporter();
  const PhoneTexts& texts = phone.texts();
  reporter.SetBusy(true);
  ReleaseAtEnd release(phone);
  const auto failed = [](PhoneOutcome outcome) { return CaptureOutcome{std::move(outcome), {}}; };
  const auto reported = [&failed] { return failed(PhoneOutcome::Of(Ending::kReported, {})); };

  // The directory is checked before anything goes to the phone: once the
  // phone has saved its screen, a directory that can't be used would leave
  // the copy behind, and a name that would change the command line must
  // never reach it.
  const std::string dir = ImagePath(request);
  if (dir.empty()) {
    reporter.ShowError(texts.noImagePath, kAppCaption);
    return reported();
  }
  if (!IsSafeAtName(AnsiToUtf8(dir))) {
    reporter.ShowError(UnsafeNameMessage(dir, texts), kAppCaption);
    return reported();
  }

  if (!phone.PreparePhone(request.port, request.baudText)) {
    release.Dismiss();
    return failed(phone.LastOutcome());
  }

  if (!phone.PhoneChDir(dir)) return failed(phone.LastOutcome());
  std::vector<std::uint8_t> received;
  std::int32_t size = 0;
  const std::string fileName(kScreenFileName);
  if (!phone.PhoneReadFile(fileName, received, size)) return failed(phone.LastOutcome());

  const std::span<const std::uint8_t> file(
      received.data(), size > 0 ? std::min(received.size(), std::size_t(size)) : 0);
  frame.Load(file);
  // The callback has said why.
  if (request.keepFrame && !request.keepFrame(frame, file)) return reported();
  phone.PhoneDelete(fileName);
  CaptureOutcome outcome{{}, phone.LastOutcome()};
  if (request.showFrame) request.showFrame(frame, file);
  reporter.SetStatus(texts.done);
  return outcome;
}

}  // namespace zorvik
