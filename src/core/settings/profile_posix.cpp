// The settings file kept by our own INI module: read whole, looked up or
// edited in memory, and written back with a rename so that a write either
// happens entirely or not at all.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "settings/ini_document.h"
#include "settings/profile.h"
#include "sys/atomic_file.h"
#include "sys/std_file.h"

namespace zorvik {

namespace {

enum class ReadStatus { kRead, kMissing, kFailed };

ReadStatus ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const StdFile file(std::fopen(path.c_str(), "rb"));
  if (!file) return errno == ENOENT ? ReadStatus::kMissing : ReadStatus::kFailed;
  char block[65536];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file.get());
    text.append(block, n);
    if (n < sizeof block) break;
  }
  return std::ferror(file.get()) != 0 ? ReadStatus::kFailed : ReadStatus::kRead;
}

// The key's value, or nothing when the file, the section or the key is missing.
std::optional<std::string> Lookup(const std::string& section, const std::string& key,
                                  const std::string& path) {
  std::string text;
  if (ReadWholeFile(path, text) != ReadStatus::kRead) return std::nullopt;
  return IniDocument::Parse(text).Get(section, key);
}

}  // namespace

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def, const std::string& path,
                             std::size_t bufferSize) {
  std::string value = Lookup(section, key, path).value_or(def);
  const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  if (value.size() > room) value.resize(room);
  return value;
}

int GetProfileInt(const std::string& section, const std::string& key, int def,
                  const std::string& path) {
  const std::optional<std::string> value = Lookup(section, key, path);
  return value ? ProfileInt(*value) : def;
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path) {
  // A file that is there but can't be read is left alone rather than replaced
  // by one that holds only this key.
  std::string text;
  if (ReadWholeFile(path, text) == ReadStatus::kFailed) return false;
  IniDocument doc = IniDocument::Parse(text);
  doc.Set(section, key, value);
  const std::string updated = doc.Serialize();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(updated.data());
  return !WriteFileAtomically(path, {bytes, updated.size()});
}

}  // namespace zorvik
