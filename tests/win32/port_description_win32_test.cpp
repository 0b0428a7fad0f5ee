// Port descriptions from the device manager's records, asked of the real
// system: a port it has no record of gets nothing, and the calls hold up
// wherever the records are.
#include <gtest/gtest.h>

#include "link/port_description.h"

namespace zorvik {
namespace {

TEST(Win32PortDescription, APortWithoutARecordHasNoFacts) {
  EXPECT_EQ(FormatPortFacts(ReadPortFacts("COM250")), "");
  EXPECT_EQ(FormatPortFacts(ReadPortFacts("")), "");
}

}  // namespace
}  // namespace zorvik
