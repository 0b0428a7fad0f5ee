// A phone dialogue on a scripted port, for one row of a table.
#pragma once

#include <gtest/gtest.h>

#include "link/port.h"
#include "link/serial_link.h"
#include "phone/phone_dialogue.h"
#include "recording_observer.h"
#include "scripted_backend.h"

namespace zorvik::testing {

struct PhoneRig {
  ScriptedBackend port;
  Port open = OpenScriptedPort(port);
  SerialLink link{open};
  RecordingObserver observer;
  PhoneDialogue phone{link, observer};
};

}  // namespace zorvik::testing
