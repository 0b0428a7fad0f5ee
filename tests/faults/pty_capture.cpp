#include "pty_capture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "link/serial_link.h"
#include "phone/phone_dialogue.h"
#include "phone/wire.h"

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds CpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) {
    return std::chrono::milliseconds(std::int64_t{t.tv_sec} * 1000 + t.tv_usec / 1000);
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Descriptors of this process that lead to `device`.
int OpenDescriptorsOf(const std::string& device) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path target = fs::weakly_canonical(device, error);
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code linkError;
    const fs::path to = fs::read_symlink(entry.path(), linkError);
    if (!linkError && (to == target || to == device)) ++count;
  }
  return count;
}

}  // namespace

bool PtyCapture::PhoneHeard(std::string_view prefix) const {
  return AnyLineStartsWith(phoneHeard, prefix);
}

std::string PtyCapture::Box() const {
  if (reporter.boxes.empty()) return "";
  if (reporter.boxes.size() > 1) return "(" + std::to_string(reporter.boxes.size()) + " boxes)";
  return reporter.boxes.front().text;
}

double PtyCapture::CpuPercent() const {
  return elapsed.count() == 0
             ? 0.0
             : 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(elapsed.count());
}

std::string PtyCapture::Context() const {
  std::string text = "after " + std::to_string(elapsed.count()) + " ms, CPU " +
                     std::to_string(cpu.count()) + " ms\nstatuses:";
  for (const std::string& status : reporter.statuses) text += " [" + status + "]";
  text += "\nboxes:";
  for (const auto& box : reporter.boxes) text += " [" + box.text + "]";
  text += "\nphone heard:";
  std::size_t prompts = 0;
  for (const std::string& line : phoneHeard) {
    if (line == kChunkPrompt) {
      ++prompts;
      continue;
    }
    if (prompts > 0) text += " ##>x" + std::to_string(prompts);
    prompts = 0;
    text += " [" + line + "]";
  }
  if (prompts > 0) text += " ##>x" + std::to_string(prompts);
  return text + "\n";
}

PtyCapture CaptureFrom(const VphoneProcess& phone, bool pimsMode, const std::string& dir) {
  PtyCapture capture;
  std::fill(capture.frame.Bytes().begin(), capture.frame.Bytes().end(), kFrameBefore);
  SerialLink link;
  PhoneDialogue dialogue(link, capture.reporter);
  dialogue.PimsMode = pimsMode;

  CaptureRequest request;
  request.port = phone.Path();
  request.baudText = "115200";
  request.imagePath = [&] { return dir; };
  // Proves that the count below sees the port when it is open.
  request.keepFrame = [&](const FrameBuffer&, std::span<const std::uint8_t>) {
    capture.descriptorsWhileOpen = OpenDescriptorsOf(phone.Path());
    return true;
  };
  request.showFrame = [&](const FrameBuffer&, std::span<const std::uint8_t>) {
    capture.frameShown = true;
  };

  const auto cpuBefore = CpuTime();
  const auto start = Clock::now();
  capture.result = CaptureScreen(dialogue, capture.frame, request);
  capture.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  capture.cpu = CpuTime() - cpuBefore;

  capture.portClosed = dialogue.PortHandle == kNoPort && OpenDescriptorsOf(phone.Path()) == 0;
  capture.windowBack = !capture.reporter.busy && capture.reporter.idleCalls >= 1;
  capture.phoneHeard = phone.ReceivedLinesOnceQuiet();
  return capture;
}

FrameBuffer FrameOf(const std::vector<std::uint8_t>& file) {
  FrameBuffer frame;
  frame.Load(file);
  return frame;
}

}  // namespace zorvik::testing
