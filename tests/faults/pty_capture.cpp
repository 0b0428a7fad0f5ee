/*
 * Runs one capture session to its end and gathers the evidence in a PtyCapture: clock and CPU
 * readings from both sides of Run, counts of the port's descriptors during and after it, and the
 * lines the phone received. CaptureFrom fills the struct and the member functions only read it, so
 * they are of use once it has returned.
 */
#include "pty_capture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "phone/outcome_text.h"
#include "phone/wire.h"

namespace zorvik::testing {
namespace {

using Clock = std::chrono::steady_clock;

// RUSAGE_SELF covers every thread of the process, so work done in `beside` counts too. Each part
// is cut to whole milliseconds: 1 s and 234567 us give 1234.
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
  // The links in /proc name the resolved file, so a `device` that is itself a link has to be
  // resolved before comparing.
  std::error_code error;
  const fs::path target = fs::weakly_canonical(device, error);
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    // A descriptor closed between the listing and this read is skipped, without touching `error`.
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

std::string PtyCapture::Said() const { return FailureText(result.outcome); }

std::size_t PtyCapture::Prompts() const {
  return static_cast<std::size_t>(std::count(phoneHeard.begin(), phoneHeard.end(), kChunkPrompt));
}

// Can exceed 100 when several threads are busy: 300 ms of CPU in 200 ms give 150.
double PtyCapture::CpuPercent() const {
  return elapsed.count() == 0
             ? 0.0
             : 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(elapsed.count());
}

std::string PtyCapture::Context() const {
  std::string text =
      "after " + std::to_string(elapsed.count()) + " ms, CPU " + std::to_string(cpu.count()) +
      " ms, cause " + std::to_string(static_cast<int>(result.outcome.cause)) + " at step " +
      std::to_string(static_cast<int>(result.outcome.step)) + " [" + Said() + "]\nstatuses:";
  for (const std::string& status : observer.statuses) text += " [" + status + "]";
  text += "\nphone heard:";
  // Prompts in a row are folded into one count: three and then ATZ print as " ##>x3 [ATZ]".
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
  // A run that ends the list has no later line to print it.
  if (prompts > 0) text += " ##>x" + std::to_string(prompts);
  return text + "\n";
}

PtyCapture CaptureFrom(const VphoneProcess& phone, const PtyCaptureOptions& options) {
  PtyCapture capture;
  std::fill(capture.frame.Bytes().begin(), capture.frame.Bytes().end(), kFrameBefore);

  CaptureRequest request;
  request.port = phone.Path();
  request.baudText = "115200";
  request.pimsMode = options.pimsMode;
  request.imagePath = [&] { return options.dir; };
  // Proves that the count below sees the port when it is open.
  request.keepFrame = [&](const FrameBuffer&, std::span<const std::uint8_t>) {
    capture.descriptorsWhileOpen = OpenDescriptorsOf(phone.Path());
    capture.frameKept = true;
    return true;
  };
  CaptureSession session(std::move(request));

  const auto cpuBefore = CpuTime();
  const auto start = Clock::now();
  std::thread beside;
  if (options.beside) beside = std::thread([&] { options.beside(session); });
  capture.result = session.Run(capture.observer);
  capture.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  capture.cpu = CpuTime() - cpuBefore;
  // Counted while `session` still exists, so Run itself must have closed the port, not the
  // destructor.
  capture.portClosed = OpenDescriptorsOf(phone.Path()) == 0;
  // The thread uses `session` by reference and must end before it goes; joining after the readings
  // keeps this wait out of them.
  if (beside.joinable()) beside.join();

  if (capture.result.Done()) capture.frame = session.Frame();
  capture.phoneHeard = phone.ReceivedLinesOnceQuiet();
  return capture;
}

FrameBuffer FrameOf(const std::vector<std::uint8_t>& file) {
  FrameBuffer frame;
  frame.Load(file);
  return frame;
}

}  // namespace zorvik::testing
