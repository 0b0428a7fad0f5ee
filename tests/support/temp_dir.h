// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
#pragma once

#include <filesystem>
#include <string>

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
  // The full path of `name` inside the folder, as text.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

}  // namespace zorvik::testing
