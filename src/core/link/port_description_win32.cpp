// Port descriptions from the device manager's records (SetupAPI): the
// friendly name Windows shows for the device, and the USB ids and serial
// number in its hardware and instance ids.
#include <windows.h>
// After windows.h, which it needs.
#include <setupapi.h>

#include <array>
#include <memory>

#include "link/port_description.h"
#include "sys/wide_text_win32.h"

namespace zorvik {
namespace {

// GUID_DEVCLASS_PORTS, the class of COM and LPT ports, spelled out so that
// no library has to define it.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

constexpr DWORD kTextChars = 512;

struct DeviceListCloser {
  void operator()(HDEVINFO list) const { SetupDiDestroyDeviceInfoList(list); }
};
using DeviceList = std::unique_ptr<std::remove_pointer_t<HDEVINFO>, DeviceListCloser>;

// A text property; of a list of texts (the hardware ids), the first.
std::string Property(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
  std::array<wchar_t, kTextChars + 1> text{};
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type,
                                         reinterpret_cast<BYTE*>(text.data()),
                                         kTextChars * sizeof(wchar_t), nullptr) ||
      (type != REG_SZ && type != REG_MULTI_SZ)) {
    return {};
  }
  return WideToUtf8(text.data());
}

std::string InstanceId(HDEVINFO list, SP_DEVINFO_DATA& device) {
  std::array<wchar_t, kTextChars + 1> text{};
  if (!SetupDiGetDeviceInstanceIdW(list, &device, text.data(), kTextChars, nullptr)) return {};
  return WideToUtf8(text.data());
}

// The "PortName" value of the device's key: "COM3".
std::string PortNameOf(HDEVINFO list, SP_DEVINFO_DATA& device) {
  const HKEY key = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  std::array<wchar_t, kTextChars + 1> text{};
  DWORD type = 0;
  DWORD size = kTextChars * sizeof(wchar_t);
  const LONG result = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                       reinterpret_cast<BYTE*>(text.data()), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return {};
  return WideToUtf8(text.data());
}

}  // namespace

PortFacts ReadPortFacts(const std::string& port) {
  PortFacts facts;
  const HDEVINFO found = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
  if (found == INVALID_HANDLE_VALUE) return facts;
  const DeviceList list(found);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(list.get(), i, &device); ++i) {
    if (PortNameOf(list.get(), device) != port) continue;
    facts.friendlyName = Property(list.get(), device, SPDRP_FRIENDLYNAME);
    ParseWindowsDeviceIds(Property(list.get(), device, SPDRP_HARDWAREID),
                          InstanceId(list.get(), device), facts);
    break;
  }
  return facts;
}

}  // namespace zorvik
