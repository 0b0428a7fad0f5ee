#include <unistd.h>

#include <csignal>

#include "interrupt_note.h"
#include "interrupt_note_text.h"
#include "signal_chain_posix.h"

namespace zorvik::cli {
namespace {

NoteText gNote;
struct sigaction gBefore {};

void WriteNote() {
  const std::string_view text = gNote.Get();
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

// Only write(2) and what the handler before does: the program may be
// anywhere when the signal comes.
void OnInterrupt(int signal) {
  WriteNote();
  PassSignalOn(signal, gBefore);
}

}  // namespace

InterruptNote::InterruptNote() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &gBefore);
  // A series started to ignore Ctrl-C (in the background of a shell) goes on ignoring it.
  if (gBefore.sa_handler == SIG_IGN) ::sigaction(SIGINT, &gBefore, nullptr);
}

InterruptNote::~InterruptNote() {
  ::sigaction(SIGINT, &gBefore, nullptr);
  gNote.Clear();
}

void InterruptNote::Set(std::string_view text) { gNote.Set(text); }

void InterruptNote::WriteNow() { WriteNote(); }

}  // namespace zorvik::cli
