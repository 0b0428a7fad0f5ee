// zorvik-vphone: the virtual phone. It answers the capture dialogue on a
// pseudo-terminal, for trying Zorvik without a phone and for the tests.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sys/standard_streams.h"
#include "vphone/phone_model.h"
#include "vphone/pty_server.h"
#include "vphone/test_card.h"
#include "vphone/vphone_options.h"

namespace {

// The whole file, or nothing after a message with the OS's reason.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "zorvik-vphone: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "zorvik-vphone: cannot read %s: %s\n", path.c_str(),
                   std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvik::vphone;
  // Before the terminal is opened: a closed standard output would take its
  // place, and the path printed would go to the client.
  zorvik::PrepareStandardStreams();
  const std::vector<std::string> args(argv + 1, argv + argc);
  OptionsResult parsed = ParseVphoneOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "zorvik-vphone: %s\nTry 'zorvik-vphone --help'.\n", parsed.error.c_str());
    return 2;
  }
  VphoneOptions& options = *parsed.options;
  if (options.help || options.version) {
    const std::string text = options.help ? VphoneHelpText() : std::string(VphoneVersionText());
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.rawFile) {
    std::optional<std::vector<std::uint8_t>> screen = ReadWholeFile(*options.rawFile);
    if (!screen) return 1;
    options.phone.screen = std::move(*screen);
  } else {
    options.phone.screen = MakeTestCard();
  }

  if (options.planFile) {
    const std::optional<std::vector<std::uint8_t>> text = ReadWholeFile(*options.planFile);
    if (!text) return 1;
    PlanResult plan =
        ParsePlan(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (!plan.error.empty()) {
      std::fprintf(stderr, "zorvik-vphone: %s: %s\n", options.planFile->c_str(),
                   plan.error.c_str());
      return 2;
    }
    options.phone.plan = std::move(plan.plan);
  }
  PhoneModel phone(std::move(options.phone));
  return ServePhone(phone, {options.linkPath, options.logPath, options.baud});
}
