// 8-bit text and UTF-8 through iconv. The 8-bit side is the character set
// of the current locale (nl_langinfo(CODESET)) unless a test pins one. Under
// a UTF-8 or plain ASCII locale the two sides are the same bytes and nothing
// is converted.
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "text/codepage.h"

namespace zorvik {

namespace {

std::string g_pinnedCharset;

std::string CurrentCharset() {
  if (!g_pinnedCharset.empty()) return g_pinnedCharset;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr ? codeset : "";
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsPassThrough(const std::string& charset) {
  const std::string name = Upper(charset);
  return name.empty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" ||
         name == "ASCII" || name == "US-ASCII";
}

// Owns one conversion descriptor.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(std::intptr_t{-1}); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Bytes of the UTF-8 character that starts `text`, or 0 when none does.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    length = 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
  }
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Converts all of `input`; what the target can't hold, and input that is not
// valid in the source, each become one "?". `utf8Input` says how much of the
// input a character that can't be converted takes up.
std::string Convert(const std::string& to, const std::string& from, std::string_view input,
                    bool utf8Input) {
  if (input.empty()) return {};
  const Converter converter(to, from);
  if (!converter.ok()) return std::string(input);  // a charset iconv doesn't know: leave as is

  std::string out;
  char buffer[1024];
  auto* in = const_cast<char*>(input.data());  // iconv's signature, not a write
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (invalid, or not in the target) or EINVAL (cut off at the end).
    std::size_t skip = 1;
    if (errno == EINVAL) {
      skip = inLeft;
    } else if (utf8Input) {
      skip = std::max<std::size_t>(1, Utf8Length({in, inLeft}));
    }
    out.push_back('?');
    in += skip;
    inLeft -= skip;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  }
  // Flush what a stateful target still holds.
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  if (iconv(converter.get(), nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  }
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  const std::string charset = CurrentCharset();
  if (IsPassThrough(charset)) return std::string(ansi);
  return Convert("UTF-8", charset, ansi, false);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  const std::string charset = CurrentCharset();
  if (IsPassThrough(charset)) return std::string(utf8);
  return Convert(charset, "UTF-8", utf8, true);
}

std::string ProgramTextToCodePage(std::string_view text) { return std::string(text); }

bool CodePageHolds(std::string_view) { return true; }

void SetAnsiCodePageForTesting(const std::string& charset) {
  if (!charset.empty() && !Converter("UTF-8", charset).ok()) {
    throw std::invalid_argument("unknown code page: " + charset);
  }
  g_pinnedCharset = charset;
}

}  // namespace zorvik
