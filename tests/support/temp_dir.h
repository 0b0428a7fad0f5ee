// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes; and whole-file helpers for real files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvik::testing {

class TempDir {
 public:
  // Fails the process (with the OS's reason on standard error) when no
  // folder can be made: no test can go on without one.
  TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }
  // The full path of `name` inside the folder, as the program's text
  // (sys/file_path.h), in the platform's own separators.
  std::string File(const std::string& name) const;
  // The names in the folder, sorted, to show that nothing was left behind.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// Paths are the program's text, as the code under test takes them.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
// The same, for a file's bytes held as text.
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

}  // namespace zorvik::testing
