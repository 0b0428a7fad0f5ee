#include <unistd.h>

#include <csignal>

#include "interrupt_note.h"
#include "interrupt_note_text.h"
#include "signal_chain_posix.h"

namespace zorvik::cli {
namespace {

NoteText gNote;
SignalChain gChain;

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
void OnSignal(int signal) {
  WriteNote();
  gChain.PassOn(signal);
}

}  // namespace

InterruptNote::InterruptNote() { gChain.Install(OnSignal); }

InterruptNote::~InterruptNote() {
  gChain.Restore();
  gNote.Clear();
}

void InterruptNote::Set(std::string_view text) { gNote.Set(text); }

void InterruptNote::WriteNow() { WriteNote(); }

}  // namespace zorvik::cli
