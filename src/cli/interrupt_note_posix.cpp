#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "interrupt_note.h"
#include "interrupt_note_text.h"
#include "signal_chain_posix.h"

namespace zorvik::cli {
namespace {

NoteText gNote;
SignalChain gChain;

// The file of SetKept: the line to say, and what the path named before.
struct KeptFile {
  std::atomic<bool> live{false};
  char path[PATH_MAX] = {};
  std::array<char, 1024> line{};
  std::size_t lineLength = 0;
  bool existed = false;
  dev_t device = 0;
  ino_t inode = 0;
};
KeptFile gKept;
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

void WriteAll(std::string_view text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

// stat(2) is async-signal-safe: a rename put another file under the name.
bool KeptFileInPlace() {
  struct stat now {};
  if (::stat(gKept.path, &now) != 0) return false;
  return !gKept.existed || now.st_dev != gKept.device || now.st_ino != gKept.inode;
}

void WriteNote() {
  if (gKept.live.load() && KeptFileInPlace()) WriteAll({gKept.line.data(), gKept.lineLength});
  WriteAll(gNote.Get());
}

// Only write(2) and what the handler before does: the program may be
// anywhere when the signal comes.
void OnSignal(int signal) {
  WriteNote();
  gChain.PassOn(signal);
}

}  // namespace

InterruptNote::InterruptNote() { gChain.Install(OnSignal); }

InterruptNote::~InterruptNote() {
  gChain.Restore();
  gNote.Clear();
  gKept.live.store(false);
}

void InterruptNote::Set(std::string_view text) { gNote.Set(text); }

void InterruptNote::SetKept(const std::string& path, std::string_view line) {
  gKept.live.store(false);
  if (path.size() >= sizeof gKept.path) return;
  std::memcpy(gKept.path, path.c_str(), path.size() + 1);
  gKept.lineLength = std::min(line.size(), gKept.line.size());
  std::copy_n(line.data(), gKept.lineLength, gKept.line.data());
  struct stat before {};
  gKept.existed = ::stat(gKept.path, &before) == 0;
  gKept.device = before.st_dev;
  gKept.inode = before.st_ino;
  gKept.live.store(true);
}

void InterruptNote::ForgetKept() { gKept.live.store(false); }

void InterruptNote::WriteNow() { WriteNote(); }

}  // namespace zorvik::cli
