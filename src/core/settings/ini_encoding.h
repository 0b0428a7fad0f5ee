// How a settings file's bytes are its text: as they are, behind a UTF-8
// byte-order mark, or as UTF-16LE behind its mark, which the system's own
// profile calls read as Unicode. Pure; no I/O.
#pragma once

#include <string>
#include <string_view>

namespace zorvik {

enum class IniEncoding {
  kBytes,    // 8-bit text, no mark
  kUtf8Bom,  // EF BB BF, then the text
  kUtf16Le,  // FF FE, then UTF-16LE; the text is kept as UTF-8
};

struct IniText {
  std::string text;
  IniEncoding encoding = IniEncoding::kBytes;
};

// Takes the file's bytes over. The mark goes; UTF-16 becomes UTF-8 (a lone
// surrogate becomes "?", an odd last byte is dropped).
IniText DecodeIni(std::string bytes);

// The bytes to write for `text` in `encoding`, the mark in front.
std::string EncodeIni(std::string_view text, IniEncoding encoding);

}  // namespace zorvik
