// A phone dialogue on a scripted port, for one row of a table.
#pragma once

#include "phone/phone_dialogue.h"
#include "recording_reporter.h"
#include "scripted_backend.h"

namespace zorvik::testing {

struct PhoneRig {
  // The port is open unless the row starts from nothing.
  explicit PhoneRig(bool open = true) {
    if (open) phone.PortHandle = port.OpenPort("/dev/ttyFAKE", 115200, 0);
  }
  ScriptedBackend port;
  SerialLink link{port};
  RecordingReporter reporter;
  PhoneDialogue phone{link, reporter};
};

}  // namespace zorvik::testing
