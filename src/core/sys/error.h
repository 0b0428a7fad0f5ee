// The one shape of a failure in the core, outside the phone operations (they
// report where they fail and return a bool): a kind a caller can act on and a
// text a person can read, with the OS's own words where there are some.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace zorvik {

enum class ErrorKind {
  kSystem,       // the OS refused: a file, a device, a stream
  kFormat,       // the bytes are not what they should be
  kMemory,       // out of memory
  kUnsupported,  // not possible here, such as a terminal for binary bytes
};

struct Error {
  Error() = default;
  Error(ErrorKind kind_, std::string text_, std::string reason_ = {})
      : kind(kind_), text(std::move(text_)), reason(std::move(reason_)) {}

  ErrorKind kind = ErrorKind::kSystem;
  std::string text;
  // The OS's own words alone, where `text` quotes them, so that a front end
  // can say what failed in its own language around them.
  std::string reason;

  // The OS's words where there are some, the whole text otherwise.
  const std::string& ReasonOrText() const { return reason.empty() ? text : reason; }
};

// A value or the error that stopped it; the compilers we build with have no
// std::expected yet.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace zorvik
