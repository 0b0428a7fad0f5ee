// The temporary file is made beside the target, on the same file system, so
// that rename() can put the whole of it in place at once; it is flushed to
// the disk first, so that a crash leaves the old file or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "sys/atomic_file.h"

namespace zorvik {

namespace {

Error Reason(const std::string& path, int err) {
  const std::string reason = std::strerror(err);
  return {err == ENOMEM ? ErrorKind::kMemory : ErrorKind::kSystem,
          "cannot write " + path + ": " + reason, reason};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // no progress and no reason: don't spin
      errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename itself is made durable by syncing the folder; where a file
// system can't do that, the file is in place all the same.
void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the whole of `bytes` to a new temporary file beside `path`, with
// `mode`, flushed to the disk. Its name lands in `temp`; on failure the file
// is gone again and the reason is returned.
std::optional<Error> WriteTempBeside(const std::string& path, std::span<const std::uint8_t> bytes,
                                     mode_t mode, std::vector<char>& temp) {
  temp.assign(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Reason(path, errno);

  // mkstemp makes the file 0600. A file system without modes refuses to
  // change them, which is no reason to keep the file unwritten.
  static_cast<void>(fchmod(fd, mode));
  int err = 0;
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return std::nullopt;
  unlink(temp.data());
  return Reason(path, err);
}

mode_t ModeForNewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// File systems without hard links: claim the name with an exclusive create,
// then move the content over the empty file that is ours.
Result<NewFileOutcome> ClaimAndMove(const char* temp, const std::string& path) {
  const int claim = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (claim < 0) {
    if (errno == EEXIST) return NewFileOutcome::kNameTaken;
    return Reason(path, errno);
  }
  close(claim);
  if (rename(temp, path.c_str()) == 0) return NewFileOutcome::kWritten;
  Error error = Reason(path, errno);
  unlink(path.c_str());
  return error;
}

// link() fails with EEXIST rather than replacing: the name is claimed and the
// whole content appears at once.
Result<NewFileOutcome> PlaceUnderNewName(const char* temp, const std::string& path) {
  if (link(temp, path.c_str()) == 0) return NewFileOutcome::kWritten;
  if (errno == EEXIST) return NewFileOutcome::kNameTaken;
  if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) return ClaimAndMove(temp, path);
  return Reason(path, errno);
}

// A link is written through, as an in-place write would write it: the file
// it leads to gets the content, beside it goes the temporary file, and the
// link stays a link. A link that leads nowhere is replaced.
std::string ThroughLinks(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> target(realpath(path.c_str(), nullptr),
                                                           &std::free);
  return target ? std::string(target.get()) : path;
}

}  // namespace

std::optional<Error> WriteFileAtomically(const std::string& given,
                                         std::span<const std::uint8_t> bytes) {
  const std::string path = ThroughLinks(given);
  // A file that is there keeps its permissions; one that may not be written
  // is refused, as an in-place write would be, although rename() could
  // replace it.
  mode_t mode = 0;
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Reason(path, EISDIR);
    if (access(path.c_str(), W_OK) != 0) return Reason(path, errno);
    mode = existing.st_mode & 07777;
  } else {
    mode = ModeForNewFile();
  }

  std::vector<char> temp;
  if (std::optional<Error> error = WriteTempBeside(path, bytes, mode, temp)) return error;
  if (rename(temp.data(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.data());
    return Reason(path, err);
  }
  SyncFolderOf(path);
  return std::nullopt;
}

Result<NewFileOutcome> WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::vector<char> temp;
  if (std::optional<Error> error = WriteTempBeside(path, bytes, ModeForNewFile(), temp)) {
    return *std::move(error);
  }
  Result<NewFileOutcome> result = PlaceUnderNewName(temp.data(), path);
  // The temporary name goes; after a link the file lives on under `path`.
  unlink(temp.data());
  if (result && *result == NewFileOutcome::kWritten) SyncFolderOf(path);
  return result;
}

}  // namespace zorvik
