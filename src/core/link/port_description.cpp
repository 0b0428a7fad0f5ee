/*
 * Turns the facts known about a port into one readable line, and fills the USB part of those facts
 * from Windows id strings. The two public functions meet only in PortFacts: parsing writes into
 * it, formatting reads it and leaves it unchanged. Ids are stored in lower case as found, while
 * formatting cleans each text as it is used, so raw device strings may sit in the struct.
 */
#include "link/port_description.h"

#include <cctype>
#include <vector>

namespace zorvik {
namespace {

// A name from a device's own memory can be any length; a line stays readable.
constexpr std::size_t kMaxFactLength = 128;

std::string Cleaned(std::string_view text) {
  std::string clean;
  // The cut comes before the trimming, so leading blanks count towards the limit.
  for (const char c : text.substr(0, kMaxFactLength)) {
    // As a signed char, a UTF-8 byte of 0x80 or more would be negative and pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    clean.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
  }
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool IsHex(std::string_view text) {
  for (const char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return !text.empty();
}

// The four hex digits behind `key` ("VID_"), case-insensitive, or nothing.
std::string IdAfter(std::string_view id, std::string_view key) {
  // Upper keeps the length, so a position found in its copy also fits `id`. In
  // "USB\VID_0403&PID_6001" the key "VID_" is at 4 and the digits start at 8.
  const std::size_t at = Upper(id).find(key);
  if (at == std::string::npos || at + key.size() + 4 > id.size()) return {};
  const std::string_view digits = id.substr(at + key.size(), 4);
  return IsHex(digits) ? Lower(digits) : std::string();
}

}  // namespace

std::string FormatPortFacts(const PortFacts& facts) {
  std::vector<std::string> pieces;
  const std::string vendor = Cleaned(facts.vendorId);
  const std::string product = Cleaned(facts.productId);
  // One known id is enough: a missing product leaves "USB 0403:".
  if (!vendor.empty() || !product.empty()) pieces.push_back("USB " + vendor + ":" + product);
  for (const std::string* text : {&facts.manufacturer, &facts.product, &facts.friendlyName}) {
    if (std::string clean = Cleaned(*text); !clean.empty()) pieces.push_back(std::move(clean));
  }
  if (std::string serial = Cleaned(facts.serial); !serial.empty()) {
    pieces.push_back("serial " + serial);
  }
  if (std::string driver = Cleaned(facts.driver); !driver.empty()) {
    pieces.push_back("driver " + driver);
  }
  if (std::string stable = Cleaned(facts.stableName); !stable.empty()) {
    pieces.push_back(std::move(stable));
  }

  std::string line;
  for (const std::string& piece : pieces) {
    if (!line.empty()) line += ", ";
    line += piece;
  }
  return line;
}

void ParseWindowsDeviceIds(std::string_view hardwareId, std::string_view instanceId,
                           PortFacts& facts) {
  // The hardware id goes first; the instance id fills only what is still empty, and ids the caller
  // had already set stay.
  for (const std::string_view id : {hardwareId, instanceId}) {
    if (facts.vendorId.empty()) facts.vendorId = IdAfter(id, "VID_");
    if (facts.productId.empty()) facts.productId = IdAfter(id, "PID_");
  }
  // "USB\VID_0403&PID_6001\A50285BI": three parts, the last one the serial.
  // Other buses (FTDI's own among them) number their instances there.
  const std::size_t first = instanceId.find('\\');
  const std::size_t last = instanceId.rfind('\\');
  // No backslash, or just one, means there is no third part to take a serial from.
  if (first == std::string_view::npos || last == first) return;
  if (Lower(instanceId.substr(0, first)) != "usb") return;
  const std::string_view tail = instanceId.substr(last + 1);
  if (!tail.empty() && tail.find('&') == std::string_view::npos) facts.serial = std::string(tail);
}

}  // namespace zorvik
