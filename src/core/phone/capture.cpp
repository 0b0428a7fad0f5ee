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

CaptureResult CaptureScreen(PhoneDialogue& phone, FrameBuffer& frame,
                            const CaptureRequest& request) {
  Reporter& reporter = phone.reporter();
  reporter.SetBusy(true);
  ReleaseAtEnd release(phone);

  // The directory is checked before anything goes to the phone: once the
  // phone has saved its screen, a directory that can't be used would leave
  // the copy behind, and a name that would change the command line must
  // never reach it.
  const std::string dir = ImagePath(request);
  if (dir.empty()) {
    reporter.ShowError(texts::kNoImagePath, kAppCaption);
    return CaptureResult::kFailed;
  }
  if (!IsSafeAtName(AnsiToUtf8(dir))) {
    reporter.ShowError(UnsafeNameMessage(dir), kAppCaption);
    return CaptureResult::kFailed;
  }

  if (!phone.PreparePhone(request.port, request.baudText)) {
    release.Dismiss();
    return CaptureResult::kFailed;
  }

  if (!phone.PhoneChDir(dir)) return CaptureResult::kFailed;
  std::vector<std::uint8_t> received;
  std::int32_t size = 0;
  const std::string fileName(kScreenFileName);
  if (!phone.PhoneReadFile(fileName, received, size)) return CaptureResult::kFailed;

  const std::span<const std::uint8_t> file(
      received.data(), size > 0 ? std::min(received.size(), std::size_t(size)) : 0);
  frame.Load(file);
  if (request.keepFrame && !request.keepFrame(frame, file)) return CaptureResult::kFailed;
  phone.PhoneDelete(fileName);
  if (request.showFrame) request.showFrame(frame, file);
  reporter.SetStatus(texts::kDone);
  return CaptureResult::kFrameShown;
}

}  // namespace zorvik
