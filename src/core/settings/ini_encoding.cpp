/*
 * Converts the bytes of an INI file to the text that is edited, and back. DecodeIni picks the
 * encoding by the mark at the start, strips the mark and returns the encoding with the text;
 * EncodeIni needs that same value to put the mark and form back. Only UTF-16 is really converted,
 * and bytes without a mark pass through unchanged.
 */
#include "settings/ini_encoding.h"

#include <cstdint>

namespace zorvik {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // The lead byte takes the high bits and each following byte six more: 0x416 becomes 0xD0 0x96.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendUtf16Le(std::string& out, std::uint32_t code) {
  // Low byte first, whatever the byte order of the machine.
  const auto unit = [&out](std::uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  if (code < 0x10000) {
    unit(code);
  } else {
    // What is left fits 20 bits, ten for each half: 0x1F600 leaves 0xF600, written as 0xD83D and
    // 0xDE00.
    code -= 0x10000;
    unit(0xD800 | (code >> 10));
    unit(0xDC00 | (code & 0x3FF));
  }
}

bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() / 2);
  // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the upper
  // bits. Reads two bytes, so the caller must check that i + 1 is in range.
  const auto unitAt = [&bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  // An odd last byte makes no unit and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const std::uint32_t unit = unitAt(i);
    if (IsHigh(unit) && i + 3 < bytes.size() && IsLow(unitAt(i + 2))) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
      // Passes over the low half, in addition to the loop's own step.
      i += 2;
    } else if (IsHigh(unit) || IsLow(unit)) {
      // A half without its partner stands for no character.
      out += '?';
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// What is no well-formed UTF-8 becomes "?", a byte at a time.
std::string Utf8ToUtf16Le(std::string_view text) {
  std::string out;
  // Enough for any input, as no input byte yields more than two output bytes.
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Stays 0 for a byte that can't begin a sequence, which the check below turns into "?".
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (byte < 0x80) {
      length = 1;
      code = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07;
    }
    // The length check comes first, so a sequence cut off by the end of the text is never read
    // past it.
    bool good = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      good = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!good || code > 0x10FFFF || IsHigh(code) || IsLow(code)) {
      AppendUtf16Le(out, '?');
      // Moves on by one byte only, so a good character right behind a broken lead byte is still
      // read.
      ++i;
      continue;
    }
    AppendUtf16Le(out, code);
    i += length;
  }
  return out;
}

}  // namespace

IniText DecodeIni(std::string bytes) {
  const std::string_view view = bytes;
  if (view.starts_with(kUtf16LeMark)) {
    return {Utf16LeToUtf8(view.substr(kUtf16LeMark.size())), IniEncoding::kUtf16Le};
  }
  if (view.starts_with(kUtf8Mark)) {
    // The erase changes the string under `view`, which must not be used from here on.
    bytes.erase(0, kUtf8Mark.size());
    return {std::move(bytes), IniEncoding::kUtf8Bom};
  }
  return {std::move(bytes), IniEncoding::kBytes};
}

std::string EncodeIni(std::string_view text, IniEncoding encoding) {
  switch (encoding) {
    case IniEncoding::kUtf16Le:
      return std::string(kUtf16LeMark) + Utf8ToUtf16Le(text);
    case IniEncoding::kUtf8Bom:
      return std::string(kUtf8Mark) + std::string(text);
    case IniEncoding::kBytes:
      break;
  }
  return std::string(text);
}

}  // namespace zorvik
