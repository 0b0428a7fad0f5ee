#include "help_text.h"

#include "settings/settings.h"

namespace zorvik::cli {
namespace {

constexpr std::string_view kToolUsage = "usage: zorvik-cli <capture|convert|ports> [options]";
constexpr std::string_view kCaptureUsage =
    "usage: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims] [--dir D]\n"
    "                          [-o FILE] [--raw FILE] [--scale K]\n"
    "                          [--count N [--interval S]]";
constexpr std::string_view kConvertUsage =
    "usage: zorvik-cli convert RAW... [-o OUT] [--format png|bmp] [--scale K]";
constexpr std::string_view kPortsUsage =
    "usage: zorvik-cli ports [--probe [--baud N] [--only] [PORT...]]";

constexpr std::string_view kToolHelp =
    "Usage: zorvik-cli <command> [options]\n"
    "\n"
    "Takes a picture of a phone's screen over a serial cable.\n"
    "\n"
    "Commands:\n"
    "  capture   capture the phone's screen into a PNG or BMP file\n"
    "  convert   turn stored raw screen files into PNG or BMP files\n"
    "  ports     list the serial ports that can be opened\n"
    "  help      show the help of a command: zorvik-cli help COMMAND\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  a capture or conversion failed\n"
    "  2  a usage error\n"
    "\n";

// After the settings file's description.
constexpr std::string_view kToolHelpEnd =
    "The command line takes its defaults from the window's settings file, reads it\n"
    "and never writes it; each option of capture overrides its key.\n"
    "\n"
    "Examples:\n"
    "  $ zorvik-cli ports\n"
    "  $ zorvik-cli capture --port /dev/ttyUSB0 -o screen.png\n"
    "  $ zorvik-cli capture --raw screen.raw -o - | display -\n"
    "  $ zorvik-cli convert --format bmp -o pictures/ *.raw\n";

constexpr std::string_view kCaptureHelp =
    "usage: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims] [--dir D]\n"
    "                          [-o FILE] [--raw FILE] [--scale K]\n"
    "                          [--count N [--interval S]]\n"
    "\n"
    "Captures the phone's screen: the phone saves a copy of its screen, which is\n"
    "read back over the cable, written out and then deleted on the phone.\n"
    "\n"
    "Options (each overrides its key of zorvik.ini):\n"
    "  --port P        the serial port, e.g. /dev/ttyUSB0       [General] ComPort\n"
    "                  ('auto': the first port where a phone answers, as\n"
    "                  'zorvik-cli ports --probe' finds it)\n"
    "  --baud N        the line speed in bits per second        [General] BaudRate\n"
    "                  (115200 when the key is missing)\n"
    "  --pims          switch the phone's PIMS&FM mode on       [General] PIMS_mode=1\n"
    "  --no-pims       leave PIMS&FM mode alone\n"
    "  --dir D         the phone directory of the screen copy   [Phone] ImagePath\n"
    "                  (\"/\" when the key is missing)\n"
    "  -o, --output FILE\n"
    "                  write the picture to FILE, replacing it; the format follows\n"
    "                  the extension, .png or .bmp; '-' writes PNG to standard output\n"
    "  --raw FILE      also keep the file received from the phone, byte for byte\n"
    "  --scale K       write the picture K times larger (1 to 8), each pixel a\n"
    "                  K x K block, never smoothed; --raw keeps the phone's bytes\n"
    "  --count N       take N pictures, each a whole capture; 0 goes on until\n"
    "                  Ctrl-C. With N other than 1, -o and --raw are patterns with\n"
    "                  one number field, counted from 1: -o shots/menu-%03d.png\n"
    "                  writes menu-001.png, menu-002.png ...\n"
    "  --interval S    start each capture S seconds (such as 2 or 0.5; default 0)\n"
    "                  after the one before started, or at once when that one took\n"
    "                  longer\n"
    "  -h, --help      show this help\n"
    "\n"
    "Without -o the picture goes to screenshot-YYYYMMDD-HHMMSS.png in the current\n"
    "folder, with -2, -3 ... added rather than replacing a file. The path written\n"
    "is printed on standard output; progress and messages go to standard error.\n"
    "The folders of the pictures must take new files before anything is sent.\n"
    "\n"
    "A failed capture in a series is reported and the series goes on; the last\n"
    "line on standard error sums the series up. The exit status is 0 only when\n"
    "every capture succeeded.\n";

constexpr std::string_view kConvertHelp =
    "usage: zorvik-cli convert RAW... [-o OUT] [--format png|bmp] [--scale K]\n"
    "\n"
    "Turns stored raw screen files (176 x 220 words of 32 bits) into pictures.\n"
    "A file shorter than a frame fills its start, the rest stays black; of a\n"
    "longer one only the first frame is used.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT  with one RAW: the picture's file ('-' for standard output)\n"
    "                    or a folder; with several: the folder for the pictures.\n"
    "                    Without it each picture goes beside its raw file.\n"
    "  --format F        png or bmp (default: the extension of OUT, else png)\n"
    "  --scale K         each picture K times larger (1 to 8), in K x K blocks\n"
    "  -h, --help        show this help\n"
    "\n"
    "Each picture is named after its raw file and replaces a file of that name.\n"
    "The paths written are printed on standard output.\n";

constexpr std::string_view kPortsHelp =
    "usage: zorvik-cli ports [--probe [--baud N] [--only] [PORT...]]\n"
    "\n"
    "Lists the serial ports that can be opened now, one a line, together with the\n"
    "port stored in zorvik.ini when it is a device that opens. Each line holds the\n"
    "port's name and, after a tab, what the system knows of it: USB ids, maker,\n"
    "product, serial number and the stable /dev/serial/by-id/ name on Linux, the\n"
    "device's name on Windows. Nothing is sent to any port.\n"
    "\n"
    "Options:\n"
    "  --probe     list only the ports where a phone answers \"AT\" with \"OK\"\n"
    "              within a second; the PORTs named are tried too, after the\n"
    "              list (a pseudo-terminal, a by-id link). A port that another\n"
    "              program holds is skipped with a note on standard error\n"
    "  --baud N    the probe's line speed     [General] BaudRate (115200)\n"
    "  --only      probe the PORTs named and not the port list\n"
    "  -h, --help  show this help\n";

}  // namespace

std::string HelpText(Topic topic, const std::string& settingsPath) {
  switch (topic) {
    case Topic::kCapture:
      return std::string(kCaptureHelp);
    case Topic::kConvert:
      return std::string(kConvertHelp);
    case Topic::kPorts:
      return std::string(kPortsHelp);
    case Topic::kTool:
      break;
  }
  return std::string(kToolHelp) + SettingsFileHelp(settingsPath) + std::string(kToolHelpEnd);
}

std::string_view UsageLine(Topic topic) {
  switch (topic) {
    case Topic::kCapture:
      return kCaptureUsage;
    case Topic::kConvert:
      return kConvertUsage;
    case Topic::kPorts:
      return kPortsUsage;
    case Topic::kTool:
      break;
  }
  return kToolUsage;
}

std::string_view VersionText() { return "zorvik-cli " ZORVIK_VERSION "\n"; }

}  // namespace zorvik::cli
