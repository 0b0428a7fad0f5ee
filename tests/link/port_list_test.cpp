// The POSIX port list: natural order, and a stored port that joins the list.
#include "link/port_list.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/port.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Checks NaturalLess as an ordering of texts, then ListPorts against the machine's real /dev, with
// a pseudo-terminal as the stored port. The fixture opens a new terminal pair and a scratch folder
// for each test, which passes the terminal's name, or a path in that folder, to ListPorts. An
// empty stored name gives the scan alone, the baseline for other lists. Since the devices present
// vary, lists are compared with one another, not with fixed names.
struct OrderCase {
  const char* a;
  const char* b;
};

// Each pair is in strict order: a < b and not b < a.
const OrderCase kOrdered[] = {
    {"ttyUSB2", "ttyUSB10"},
    {"ttyS9", "ttyS10"},
    {"ttyS0", "ttyS1"},
    {"/dev/ttyACM0", "/dev/ttyUSB0"},
    {"/dev/rfcomm3", "/dev/ttyACM0"},
    {"ttyUSB", "ttyUSB0"},
    {"ttyUSB1", "ttyUSB1a"},
    {"a7b", "a10a"},
    {"x99999999999999999999998", "x99999999999999999999999"},  // wider than any integer
    {"a01", "a1"},  // same value: plain byte order keeps the order strict
};

TEST(NaturalLess, OrdersDigitRunsByValue) {
  for (const auto& c : kOrdered) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_TRUE(NaturalLess(c.a, c.b));
    // Catches a comparison that answers true both ways, which the check above would let through.
    EXPECT_FALSE(NaturalLess(c.b, c.a));
  }
  EXPECT_FALSE(NaturalLess("ttyUSB3", "ttyUSB3"));
}

// std::sort needs a strict weak order; check it over a mixed set.
TEST(NaturalLess, IsAStrictWeakOrder) {
  const std::vector<std::string> names = {
      "",      "0",       "00",     "1",    "01", "10",   "a",     "a0",    "a00",
      "a1",    "a01",     "a1b",    "a01a", "ab", "a!",   "!",     "ttyS0", "ttyS10",
      "ttyS2", "ttyUSB0", "ttyUSB", "9z",   "z9", "a1b2", "a1b10", "a01b3"};
  // Transitivity needs every triple: 26 names give 26 x 26 x 26 = 17576. Leading zeros, and digits
  // beside letters, are where comparing by value in one place and by bytes in another could form a
  // cycle.
  for (const auto& a : names) {
    EXPECT_FALSE(NaturalLess(a, a)) << a;
    for (const auto& b : names) {
      if (NaturalLess(a, b)) {
        EXPECT_FALSE(NaturalLess(b, a)) << a << " / " << b;
      }
      // Total: distinct texts are never equivalent.
      if (a != b) {
        EXPECT_TRUE(NaturalLess(a, b) || NaturalLess(b, a)) << a << " / " << b;
      }
      for (const auto& c : names) {
        if (NaturalLess(a, b) && NaturalLess(b, c)) {
          EXPECT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
        }
      }
    }
  }
}

TEST(NaturalLess, SortsAPortListTheWayAPersonWould) {
  std::vector<std::string> ports = {"/dev/ttyUSB10", "/dev/ttyS1", "/dev/ttyUSB2",
                                    "/dev/ttyACM0",  "/dev/ttyS0", "/dev/ttyUSB1"};
  std::sort(ports.begin(), ports.end(), NaturalLess);
  EXPECT_EQ(ports, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS1",
                                             "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

class StoredPort : public ::testing::Test {
 protected:
  void SetUp() override {
    // openpty takes no buffer length, so the array must be big enough for the name, which is
    // short, as in /dev/pts/3.
    std::array<char, 128> name{};
    ASSERT_EQ(openpty(&master_, &slave_, name.data(), nullptr, nullptr), 0);
    pty_ = name.data();
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("zorvik-ports-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
    // Removes the links the tests made, not the devices they point to.
    fs::remove_all(dir_);
  }

  static long Count(const std::vector<std::string>& ports, const std::string& name) {
    return std::count(ports.begin(), ports.end(), name);
  }

  // googletest runs TearDown even when the assertion in SetUp fails; close on -1 then only returns
  // an error.
  int master_ = -1;
  int slave_ = -1;
  std::string pty_;
  fs::path dir_;
};

TEST_F(StoredPort, ListIsAbsoluteSortedAndUnique) {
  const auto ports = ListPorts(pty_);
  ASSERT_FALSE(ports.empty());
  EXPECT_TRUE(std::all_of(ports.begin(), ports.end(),
                          [](const std::string& p) { return p.starts_with("/dev/"); }));
  // The stored port stands after the sorted scan, so it is dropped before the order is checked.
  // The step back from end() relies on the non-empty assertion above.
  std::vector<std::string> found(ports.begin(), ports.end() - 1);  // the stored one is last
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), NaturalLess));
  // adjacent_find sees only neighbours; a plain sort brings equal names together.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
}

TEST_F(StoredPort, PseudoTerminalIsAddedOnceAtTheEnd) {
  const auto ports = ListPorts(pty_);
  EXPECT_EQ(Count(ports, pty_), 1);
  ASSERT_FALSE(ports.empty());
  EXPECT_EQ(ports.back(), pty_);
  // Shows that the entry above came from the argument and not from the scan.
  EXPECT_EQ(Count(ListPorts(""), pty_), 0);
}

TEST_F(StoredPort, LinkIsAddedUnderItsOwnNameUnlessItsTargetIsListed) {
  const fs::path link = dir_ / "by-id-phone";
  fs::create_symlink(pty_, link);
  const auto ports = ListPorts(link.string());
  EXPECT_EQ(Count(ports, link.string()), 1);
  // The link is not swapped for the terminal it resolves to.
  EXPECT_EQ(Count(ports, pty_), 0);

  // A link to a device the scan finds itself adds nothing.
  const auto scanned = ListPorts("");
  // Guards front() below; the checks above have already run by the time the test is skipped.
  if (scanned.empty()) GTEST_SKIP() << "no serial device under /dev to link to";
  const fs::path toScanned = dir_ / "by-path-port";
  fs::create_symlink(scanned.front(), toScanned);
  EXPECT_EQ(ListPorts(toScanned.string()), scanned);
}

TEST_F(StoredPort, WhatIsNoUsableDeviceIsLeftOut) {
  const fs::path file = dir_ / "not-a-device";
  std::ofstream(file) << "x";
  // Comparing whole lists assumes that no device comes or goes between the scans.
  const auto scanned = ListPorts("");
  for (const std::string& stored :
       {pty_.substr(5),  // "pts/N": not absolute
        file.string(), dir_.string(), std::string("/dev/zorvik-no-such-port"), std::string()}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(ListPorts(stored), scanned);
  }
}

TEST_F(StoredPort, PortHeldByTheLinkIsLeftOut) {
  Result<Port> port = Port::Open(SystemPortBackend(), pty_, 115200);
  ASSERT_TRUE(port) << port.error().reason;
  // The same name is listed again after Close, so it is the open Port that keeps it out, not the
  // name.
  EXPECT_EQ(Count(ListPorts(pty_), pty_), 0);
  port->Close();
  EXPECT_EQ(Count(ListPorts(pty_), pty_), 1);
}

}  // namespace
}  // namespace zorvik
