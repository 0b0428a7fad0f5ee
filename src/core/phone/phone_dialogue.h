// The AT dialogue with the phone over one open link: set-up, directory
// change, file read and deletion. Each operation says what happened in its
// Outcome and shows nothing; the port stays with whoever owns it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/serial_link.h"
#include "phone/capture_observer.h"
#include "phone/outcome.h"
#include "phone/reply_parser.h"

namespace zorvik {

class PhoneDialogue {
 public:
  // Both outlive the dialogue.
  PhoneDialogue(SerialLink& link, CaptureObserver& observer) : link_(link), observer_(observer) {}
  PhoneDialogue(const PhoneDialogue&) = delete;
  PhoneDialogue& operator=(const PhoneDialogue&) = delete;

  // Resets the phone and has it save its screen; in PIMS&FM mode also
  // switches that mode on. Neither the reset's answer nor the set-up's
  // results are examined: only a command that is never echoed ends it.
  Outcome PreparePhone(bool pimsMode);

  // Names are 8-bit text in the system's code page; they go to the phone in
  // UTF-8, or as `utf8Name` when that is given.
  Outcome PhoneChDir(const std::string& dir);
  Outcome PhoneDelete(const std::string& name, const std::string& utf8Name = {});
  // On success `data` holds the whole file, exactly the size announced; on
  // a failure what had come of it.
  Outcome PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data,
                        const std::string& utf8Name = {});

 private:
  // `outcome`, with whether the port brought anything at all.
  Outcome Stamped(Outcome outcome) const;
  // The outcome of `step`'s reply; the observer hears of an "OK".
  Outcome Answered(Step step, const Reply& reply);

  SerialLink& link_;
  CaptureObserver& observer_;
};

}  // namespace zorvik
