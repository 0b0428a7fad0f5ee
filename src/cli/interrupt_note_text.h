// The text of an InterruptNote, kept where a signal handler can read it: two
// fixed buffers, the one not in use filled before it is made the one to
// read, so that the handler never sees half a text.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace zorvik::cli {

class NoteText {
 public:
  void Set(std::string_view text) {
    const int next = active_.load() == 0 ? 1 : 0;
    const std::size_t length = std::min(text.size(), kCapacity);
    std::copy_n(text.data(), length, texts_[next].data());
    lengths_[next] = length;
    active_.store(next);
  }

  void Clear() { active_.store(-1); }

  // The text to write now: nothing when none is set.
  std::string_view Get() const {
    const int index = active_.load();
    if (index < 0) return {};
    return {texts_[index].data(), lengths_[index]};
  }

 private:
  static constexpr std::size_t kCapacity = 4096;
  std::array<std::array<char, kCapacity>, 2> texts_{};
  std::array<std::size_t, 2> lengths_{};
  std::atomic<int> active_{-1};
  static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");
};

}  // namespace zorvik::cli
