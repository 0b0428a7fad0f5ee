// The command line of zorvik-cli, parsed without I/O: the arguments become
// one Command, or a usage error with the message to print.
//
// Options take their value as the next argument or after "=" (--port=P);
// "--" ends the options. A repeated option keeps its last value, so that a
// script can append an override.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "frame/image_format.h"

namespace zorvik::cli {

// What `-o -` names: the image goes to standard output.
inline constexpr std::string_view kStdoutName = "-";
// What `--port auto` names: the first port where a phone answers.
inline constexpr std::string_view kAutoPort = "auto";
// A raw file named "-" is read from standard input.
inline constexpr std::string_view kStdinName = "-";

enum class Topic { kTool, kCapture, kConvert, kPorts };

// How much a command says on standard error: -q, nothing but errors; -v,
// every step and every line to and from the phone.
enum class Verbosity { kQuiet, kNormal, kVerbose };

// Every field left empty takes its value from the settings file.
struct CaptureCommand {
  std::optional<std::string> port;
  std::optional<std::string> baudText;  // a positive decimal number
  std::optional<bool> pims;
  std::optional<std::string> dir;
  // A .png or .bmp path, a folder (told at run time) or kStdoutName.
  std::optional<std::string> output;
  std::optional<std::string> raw;
  std::optional<ImageFormat> format;  // --format; else the output's extension, else PNG
  // A series: this many captures (0: until Ctrl-C), each starting this long
  // after the one before started. With a count other than 1 the names above
  // are patterns with one number field.
  std::optional<std::int64_t> count;
  std::optional<std::int64_t> intervalMs;
  std::optional<int> scale;  // kMinScale to kMaxScale
  Verbosity verbosity = Verbosity::kNormal;
};

struct ConvertCommand {
  std::vector<std::string> inputs;    // at least one
  std::optional<std::string> output;  // a file for one input, else a folder
  std::optional<ImageFormat> format;  // --format; else the output's extension, else PNG
  std::optional<int> scale;           // kMinScale to kMaxScale
  Verbosity verbosity = Verbosity::kNormal;
};

// The values of --count, --interval and --scale; nothing when they are no
// such value. An interval is seconds with an optional fraction ("0.5").
std::optional<std::int64_t> ParseCount(std::string_view text);
std::optional<std::int64_t> ParseIntervalMs(std::string_view text);
std::optional<int> ParseScale(std::string_view text);

struct PortsCommand {
  bool probe = false;                   // only the ports where a phone answers
  std::vector<std::string> named;       // further ports to probe (a pseudo-terminal)
  bool onlyNamed = false;               // --only: probe the named ports alone
  std::optional<std::string> baudText;  // the probe's speed; else the settings file's
  Verbosity verbosity = Verbosity::kNormal;
};

struct HelpCommand {
  Topic topic = Topic::kTool;
};

struct VersionCommand {};

struct UsageError {
  std::string message;
  Topic topic = Topic::kTool;  // whose usage line to show with it
};

using Command = std::variant<CaptureCommand, ConvertCommand, PortsCommand, HelpCommand,
                             VersionCommand, UsageError>;

// `args` are the arguments after the program's name.
Command ParseCommandLine(std::span<const std::string> args);

// Why `name` can't name the files of a series (one number field exactly),
// as a usage error's message; nothing when it can.
std::optional<std::string> SeriesNameProblem(const std::string& name);

}  // namespace zorvik::cli
