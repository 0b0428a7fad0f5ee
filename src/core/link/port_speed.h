// Line speeds that have no Bxxx constant (250000, 1250000, ...), set through
// the kernel's termios2 interface. Kept apart from port_backend_posix.cpp
// because <asm/termbits.h> and <termios.h> can't share a translation unit.
#pragma once

#include <cstdint>
#include <optional>

namespace zorvik::posix {

// Sets input and output speed of the open terminal `fd` to `baud` bits per
// second; the other settings stay. False when the driver refuses.
bool SetArbitrarySpeed(int fd, std::uint32_t baud);

// The output speed in bits per second as the driver now reports it.
std::optional<std::uint32_t> ReadArbitrarySpeed(int fd);

}  // namespace zorvik::posix
