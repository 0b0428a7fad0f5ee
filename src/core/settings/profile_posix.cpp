// The settings file kept by our own INI module: read whole, looked up or
// edited in memory, and written back with a rename so that a write either
// happens entirely or not at all.
//
// Only an ordinary file of at most kMaxSettingsBytes is read. It is opened
// without waiting, so that a pipe in its place can't block the program, and
// its kind is checked before a byte is read, so that a device (a link to
// /dev/zero) can't fill the memory. What is read is held once, as the text
// of the document, whatever the file's lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "settings/ini_document.h"
#include "settings/ini_encoding.h"
#include "settings/profile.h"
#include "sys/atomic_file.h"
#include "sys/file_texts.h"
#include "text/codepage.h"

namespace zorvik {

namespace {

struct FileRead {
  enum class Status { kRead, kMissing, kFailed } status = Status::kMissing;
  IniText text;
  std::string reason;  // kFailed: why, in the system's words where it has some
};

FileRead Failed(std::string reason) { return {FileRead::Status::kFailed, {}, std::move(reason)}; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileRead ReadWholeFile(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return {};
    return Failed(std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Failed(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Failed(std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) return Failed(NotAnOrdinaryFile());
  if (info.st_size > static_cast<off_t>(kMaxSettingsBytes)) return Failed(SettingsTooLarge());

  // Its size may have changed since, or be unknown (files the kernel makes
  // say 0): read to the end, never past the limit. A byte more than the
  // size finds the end without a second buffer, and room for an edit lets
  // the one line a write adds go in without moving the whole text.
  constexpr std::size_t kEditRoom = 4096;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size) + 1 + kEditRoom);
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > kMaxSettingsBytes) return Failed(SettingsTooLarge());
      bytes.resize(
          std::min(kMaxSettingsBytes + 1, bytes.size() + std::max<std::size_t>(4096, got)));
    }
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed(std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return {FileRead::Status::kRead, DecodeIni(std::move(bytes)), {}};
}

// A UTF-16 file's text is UTF-8; its values are 8-bit text to the program,
// as the system's profile calls give them.
std::string ValueOut(std::string value, IniEncoding encoding) {
  return encoding == IniEncoding::kUtf16Le ? Utf8ToAnsi(value) : value;
}
std::string ValueIn(const std::string& value, IniEncoding encoding) {
  return encoding == IniEncoding::kUtf16Le ? AnsiToUtf8(value) : value;
}

// The key's value, or nothing when the file, the section or the key is missing.
std::optional<std::string> Lookup(const std::string& section, const std::string& key,
                                  const std::string& path) {
  FileRead read = ReadWholeFile(path);
  if (read.status != FileRead::Status::kRead) return std::nullopt;
  const IniEncoding encoding = read.text.encoding;
  std::optional<std::string> value =
      IniDocument::Parse(std::move(read.text.text)).Get(section, key);
  if (value) value = ValueOut(std::move(*value), encoding);
  return value;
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

std::optional<Error> WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value, const std::string& path) {
  // A file that is there but can't be read is left alone rather than replaced
  // by one that holds only this key.
  FileRead read = ReadWholeFile(path);
  if (read.status == FileRead::Status::kFailed) {
    return Error{ErrorKind::kSystem, "cannot write " + path + ": " + read.reason, read.reason};
  }
  const IniEncoding encoding = read.text.encoding;
  IniDocument doc = IniDocument::Parse(std::move(read.text.text));
  doc.Set(section, key, ValueIn(value, encoding));
  // Plain text is written as it stands, without a copy.
  const std::string encoded =
      encoding == IniEncoding::kBytes ? std::string() : EncodeIni(doc.Serialize(), encoding);
  const std::string& bytes = encoding == IniEncoding::kBytes ? doc.Serialize() : encoded;
  return WriteFileAtomically(path,
                             {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::optional<Error> ProfileFileProblem(const std::string& path) {
  const FileRead read = ReadWholeFile(path);
  if (read.status != FileRead::Status::kFailed) return std::nullopt;
  return Error{ErrorKind::kSystem, "cannot read " + path + ": " + read.reason, read.reason};
}

}  // namespace zorvik
