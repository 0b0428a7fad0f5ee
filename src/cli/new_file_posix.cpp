#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "new_file.h"

namespace zorvik::cli {
namespace {

std::string Reason(std::string_view what, int err) {
  std::string text(what);
  text += ": ";
  text += std::strerror(err);
  return text;
}

// Removes the temporary file however the write ends.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::string path_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error) {
  // The temporary file lies beside the target, on the same file system, so
  // that it can be linked into place.
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = Reason("cannot write " + path, errno);
    return NewFileResult::kFailed;
  }
  TempFile temp(name.data());
  // mkstemp makes it 0600; a picture is as readable as any file the user makes.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);

  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const int writeErr = errno;
  if (close(fd) != 0 && written) {
    error = Reason("cannot write " + path, errno);
    return NewFileResult::kFailed;
  }
  if (!written) {
    error = Reason("cannot write " + path, writeErr);
    return NewFileResult::kFailed;
  }

  // link() fails with EEXIST rather than replacing: the name is claimed and
  // the whole content appears at once.
  if (link(temp.Path().c_str(), path.c_str()) == 0) return NewFileResult::kWritten;
  if (errno == EEXIST) return NewFileResult::kExists;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
    error = Reason("cannot write " + path, errno);
    return NewFileResult::kFailed;
  }

  // File systems without hard links: claim the name with an exclusive create,
  // then move the content over the empty file that is ours.
  const int claim = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (claim < 0) {
    if (errno == EEXIST) return NewFileResult::kExists;
    error = Reason("cannot write " + path, errno);
    return NewFileResult::kFailed;
  }
  close(claim);
  if (rename(temp.Path().c_str(), path.c_str()) != 0) {
    error = Reason("cannot write " + path, errno);
    unlink(path.c_str());
    return NewFileResult::kFailed;
  }
  temp.Release();
  return NewFileResult::kWritten;
}

}  // namespace zorvik::cli
