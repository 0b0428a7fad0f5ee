// A settings file of any content: parsed, read, edited, written and read
// again, in memory and through the settings file functions on a real file.
//
// The promises checked: what is read survives a save; an edit changes the
// one key it names and keeps every other; names compare case-insensitively;
// a text read never gives more than its buffer holds; the integer rule.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "require.h"
#include "settings/ini_document.h"
#include "settings/profile.h"
#include "temp_file.h"

namespace {

using namespace zorvik;

struct Name {
  std::string_view section;
  std::string_view key;
};

// The keys that Zorvik keeps, one in other letter case, and one it doesn't.
constexpr std::array kProbes{
    Name{"General", "ComPort"}, Name{"General", "BaudRate"}, Name{"General", "PIMS_mode"},
    Name{"Phone", "ImagePath"}, Name{"gEnErAl", "comport"},  Name{"Extra Section", "Key"},
};

// Values that read back as they were written: no blanks at their ends, no
// enclosing quotes, no line end.
constexpr std::array kValues{
    std::string_view{""},        std::string_view{"COM3"},   std::string_view{"/dev/ttyUSB0"},
    std::string_view{"115200"},  std::string_view{"-12abc"}, std::string_view{"a=b=c"},
    std::string_view{"[Phone]"}, std::string_view{"; kept"}, std::string_view{"/Фото/Снимки"},
    std::string_view{"x\ty"},
};

// What the integer rule passes over before a number.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The integer rule for values whose number fits in an int without doubt:
// white space passed over (a quoted value keeps what its quotes hold, blanks
// and tabs included), then an optional sign and the digits.
void CheckProfileInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && kWhiteSpace.find(value[i]) != std::string_view::npos) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long number = 0;
  std::size_t digits = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9' && digits < 10; ++i, ++digits) {
    number = number * 10 + (value[i] - '0');
  }
  if (digits >= 10) return;
  Require(ProfileInt(value) == static_cast<int>(negative ? -number : number), "the integer rule");
}

void CheckDocument(std::string_view text, std::size_t pick) {
  IniDocument doc = IniDocument::Parse(std::string(text));
  const std::string saved = doc.Serialize();
  const IniDocument again = IniDocument::Parse(saved);
  Require(again.Serialize() == saved, "a saved document saves the same again");
  for (const Name& probe : kProbes) {
    const std::optional<std::string> value = doc.Get(probe.section, probe.key);
    Require(again.Get(probe.section, probe.key) == value, "a value survives a save");
    if (value) CheckProfileInt(*value);
  }
  Require(doc.Get("GENERAL", "COMPORT") == doc.Get("General", "ComPort"),
          "names compare case-insensitively");

  const Name& target = kProbes[pick % kProbes.size()];
  const std::string_view value = kValues[(pick / kProbes.size()) % kValues.size()];
  std::array<std::optional<std::string>, kProbes.size()> before;
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    before[i] = doc.Get(kProbes[i].section, kProbes[i].key);
  }
  doc.Set(target.section, target.key, value);
  Require(doc.Get(target.section, target.key) == std::string(value), "a key reads what was set");
  const IniDocument edited = IniDocument::Parse(doc.Serialize());
  Require(edited.Get(target.section, target.key) == std::string(value), "an edit survives a save");
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    if (SameName(kProbes[i].section, target.section) && SameName(kProbes[i].key, target.key)) {
      continue;
    }
    Require(edited.Get(kProbes[i].section, kProbes[i].key) == before[i],
            "an edit keeps every other key");
  }
}

void CheckProfileFile(std::span<const std::uint8_t> file, std::size_t pick) {
  const std::string& path = fuzz::ScratchPath(".ini");
  fuzz::WriteScratch(path, file);
  for (const Name& probe : kProbes) {
    const std::string value =
        GetProfileString(std::string(probe.section), std::string(probe.key), "-", path);
    Require(value.size() <= 511, "a text read fills at most its 512-byte buffer");
    GetProfileInt(std::string(probe.section), std::string(probe.key), 115200, path);
  }
  const Name& target = kProbes[pick % kProbes.size()];
  const std::string value(kValues[(pick / kProbes.size()) % kValues.size()]);
  const std::string section(target.section);
  const std::string key(target.key);
  if (!WriteProfileString(section, key, value, path)) {
    Require(GetProfileString(section, key, "-", path) == value, "a written key reads back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t pick = size;
  for (std::size_t i = 0; i < size && i < 8; ++i) pick = pick * 31 + data[i];
  CheckDocument(text, pick);
  CheckProfileFile(std::span(data, size), pick);
  return 0;
}
