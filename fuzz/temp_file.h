// One scratch file per fuzzer process, rewritten for every input and removed
// when the process ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorvik::fuzz {

// The path of this process's scratch file (in $TMPDIR, else /tmp); `suffix`
// is used on the first call only.
const std::string& ScratchPath(const char* suffix);

// Replaces the scratch file's content; aborts when it can't, as no input
// could be tested then.
void WriteScratch(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zorvik::fuzz
