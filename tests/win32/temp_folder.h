// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace zorvik::testing {

class TempFolder {
 public:
  TempFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = (std::filesystem::temp_directory_path() /
             ("zorvik-" + std::to_string(stamp) + "-" + std::to_string(counter_++)))
                .string();
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A full path inside, with Windows separators.
  std::string File(const std::string& name) const { return path_ + "\\" + name; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

}  // namespace zorvik::testing
