// A failure as its text, "" for success, so that a test's expectation reads
// EXPECT_EQ(FailureText(...), "") and shows the reason when it fails.
#pragma once

#include <optional>
#include <string>

#include "sys/error.h"

namespace zorvik::testing {

inline std::string FailureText(const std::optional<Error>& error) {
  return error ? error->text : std::string();
}

template <typename T>
std::string FailureText(const Result<T>& result) {
  return result ? std::string() : result.error().text;
}

}  // namespace zorvik::testing
