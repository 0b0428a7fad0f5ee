// Reading one whole file from the phone with AT+FSFR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/serial_link.h"
#include "phone/capture_observer.h"
#include "phone/outcome.h"

namespace zorvik {

// A transfer may take this long and bring this much, counted from its first
// file header: far more than any phone needs at the slowest line speed, so
// that only a phone that keeps a transfer going without end runs into them.
// Time: four times the line time, at 10 bits a byte, of the announced bytes
// and an eighth more for the chunks' framing, and a minute on top.
inline constexpr std::uint64_t kTransferLineTimes = 4;
inline constexpr std::uint64_t kTransferExtraMs = 60'000;
// Bytes: 64 a byte announced (a chunk of one byte comes with some 40 bytes
// of framing), and 256 KiB on top for the lines a phone sends unasked.
inline constexpr std::uint64_t kTransferBytesPerByte = 64;
inline constexpr std::uint64_t kTransferExtraBytes = 256 * 1024;

// What PhoneDialogue::PhoneReadFile does once its names are checked:
// `wireName` goes into the command, `utf8Name` is the caller's UTF-8 name
// (may be empty) that the file header may carry instead of `name`.
Outcome TransferFile(SerialLink& link, CaptureObserver& observer, const std::string& name,
                     const std::string& wireName, const std::string& utf8Name,
                     std::vector<std::uint8_t>& data);

}  // namespace zorvik
