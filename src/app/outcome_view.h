// What the window shows for each way a capture, or the deletion of the
// phone's copy, can end: an error box or not, what becomes of the status
// line, what becomes of the progress bar. They are applied in that order,
// while the window is still busy, as the system always has; the texts are
// the system's own (phone/outcome_text.h). No I/O here.
#pragma once

#include "phone/outcome.h"

namespace zorvik::app {

enum class StatusAfter {
  kKept,     // as the step left it
  kEmptied,  // emptied after the box
  kFailure,  // the failure's own text ("Телефон не отвечает")
  kPort,     // WindowText::kCannotOpenPort, with the port and the system's reason
  kStopped,  // WindowText::kStopped
};

enum class BarAfter {
  kUntouched,
  kHidden,  // its position left where it is
  kReset,   // position 0, then hidden
};

struct OutcomeView {
  bool box = false;  // the failure's text in an error box, captioned "Zorvik"
  StatusAfter status = StatusAfter::kKept;
  BarAfter bar = BarAfter::kUntouched;
};

// The row of the window's table for `outcome`.
OutcomeView ViewOf(const Outcome& outcome);

}  // namespace zorvik::app
