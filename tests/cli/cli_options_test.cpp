// The command line as a table: arguments in, the command (or usage error) out.
#include "cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace zorvik::cli {
namespace {

// An option that was not given shows as "~", which keeps it apart from one given with a value:
// "capture -o -" prints out=- where plain "capture" prints out=~.
std::string Opt(const std::optional<std::string>& value) { return value ? *value : "~"; }

// The switch has no default, so a compiler that checks switches over enums can point out a topic
// added later. kTool breaks out to the last return, which also gives every path a value.
std::string TopicName(Topic topic) {
  switch (topic) {
    case Topic::kCapture:
      return "capture";
    case Topic::kConvert:
      return "convert";
    case Topic::kPorts:
      return "ports";
    case Topic::kTool:
      break;
  }
  return "tool";
}

// The word brings its own leading space, so a caller can append the result without a test: "ports"
// becomes "ports verbose", and normal verbosity adds nothing at all.
std::string Said(Verbosity verbosity) {
  switch (verbosity) {
    case Verbosity::kQuiet:
      return " quiet";
    case Verbosity::kVerbose:
      return " verbose";
    case Verbosity::kNormal:
      break;
  }
  return "";
}

// One line per command, every field shown, so that a row states all of it.
struct Describe {
  // std::visit picks the overload that fits the command held in the parser's result. An
  // alternative without a fitting overload would not compile, so a new command has to be described
  // here before its rows can be written.
  std::string operator()(const CaptureCommand& c) const {
    // Three states: not given, switched on by --pims, switched off by --no-pims. Absence is tested
    // first because the value may be read only when there is one.
    const std::string pims = !c.pims ? "~" : *c.pims ? "on" : "off";
    // These six fields are printed even when absent, so a row also proves that an option set
    // nothing besides its own field. The speed is shown as the text that was typed, not as a
    // number.
    std::string s = "capture port=" + Opt(c.port) + " baud=" + Opt(c.baudText) + " pims=" + pims +
                    " dir=" + Opt(c.dir) + " out=" + Opt(c.output) + " raw=" + Opt(c.raw);
    // The series' fields only when given, so that the other rows stay short.
    if (c.count) s += " count=" + std::to_string(*c.count);
    // The interval is held in whole milliseconds and a finer part is cut off, not rounded: 2.5
    // seconds print as 2500ms, and 0.0015 seconds, which are 1.5 ms, print as 1ms.
    if (c.intervalMs) s += " interval=" + std::to_string(*c.intervalMs) + "ms";
    if (c.scale) s += " scale=" + std::to_string(*c.scale);
    if (c.format) s += *c.format == ImageFormat::kPng ? " format=png" : " format=bmp";
    return s + Said(c.verbosity);
  }
  // The raw files come in the order they were given, wherever the options stood between them:
  // "convert -o x.png a.raw" prints "convert a.raw out=x.png format=~". Unlike in a capture row, a
  // missing format is shown, as "~".
  std::string operator()(const ConvertCommand& c) const {
    std::string s = "convert";
    for (const std::string& in : c.inputs) s += " " + in;
    const std::string format = !c.format ? "~" : *c.format == ImageFormat::kPng ? "png" : "bmp";
    // The parentheses are needed: "+" binds tighter than "?:", so without them the whole sum
    // before it would become the condition, and a string is none.
    return s + " out=" + Opt(c.output) + " format=" + format +
           (c.scale ? " scale=" + std::to_string(*c.scale) : "") + Said(c.verbosity);
  }
  // The speed is printed after the ports, wherever it was typed: "--probe /dev/pts/3 --baud 9600
  // /dev/pts/4" gives "ports --probe /dev/pts/3 /dev/pts/4 baud=9600". A row therefore shows that
  // names on both sides of an option are collected, in their order.
  std::string operator()(const PortsCommand& c) const {
    std::string s = c.probe ? "ports --probe" : "ports";
    if (c.onlyNamed) s += " --only";
    for (const std::string& port : c.named) s += " " + port;
    return s + (c.baudText ? " baud=" + *c.baudText : "") + Said(c.verbosity);
  }
  std::string operator()(const HelpCommand& c) const { return "help " + TopicName(c.topic); }
  std::string operator()(const VersionCommand&) const { return "version"; }
  // The topic stands before the message, so a row pins down which command the mistake is put down
  // to as well as the exact wording.
  std::string operator()(const UsageError& e) const {
    return "usage(" + TopicName(e.topic) + "): " + e.message;
  }
};

// The arguments start at the command, without the program's name. The expected text is the whole
// of what Describe prints, not a part to search for.
struct Row {
  std::vector<std::string> args;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Each argument gets its own brackets, which keeps an empty one or one with a space readable in a
// failure: [capture] [--dir] [/a b].
void PrintTo(const Row& row, std::ostream* os) {
  *os << "zorvik-cli";
  for (const std::string& arg : row.args) *os << " [" << arg << "]";
}

// The fixture holds no state. It only ties the row type to the one test body that the suites below
// run with their own tables.
class ParseTest : public ::testing::TestWithParam<Row> {};

// The whole line is compared, so a changed word in a usage message, a changed field or a changed
// order of ports fails the row.
TEST_P(ParseTest, GivesTheCommand) {
  const Row& row = GetParam();
  EXPECT_EQ(std::visit(Describe{}, ParseCommandLine(row.args)), row.expected);
}

// What a capture without options comes to. Rows whose options only add fields at the end append to
// it, and wrap it in std::string first because two character pointers cannot be added.
constexpr const char* kNoOptions = "capture port=~ baud=~ pims=~ dir=~ out=~ raw=~";

// "--" ends the options, which the rows show from both sides: in "ports -- --probe" the word is a
// port name, refused because nothing asked for a probe, while "ports --probe -- --odd" probes a
// port called --odd. A mistake before any command is known belongs to the tool, and one after it
// to that command.
INSTANTIATE_TEST_SUITE_P(
    Tool, ParseTest,
    ::testing::Values(
        Row{{}, "usage(tool): no command given"}, Row{{"--help"}, "help tool"},
        Row{{"-h"}, "help tool"}, Row{{"--version"}, "version"},
        Row{{"help", "capture"}, "help capture"},
        Row{{"help", "nonsense"},
            "usage(tool): help: unknown command 'nonsense'; the commands are capture, convert and "
            "ports"},
        Row{{"shoot"}, "usage(tool): unknown command 'shoot'"},
        Row{{"--port", "/dev/x"}, "usage(tool): unknown option '--port'"}, Row{{"ports"}, "ports"},
        Row{{"ports", "--help"}, "help ports"},
        Row{{"ports", "--all"}, "usage(ports): unknown option '--all'"},
        Row{{"ports", "extra"},
            "usage(ports): --baud, --only and port names go with --probe alone"},
        Row{{"ports", "--probe"}, "ports --probe"},
        Row{{"ports", "--probe", "/dev/pts/3", "--baud", "9600", "/dev/pts/4"},
            "ports --probe /dev/pts/3 /dev/pts/4 baud=9600"},
        Row{{"ports", "--", "--probe"},
            "usage(ports): --baud, --only and port names go with --probe alone"},
        Row{{"ports", "--probe", "--", "--odd"}, "ports --probe --odd"},
        Row{{"ports", "--probe", "--only", "a"}, "ports --probe --only a"},
        Row{{"ports", "--probe", "--only"}, "usage(ports): --only needs the ports to probe"},
        Row{{"ports", "--only", "a"},
            "usage(ports): --baud, --only and port names go with --probe alone"},
        Row{{"ports", "--baud", "9600"},
            "usage(ports): --baud, --only and port names go with --probe alone"},
        Row{{"ports", "--probe", "--baud", "x"},
            "usage(ports): --baud needs a line speed in bits per second, not 'x'"},
        Row{{"ports", "--probe=yes"}, "usage(ports): option '--probe' takes no value"},
        Row{{"ports", "--probe", ""}, "usage(ports): --probe needs port names, not an empty one"}));

// A value may follow its option or be joined to it by "=". A missing value and an empty one are
// told apart: "--port" needs a value, "--port=" needs a port name. An option that follows is not
// swallowed as the value, as "--port --baud 9600" shows, yet a lone "-" is a value for -o. Values
// keep their spelling, such as the capitals of shot.PNG. For the speed, zero, trailing letters and
// a number past 32 bits such as 99999999999 get the same message as a plain word.
INSTANTIATE_TEST_SUITE_P(
    Capture, ParseTest,
    ::testing::Values(
        Row{{"capture"}, kNoOptions}, Row{{"capture", "--help"}, "help capture"},
        // --help wins over what follows it, even a mistake.
        Row{{"capture", "--help", "--bogus"}, "help capture"},
        Row{{"capture", "--port", "/dev/ttyUSB0", "--baud", "57600", "--pims", "--dir", "/a b",
             "-o", "shot.PNG", "--raw", "shot.raw"},
            "capture port=/dev/ttyUSB0 baud=57600 pims=on dir=/a b out=shot.PNG raw=shot.raw"},
        Row{{"capture", "--port=/dev/ttyS1", "--baud=9600", "--output=x.bmp", "--dir=/"},
            "capture port=/dev/ttyS1 baud=9600 pims=~ dir=/ out=x.bmp raw=~"},
        Row{{"capture", "--no-pims"}, "capture port=~ baud=~ pims=off dir=~ out=~ raw=~"},
        // The last of repeated options counts, so that scripts can append overrides.
        Row{{"capture", "--pims", "--no-pims", "--port", "a", "--port", "b"},
            "capture port=b baud=~ pims=off dir=~ out=~ raw=~"},
        Row{{"capture", "-o", "-"}, "capture port=~ baud=~ pims=~ dir=~ out=- raw=~"},
        Row{{"capture", "--port"}, "usage(capture): option '--port' needs a value"},
        Row{{"capture", "--port", "--baud", "9600"},
            "usage(capture): option '--port' needs a value"},
        Row{{"capture", "-o"}, "usage(capture): option '-o' needs a value"},
        Row{{"capture", "--port="}, "usage(capture): --port needs a port name"},
        Row{{"capture", "--pims=1"}, "usage(capture): option '--pims' takes no value"},
        Row{{"capture", "--speed", "9600"}, "usage(capture): unknown option '--speed'"},
        Row{{"capture", "-x"}, "usage(capture): unknown option '-x'"},
        Row{{"capture", "shot.png"}, "usage(capture): unexpected argument 'shot.png'"},
        Row{{"capture", "--baud", "fast"},
            "usage(capture): --baud needs a line speed in bits per second, not 'fast'"},
        Row{{"capture", "--baud", "0"},
            "usage(capture): --baud needs a line speed in bits per second, not '0'"},
        Row{{"capture", "--baud", "115200x"},
            "usage(capture): --baud needs a line speed in bits per second, not '115200x'"},
        Row{{"capture", "--baud", "99999999999"},
            "usage(capture): --baud needs a line speed in bits per second, not '99999999999'"},
        Row{{"capture", "--dir="}, "usage(capture): --dir needs a directory"},
        // Whether -o names a folder or a file of a known format is told at run time.
        Row{{"capture", "-o", "shots"}, "capture port=~ baud=~ pims=~ dir=~ out=shots raw=~"},
        Row{{"capture", "--output="}, "usage(capture): option '-o' needs a name"},
        Row{{"capture", "--format", "bmp", "-o", "-"},
            "capture port=~ baud=~ pims=~ dir=~ out=- raw=~ format=bmp"},
        Row{{"capture", "--format", "jpg"}, "usage(capture): --format is png or bmp, not 'jpg'"},
        Row{{"capture", "--raw", "-"}, "usage(capture): --raw needs a file name"}));

// -q and -v in every command, the last of them counting.
INSTANTIATE_TEST_SUITE_P(
    Verbosity, ParseTest,
    ::testing::Values(
        Row{{"capture", "-q"}, std::string(kNoOptions) + " quiet"},
        Row{{"capture", "--verbose", "--quiet", "-v"}, std::string(kNoOptions) + " verbose"},
        Row{{"convert", "a.raw", "--quiet"}, "convert a.raw out=~ format=~ quiet"},
        Row{{"ports", "-v"}, "ports verbose"},
        Row{{"ports", "--quiet=yes"}, "usage(ports): option '--quiet' takes no value"}));

// The start that two messages share. It stops after an opening quote, so a row adds the name, the
// closing quote and the number of fields found: "a.raw' has none" or "%d-%d-%d.raw' has 3".
constexpr const char* kNeedsField =
    "usage(capture): with --count other than 1 each name needs one number field such as %03d "
    "(menu-%03d.png), and '";

// Any count other than 1 makes a series, 0 included: "--count=0" accepts an interval and has its
// --raw name checked for a field, while "--count 1" does neither. An interval needs digits on both
// sides of its point, so ".5", "5." and "1e3" are refused, as is the overlong 99999999. The scale
// is tested at its edges: 8 passes, 0 and 9 do not. A value such as "-1" reaches the option's own
// check instead of being read as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Series, ParseTest,
    ::testing::Values(
        Row{{"capture", "--count", "3", "-o", "shots/menu-%03d.png", "--interval", "2.5"},
            "capture port=~ baud=~ pims=~ dir=~ out=shots/menu-%03d.png raw=~ count=3 "
            "interval=2500ms"},
        Row{{"capture", "--count=0", "--interval=0"},
            std::string(kNoOptions) + " count=0 interval=0ms"},
        Row{{"capture", "--count", "5", "--interval", "0.0015", "--scale", "8"},
            std::string(kNoOptions) + " count=5 interval=1ms scale=8"},
        // One capture: a name without a field is a plain name, one with a field is numbered.
        Row{{"capture", "--count", "1", "-o", "-"},
            "capture port=~ baud=~ pims=~ dir=~ out=- raw=~ count=1"},
        Row{{"capture", "-o", "shot-%d.bmp"},
            "capture port=~ baud=~ pims=~ dir=~ out=shot-%d.bmp raw=~"},
        // The picture's pattern is told at run time, once it is known to be no folder.
        Row{{"capture", "--count", "2", "-o", "shot.png"},
            "capture port=~ baud=~ pims=~ dir=~ out=shot.png raw=~ count=2"},
        Row{{"capture", "--count", "2", "-o", "a-%d.png", "--raw", "a.raw"},
            kNeedsField + std::string("a.raw' has none")},
        Row{{"capture", "--count", "2", "--raw", "%d-%d-%d.raw"},
            kNeedsField + std::string("%d-%d-%d.raw' has 3")},
        Row{{"capture", "--count", "0", "--raw", "%s.raw"},
            "usage(capture): '%s.raw' has a '%' that begins no number field such as %03d; write "
            "'%%' for a '%' itself"},
        Row{{"capture", "--count", "2", "-o", "-"},
            "usage(capture): '-o -' takes one picture only: a series needs -o with a number "
            "field, or a folder"},
        // Alone, it would space nothing.
        Row{{"capture", "--interval", "2"},
            "usage(capture): --interval spaces the captures of a series: give --count with a "
            "number other than 1"},
        Row{{"capture", "--count", "1", "--interval", "2"},
            "usage(capture): --interval spaces the captures of a series: give --count with a "
            "number other than 1"},
        Row{{"capture", "--count", "-1"},
            "usage(capture): --count needs a whole number of captures, 0 or more"},
        Row{{"capture", "--count", "2x"},
            "usage(capture): --count needs a whole number of captures, 0 or more"},
        Row{{"capture", "--interval", "-1"},
            "usage(capture): --interval needs a time in seconds, such as 2 or 0.5"},
        Row{{"capture", "--interval", "1e3"},
            "usage(capture): --interval needs a time in seconds, such as 2 or 0.5"},
        Row{{"capture", "--interval", ".5"},
            "usage(capture): --interval needs a time in seconds, such as 2 or 0.5"},
        Row{{"capture", "--interval", "5."},
            "usage(capture): --interval needs a time in seconds, such as 2 or 0.5"},
        Row{{"capture", "--interval", "99999999"},
            "usage(capture): --interval needs a time in seconds, such as 2 or 0.5"},
        Row{{"capture", "--scale", "0"},
            "usage(capture): --scale needs a whole number from 1 to 8"},
        Row{{"capture", "--scale", "9"},
            "usage(capture): --scale needs a whole number from 1 to 8"},
        Row{{"capture", "--count"}, "usage(capture): option '--count' needs a value"},
        Row{{"convert", "a.raw", "--scale", "3"}, "convert a.raw out=~ format=~ scale=3"},
        Row{{"convert", "a.raw", "--scale", "1.5"},
            "usage(convert): --scale needs a whole number from 1 to 8"}));

// The output name and the format are passed on as given, and "~" shows that the parser filled in
// neither. Standard output takes one picture, so two raw files with "-o -" are refused while one
// passes. Options belong to their command: --raw is known to capture but unknown here.
INSTANTIATE_TEST_SUITE_P(
    Convert, ParseTest,
    ::testing::Values(
        Row{{"convert", "a.raw"}, "convert a.raw out=~ format=~"},
        Row{{"convert", "a.raw", "b.raw", "-o", "out", "--format", "bmp"},
            "convert a.raw b.raw out=out format=bmp"},
        Row{{"convert", "-o", "x.png", "a.raw"}, "convert a.raw out=x.png format=~"},
        Row{{"convert", "a.raw", "-o", "-"}, "convert a.raw out=- format=~"},
        // After "--" a name that looks like an option is a file.
        Row{{"convert", "--", "-odd.raw", "--help"}, "convert -odd.raw --help out=~ format=~"},
        Row{{"convert"}, "usage(convert): no raw file given"},
        Row{{"convert", "--format", "gif", "a.raw"},
            "usage(convert): --format is png or bmp, not 'gif'"},
        Row{{"convert", "a.raw", "b.raw", "-o", "-"},
            "usage(convert): '-o -' takes one raw file only"},
        Row{{"convert", "a.raw", "-o"}, "usage(convert): option '-o' needs a value"},
        Row{{"convert", "a.raw", "--raw", "x"}, "usage(convert): unknown option '--raw'"}));

}  // namespace
}  // namespace zorvik::cli
