// The virtual phone's file system: a few directories and whole files in
// memory, named by absolute paths such as "/Pictures/screenshot.raw".
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::vphone {

// `name` taken against the directory `current` (an absolute path): an
// absolute name stands as it is, a relative one goes below `current`; ".",
// "..", repeated and trailing slashes are resolved. Always absolute, "/" for
// the root, never with a trailing slash otherwise.
std::string ResolvePath(std::string_view current, std::string_view name);

class PhoneFiles {
 public:
  PhoneFiles() { directories_.insert("/"); }

  // Makes the directory at the absolute `path` and every directory above it.
  void MakeDirectory(std::string_view path);
  bool IsDirectory(std::string_view path) const;

  // Files live at resolved absolute paths; Write replaces a file of that name.
  void Write(const std::string& path, std::vector<std::uint8_t> bytes);
  // Null when there is no such file.
  const std::vector<std::uint8_t>* Find(const std::string& path) const;
  // False when there was no such file.
  bool Remove(const std::string& path);

 private:
  std::set<std::string, std::less<>> directories_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace zorvik::vphone
