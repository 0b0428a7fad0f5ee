/*
 * Gives each path one spelling and looks directories and files up by that string. The two are kept
 * apart, so writing a file neither needs nor makes its directory.
 */
#include "vphone/phone_files.h"

namespace zorvik::vphone {
namespace {

// The segments are views into the characters of `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path, std::vector<std::string_view> into) {
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "..") {
      // At the root ".." has nothing to take away and is ignored.
      if (!into.empty()) into.pop_back();
    } else if (!segment.empty() && segment != ".") {
      into.push_back(segment);
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return into;
}

}  // namespace

// From "/a/b", the name "../c/./d" drops "b" and gives "/a/c/d".
std::string ResolvePath(std::string_view current, std::string_view name) {
  std::vector<std::string_view> segments;
  if (name.empty() || name.front() != '/') segments = Segments(current, {});
  segments = Segments(name, std::move(segments));
  std::string path;
  for (const std::string_view segment : segments) {
    path += '/';
    path += segment;
  }
  return path.empty() ? "/" : path;
}

void PhoneFiles::MakeDirectory(std::string_view path) {
  std::string directory = ResolvePath("/", path);
  // Climbs until a directory is already known; the constructor's "/" guarantees an end, and a
  // known directory has all its parents.
  while (directories_.insert(directory).second) {
    directory = ResolvePath(directory, "..");
  }
}

bool PhoneFiles::IsDirectory(std::string_view path) const {
  return directories_.find(path) != directories_.end();
}

void PhoneFiles::Write(const std::string& path, std::vector<std::uint8_t> bytes) {
  files_[path] = std::move(bytes);
}

const std::vector<std::uint8_t>* PhoneFiles::Find(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

bool PhoneFiles::Remove(const std::string& path) { return files_.erase(path) > 0; }

}  // namespace zorvik::vphone
