// Port descriptions from sysfs. Attribute files are short text ending in a
// line feed; each read is bounded, and every path is checked to stay inside
// the tree, as a link there could point anywhere.
#include "link/port_description_linux.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "sys/std_file.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxAttribute = 256;
// A USB device sits a few levels above its terminal; a deeper walk is no sysfs.
constexpr int kMaxLevels = 16;

std::optional<fs::path> Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  if (error) return std::nullopt;
  return canonical;
}

bool IsWithin(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::string ReadAttribute(const fs::path& file) {
  const StdFile in(std::fopen(file.c_str(), "rb"));
  if (!in) return {};
  std::array<char, kMaxAttribute> buffer{};
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
  std::string text(buffer.data(), got);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::optional<fs::path> UsbDeviceAbove(fs::path dir, const fs::path& root) {
  for (int level = 0; level < kMaxLevels && IsWithin(dir, root) && dir != root; ++level) {
    if (IsFile(dir / "idVendor") && IsFile(dir / "idProduct")) return dir;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

std::string DriverOf(const fs::path& dir) {
  std::error_code error;
  const fs::path target = fs::read_symlink(dir / "driver", error);
  return error ? std::string() : target.filename().string();
}

// The first by-id link, in name order, that leads to the same device.
std::string StableNameOf(const fs::path& device, const std::string& byIdDir) {
  std::error_code error;
  std::string found;
  for (const auto& entry : fs::directory_iterator(byIdDir, error)) {
    const std::optional<fs::path> target = Canonical(entry.path());
    const std::string name = entry.path().string();
    if (target && *target == device && (found.empty() || name < found)) found = name;
  }
  return found;
}

}  // namespace

PortFacts ReadSysfsFacts(const std::string& device, const DeviceTree& tree) {
  PortFacts facts;
  const std::optional<fs::path> node = Canonical(device);
  if (!node) return facts;
  facts.stableName = StableNameOf(*node, tree.byIdDir);

  const std::optional<fs::path> root = Canonical(tree.sysRoot);
  if (!root) return facts;
  const std::optional<fs::path> dir =
      Canonical(*root / "class" / "tty" / node->filename() / "device");
  if (!dir || !IsWithin(*dir, *root)) return facts;

  const std::optional<fs::path> usb = UsbDeviceAbove(*dir, *root);
  if (!usb) {
    facts.driver = DriverOf(*dir);
    return facts;
  }
  facts.vendorId = ReadAttribute(*usb / "idVendor");
  facts.productId = ReadAttribute(*usb / "idProduct");
  facts.manufacturer = ReadAttribute(*usb / "manufacturer");
  facts.product = ReadAttribute(*usb / "product");
  facts.serial = ReadAttribute(*usb / "serial");
  return facts;
}

PortFacts ReadPortFacts(const std::string& port) { return ReadSysfsFacts(port, DeviceTree{}); }

}  // namespace zorvik
