/*
 * Makes a folder under a name not yet taken and ties its life to path_: whoever holds a non-empty
 * path removes the folder. The file helpers open in binary mode, so line ends pass unchanged, and
 * the text pair goes through the byte pair.
 */
#include "temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include "sys/file_path.h"

namespace zorvik::testing {

TempDir::TempDir() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (!error) {
    std::random_device entropy;
    // create_directory reports an existing folder as "not created": try
    // another name then.
    for (int attempt = 0; attempt < 100; ++attempt) {
      // The attempt number keeps the names apart even if the random source repeats itself.
      const std::filesystem::path candidate =
          base / ("zorvik-test-" + std::to_string(entropy()) + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
      // A real error, such as a missing right to write, would meet the next name too, so the loop
      // ends early.
      if (error) break;
    }
  }
  // Here error is clear only when all 100 names were taken.
  std::fprintf(stderr, "can't make a temporary folder: %s\n",
               error ? error.message().c_str() : "every name is taken");
  std::abort();
}

namespace {

// Folders and files a test made read-only must be writable again to go.
void RemoveAll(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // The top folder comes first, since without rights on it the walk below couldn't list it.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
    if (entry.is_symlink(ignored)) continue;  // the mode of what it leads to is not ours
    // The iterator enters a folder on its next step, so the rights given back here come in time
    // for the descent.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path, ignored);
}

}  // namespace

// Emptied explicitly, since a moved-from path has no promised value and the other destructor would
// otherwise remove this folder.
TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    // The folder held so far goes before its path is overwritten, or nothing would remove it.
    if (!path_.empty()) RemoveAll(path_);
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempDir::~TempDir() {
  if (!path_.empty()) RemoveAll(path_);
}

std::string TempDir::File(const std::string& name) const { return PathText(path_ / FsPath(name)); }

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(PathText(entry.path().filename()));
  }
  // Directory order is unspecified; sorting lets a test compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  // A file that can't be opened gives no bytes, just like an empty one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, {text.begin(), text.end()});
}

std::string ReadText(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

}  // namespace zorvik::testing
