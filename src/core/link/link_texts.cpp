// The reasons the port backends give for a port that does not open, in
// every language: a row an id, English first, then Russian.
#include "link/port_backend.h"
#include "text/fill_in.h"
#include "text/text_table.h"

namespace zorvik {
namespace {

enum class LinkText {
  kNotASerialPort,  // {1}: the system's reason
  kSpeedNotTaken,   // {1}: the speed
  kInUse,
  kHandleOutOfRange,
  kEnd,
};

constexpr text::InEveryLanguage<LinkText> kTexts[] = {
    {LinkText::kNotASerialPort, "not a serial port: {1}", "не последовательный порт: {1}"},
    {LinkText::kSpeedNotTaken, "the port does not take {1} bit/s",
     "порт не принимает скорость {1} бит/с"},
    {LinkText::kInUse, "in use by another program", "занят другой программой"},
    {LinkText::kHandleOutOfRange, "the system gave a handle out of the 32-bit range",
     "система выдала описатель вне 32-битного диапазона"},
};
static_assert(text::IsComplete(kTexts));

std::string Said(LinkText id, std::initializer_list<std::string_view> values = {}) {
  return FillIn(text::Lookup(kTexts, id, LanguageInUse()), values);
}

}  // namespace

std::string NotASerialPort(std::string_view systemReason) {
  return Said(LinkText::kNotASerialPort, {systemReason});
}

std::string SpeedNotTaken(std::int32_t baud) {
  return Said(LinkText::kSpeedNotTaken, {std::to_string(baud)});
}

std::string InUseByAnotherProgram() { return Said(LinkText::kInUse); }

std::string HandleOutOfRange() { return Said(LinkText::kHandleOutOfRange); }

}  // namespace zorvik
