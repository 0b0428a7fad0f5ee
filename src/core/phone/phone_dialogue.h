// The AT dialogue with the phone over one open port: set-up, directory
// change, file read and deletion. Each operation reports its own failure
// through the Reporter, where it happens, and returns false; the caller adds
// no message of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/serial_link.h"
#include "phone/phone_outcome.h"
#include "phone/phone_texts.h"
#include "phone/reporter.h"

namespace zorvik {

class PhoneDialogue {
 public:
  // Speaks `texts`, the system's own Russian unless a front end gives others.
  PhoneDialogue(SerialLink& link, Reporter& reporter, const PhoneTexts& texts = kRussianPhoneTexts)
      : PortLink(link), reporter_(reporter), texts_(texts) {}
  ~PhoneDialogue();
  PhoneDialogue(const PhoneDialogue&) = delete;
  PhoneDialogue& operator=(const PhoneDialogue&) = delete;

  // Reads lines until one equals "OK" (true) or a read gives none in time.
  bool WaitForOk(std::span<char> buffer, std::uint32_t limitMs);

  // Closes the port if one is open, then hands the window back (idle).
  void ReleasePort();

  // Opens `port` (a listed name) at the speed in `baudText` (115200 when it is
  // not a number), resets the phone and has it save its screen; in PIMS&FM
  // mode also switches that mode on. On false the port is already released.
  bool PreparePhone(const std::string& port, const std::string& baudText);

  // Names are 8-bit text in the system's code page; they go to the phone in UTF-8.
  bool PhoneChDir(const std::string& dir);
  bool PhoneDelete(const std::string& name);
  bool PhoneDelete(const std::string& name, const std::string& utf8Name);

  // On true, `data` holds the whole file and `size` its announced size.
  // `size` is written once a file header has come, and `data` then holds what
  // has been received, whatever the result.
  bool PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data, std::int32_t& size);
  bool PhoneReadFile(const std::string& name, std::vector<std::uint8_t>& data, std::int32_t& size,
                     const std::string& utf8Name);

  SerialLink& PortLink;
  std::int32_t PortHandle = kNoPort;
  bool PimsMode = false;

  // What the last operation came to: kDone after true, the failure's
  // details after false (the port's reason, the command, the phone's code).
  const PhoneOutcome& LastOutcome() const { return outcome_; }
  // For the helpers of the operations (the file transfer).
  void SetOutcome(PhoneOutcome outcome) { outcome_ = std::move(outcome); }

  Reporter& reporter() { return reporter_; }
  const PhoneTexts& texts() const { return texts_; }

 private:
  // Keeps what a failure came to; always false.
  bool Failed(PhoneOutcome outcome);

  Reporter& reporter_;
  const PhoneTexts& texts_;
  PhoneOutcome outcome_;
};

}  // namespace zorvik
