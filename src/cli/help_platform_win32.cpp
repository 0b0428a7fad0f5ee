#include "help_platform.h"

namespace zorvik::cli {
namespace {

// As cmd takes them: a lone "%" stays as it is at its prompt.
constexpr std::string_view kExamples[] = {
    "zorvik-cli ports",
    "zorvik-cli capture --port COM5 -o screen.png",
    "zorvik-cli capture --raw C:\\Shots\\screen.raw --scale 2 -o C:\\Shots\\big.bmp",
    "zorvik-cli capture --count 3 -o C:\\Shots\\menu-%03d.png",
    "zorvik-cli capture -q -o - > screen.png",
    "zorvik-cli convert --format bmp *.raw",
};

constexpr HelpPlatform kHelp{"COM5", Msg::kLanguageNoteWindows, "> ", kExamples};

}  // namespace

const HelpPlatform& ThisPlatformsHelp() { return kHelp; }

}  // namespace zorvik::cli
