// Line speeds that have no Bxxx constant (250000, 1250000, ...), set through
// the kernel's termios2 interface, and the check that a speed has taken. Kept apart from
// port_backend_posix.cpp because <asm/termbits.h> and <termios.h> can't share a translation unit.
#pragma once

#include <cstdint>
#include <optional>

namespace zorvik::posix {

// Sets input and output speed of the open terminal `fd` to `baud` bits per
// second; the other settings stay. False when the driver refuses.
bool SetArbitrarySpeed(int fd, std::uint32_t baud);

// The output speed in bits per second as the driver now reports it.
std::optional<std::uint32_t> ReadArbitrarySpeed(int fd);

// Whether a speed the driver reports is the one asked for. A driver that
// sets a speed by a divisor of its clock reports the speed it reached;
// within 2 % a UART at the other end still reads every byte, as the kernel
// itself counts such a speed as the standard one.
bool SpeedTaken(std::uint32_t reported, std::uint32_t asked);

}  // namespace zorvik::posix
