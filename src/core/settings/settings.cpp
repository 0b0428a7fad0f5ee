// Each key of the settings file is one row of kKeys: where it lives, how it
// is read and whether the window writes it back; its default is the field's
// own, in Settings. A new key is a new field and a new row here, and its
// meaning a row in settings_texts.cpp.
#include "settings/settings.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "settings/ini_document.h"
#include "settings/profile.h"
#include "settings/settings_path.h"
#include "settings/settings_texts.h"
#include "sys/file_path.h"
#include "text/codepage.h"
#include "text/fill_in.h"

namespace zorvik {

namespace {

enum class Kind {
  kText,    // the text as it stands
  kName,    // a name on the phone: text, as the code page's 8-bit text
  kNumber,  // read as an integer and kept as its decimal text; written as it stands
  kSwitch,  // read as an integer, on when it is 1; written as "1" or "0"
};

enum class Written { kAtExit, kNever };

struct Key {
  SettingsKey id;
  const char* section;
  const char* name;
  Kind kind;
  std::string Settings::*text;  // the field, for kText and kNumber
  bool Settings::*flag;         // the field, for kSwitch
  Written written;
  SettingsText meaning;  // for the help
};

constexpr const char* kGeneral = "General";
constexpr const char* kPhone = "Phone";

constexpr Key kKeys[] = {
    {SettingsKey::kComPort, kGeneral, "ComPort", Kind::kText, &Settings::port, nullptr,
     Written::kAtExit, SettingsText::kPortMeaning},
    {SettingsKey::kBaudRate, kGeneral, "BaudRate", Kind::kNumber, &Settings::baudText, nullptr,
     Written::kAtExit, SettingsText::kBaudMeaning},
    {SettingsKey::kPimsMode, kGeneral, "PIMS_mode", Kind::kSwitch, nullptr, &Settings::pims,
     Written::kAtExit, SettingsText::kPimsMeaning},
    {SettingsKey::kImagePath, kPhone, "ImagePath", Kind::kName, &Settings::imagePath, nullptr,
     Written::kNever, SettingsText::kImagePathMeaning},
};

// The private-profile calls fill a buffer of this size.
constexpr std::size_t kBufferSize = 512;

// Room enough to tell any value that matters from one that is cut.
constexpr std::size_t kStoredBufferSize = 64 * 1024;
// What no value is, short of one typed in a control character: a default
// of white space the system's calls would trim.
constexpr const char* kNoValue = "\x01";

const Key& KeyOf(SettingsKey id) {
  for (const Key& key : kKeys) {
    if (key.id == id) return key;
  }
  return kKeys[0];
}

}  // namespace

Settings Settings::Load(const std::string& path) {
  const Settings defaults;
  Settings settings;
  for (const Key& key : kKeys) {
    switch (key.kind) {
      case Kind::kText:
        settings.*key.text =
            GetProfileString(key.section, key.name, defaults.*key.text, path, kBufferSize);
        break;
      case Kind::kName:
        settings.*key.text = ProgramTextToCodePage(
            GetProfileString(key.section, key.name, defaults.*key.text, path, kBufferSize));
        break;
      case Kind::kNumber:
        settings.*key.text = std::to_string(
            GetProfileInt(key.section, key.name, ProfileInt(defaults.*key.text), path));
        break;
      case Kind::kSwitch:
        settings.*key.flag =
            GetProfileInt(key.section, key.name, defaults.*key.flag ? 1 : 0, path) == 1;
        break;
    }
  }
  return settings;
}

std::optional<Error> Settings::FileProblem(const std::string& path) {
  return ProfileFileProblem(path);
}

std::string_view KeyName(SettingsKey key) { return KeyOf(key).name; }

std::optional<std::string> StoredValue(const std::string& path, SettingsKey id) {
  const Key& key = KeyOf(id);
  std::string value = GetProfileString(key.section, key.name, kNoValue, path, kStoredBufferSize);
  if (value == kNoValue) return std::nullopt;
  return value;
}

bool LinesEndInCrAlone(const std::string& path) {
  std::ifstream file(FsPath(path), std::ios::binary);
  bool cr = false;
  char c = 0;
  for (std::size_t read = 0; read < kMaxSettingsBytes && file.get(c); ++read) {
    if (c == '\n') return false;
    cr = cr || c == '\r';
  }
  return cr;
}

std::string SettingsFileHelp(const std::string& path, Language language) {
  const Settings defaults;
  std::string text = std::string(Text(SettingsText::kFiles, language)) + "\n" +
                     std::string(SettingsLocationText(language)) + "\n" +
                     FillIn(Text(SettingsText::kHereThatIs, language), {path}) + "\n";
  for (const Key& key : kKeys) {
    // "  [General] BaudRate   the line speed ... (115200 when missing)"
    std::string line = std::string("  [") + key.section + "] " + key.name;
    line.resize(std::max<std::size_t>(line.size() + 1, 23), ' ');
    line += Text(key.meaning, language);
    if (key.text != nullptr && !(defaults.*key.text).empty()) {
      line += FillIn(Text(SettingsText::kWhenMissing, language), {defaults.*key.text});
    }
    text += line + "\n";
  }
  return text;
}

std::optional<Error> Settings::Save(const std::string& path) const {
  std::optional<Error> first;
  for (const Key& key : kKeys) {
    if (key.written != Written::kAtExit) continue;
    const std::string value =
        key.kind == Kind::kSwitch ? (this->*key.flag ? "1" : "0") : this->*key.text;
    std::optional<Error> error = WriteProfileString(key.section, key.name, value, path);
    if (!first) first = std::move(error);
  }
  return first;
}

}  // namespace zorvik
