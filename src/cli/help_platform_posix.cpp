/*
 * Supplies the POSIX values that HelpText puts into the help, all of them compile-time constants.
 */
#include "help_platform.h"

namespace zorvik::cli {
namespace {

constexpr std::string_view kExamples[] = {
    "zorvik-cli ports",
    "zorvik-cli capture --port /dev/ttyUSB0 -o screen.png",
    "zorvik-cli capture --raw screen.raw --scale 2 -o big.bmp",
    "mkdir -p shots && zorvik-cli capture --count 3 -o shots/menu-%03d.png",
    "zorvik-cli capture -q -o - | wc -c",
    "zorvik-cli convert --format bmp *.raw",
};

constexpr HelpPlatform kHelp{"/dev/ttyUSB0", Msg::kLanguageNotePosix, "$ ", kExamples};

}  // namespace

// The reference, and the span of examples inside it, stay valid for the whole run, since both
// tables are static.
const HelpPlatform& ThisPlatformsHelp() { return kHelp; }

}  // namespace zorvik::cli
