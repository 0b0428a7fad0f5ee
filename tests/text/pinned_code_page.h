// Tests that prove the Cyrillic cases pin the 8-bit code page to 1251.
#pragma once

#include <gtest/gtest.h>

#include "text/codepage.h"

namespace zorvik::testing {

class Cp1251 : public ::testing::Test {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting("CP1251"); }
  void TearDown() override { SetAnsiCodePageForTesting(""); }
};

}  // namespace zorvik::testing
