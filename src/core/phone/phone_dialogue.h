// The AT dialogue with the phone over one open port: set-up, directory
// change, file read and deletion. Each operation reports its own failure
// through the Reporter, where it happens, and returns false; the caller adds
// no message of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/serial_link.h"
#include "phone/reporter.h"

namespace zorvik {

class PhoneDialogue {
public:
  PhoneDialogue(SerialLink& link, Reporter& reporter) : PortLink(link), reporter_(reporter) {}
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

  // The OS's reason when PreparePhone could not open the port (no message is
  // shown for it; a command line may print it).
  const std::string& OpenError() const { return openError_; }

  Reporter& reporter() { return reporter_; }

private:
  Reporter& reporter_;
  std::string openError_;
};

}  // namespace zorvik
