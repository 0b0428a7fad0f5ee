// A phone dialogue on a scripted port, for one row of a table.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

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

// The engine showed exactly one box, captioned as all of its boxes are, whose
// text is `text` (or starts with it, for a text that ends in the system's).
inline ::testing::AssertionResult OneZorvikBox(const RecordingReporter& reporter,
                                               std::string_view text, bool prefix = false) {
  if (reporter.boxes.size() != 1) {
    return ::testing::AssertionFailure() << reporter.boxes.size() << " boxes, not one";
  }
  const RecordingReporter::Box& box = reporter.boxes[0];
  if (box.caption != "Zorvik") return ::testing::AssertionFailure() << "captioned " << box.caption;
  if (prefix ? !box.text.starts_with(text) : box.text != text) {
    return ::testing::AssertionFailure() << "the box says: " << box.text;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zorvik::testing
