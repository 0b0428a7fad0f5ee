/*
 * Turns the arguments after the program's name into one Command: a parsed command, a request for
 * help or the version, or a UsageError. ParseCommandLine picks the parser by the first word, and
 * that parser walks the rest through one ArgCursor. Each parser fills its command in a loop over
 * the arguments and then checks what depends on several options together, so their order on the
 * line does not matter there. The first error found is returned and ends the parsing.
 */
#include "cli_options.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "frame/rgb_image.h"
#include "messages.h"
#include "output_pattern.h"
#include "text/decimal.h"

namespace zorvik::cli {
namespace {

// "png" and "bmp", as --format takes them.
std::optional<ImageFormat> FormatByName(std::string_view name) {
  if (name == "png") return ImageFormat::kPng;
  if (name == "bmp") return ImageFormat::kBmp;
  return std::nullopt;
}

// Walks the arguments of one command, splitting "--name=value" and handing out
// option values, so that each command's parser only says what its options are.
class ArgCursor {
 public:
  explicit ArgCursor(std::span<const std::string> args) : args_(args) {}

  bool Done() const { return index_ >= args_.size(); }

  // The next argument; for "--name=value" only "--name", the value kept back
  // for Value().
  std::string_view Next() {
    // Call only while Done() is false: the index is not checked here.
    std::string_view arg = args_[index_++];
    inlineValue_.reset();
    if (!optionsEnded_ && arg.starts_with("--")) {
      // The first "=" splits, so "--dir=a=b" has the value "a=b". Short options are not split:
      // "-o=x" stays whole and ends as an unknown option. After "--" nothing is split, so a file
      // named "--a=b" keeps its name.
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        inlineValue_ = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    return arg;
  }

  // The value of the option just returned by Next(), or nothing when the
  // arguments end first or the next one is a long option itself (a value
  // forgotten, not a port named "--baud").
  std::optional<std::string> Value() {
    // An inline value may be empty: "--dir=" yields an empty string, not nothing, which is why the
    // parsers test for emptiness themselves.
    if (inlineValue_) {
      std::string value(*inlineValue_);
      inlineValue_.reset();
      return value;
    }
    // Only two dashes stop a value: "-o -" yields "-", and "--count -1" yields "-1" for ParseCount
    // to judge. A value that begins with "--" has to be written as "--name=value".
    if (Done() || std::string_view(args_[index_]).starts_with("--")) return std::nullopt;
    return args_[index_++];
  }

  // True when the option just returned was written as "--name=value": a
  // switch given a value that way is a usage error.
  bool HasInlineValue() const { return inlineValue_.has_value(); }

  bool OptionsEnded() const { return optionsEnded_; }
  void EndOptions() { optionsEnded_ = true; }

 private:
  // The strings stay the caller's and must outlive the cursor: the views from Next() and the
  // inline value point into them.
  std::span<const std::string> args_;
  std::size_t index_ = 0;
  std::optional<std::string_view> inlineValue_;
  bool optionsEnded_ = false;
};

// A lone "-" is not an option, so ParseConvert takes it as an input; an empty argument is not one
// either.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

UsageError Usage(Topic topic, Msg msg, std::string_view value = {}) {
  return {Text(msg, {value}), topic};
}

UsageError MissingValue(std::string_view option, Topic topic) {
  return Usage(topic, Msg::kNeedsValue, option);
}

UsageError UnknownOption(std::string_view option, Topic topic) {
  return Usage(topic, Msg::kUnknownOption, option);
}

UsageError NoValueAllowed(std::string_view option, Topic topic) {
  return Usage(topic, Msg::kTakesNoValue, option);
}

// A line speed: a whole positive decimal number that fits 32 bits.
bool IsBaud(std::string_view text) {
  return ParseWholeNumber(text, 1, std::numeric_limits<std::int32_t>::max()).has_value();
}

// "--" ends the options; true when `arg` was it.
bool TakeEndOfOptions(ArgCursor& cursor, std::string_view arg) {
  // Only the first "--" is swallowed; a second one is an ordinary argument.
  if (cursor.OptionsEnded() || arg != "--") return false;
  cursor.EndOptions();
  return true;
}

// -q and -v, which every command takes; true when `arg` was one of them.
bool TakeVerbosity(std::string_view arg, Verbosity& verbosity) {
  if (arg == "-q" || arg == "--quiet") {
    verbosity = Verbosity::kQuiet;
  } else if (arg == "-v" || arg == "--verbose") {
    verbosity = Verbosity::kVerbose;
  } else {
    return false;
  }
  return true;
}

// With a count other than 1 each name must number its pictures; a folder
// given with -o needs none, and is told only at run time.
std::optional<UsageError> SeriesNameError(const CaptureCommand& command) {
  constexpr Topic kTopic = Topic::kCapture;
  // No --count means one picture. A count of 0 is not 1, so it needs numbered names too.
  if (command.count.value_or(1) == 1) return std::nullopt;
  if (command.output && *command.output == kStdoutName) {
    return Usage(kTopic, Msg::kSeriesNotToStdout);
  }
  if (command.raw) {
    if (std::optional<std::string> problem = SeriesNameProblem(*command.raw)) {
      return UsageError{std::move(*problem), kTopic};
    }
  }
  return std::nullopt;
}

Command ParseCapture(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kCapture;
  CaptureCommand command;
  // These stay text until the loop ends, so the last of a repeated option wins and only that one
  // is judged: "--count x --count 3" is a count of 3.
  std::optional<std::string> countText;
  std::optional<std::string> intervalText;
  std::optional<std::string> scaleText;
  std::optional<std::string> formatText;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    // Has to come before the option tests, as "--" itself looks like an option and would be
    // reported as unknown.
    if (TakeEndOfOptions(cursor, arg)) continue;
    if (cursor.OptionsEnded() || !IsOption(arg)) {
      return Usage(kTopic, Msg::kUnexpectedArgument, arg);
    }
    // Help returns at once, ahead of the checks after the loop: "--port= --help" shows the help,
    // not the error about the empty port.
    if (IsHelp(arg)) return HelpCommand{kTopic};

    if (arg == "--pims" || arg == "--no-pims") {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      command.pims = arg == "--pims";
      continue;
    }
    if (TakeVerbosity(arg, command.verbosity)) {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      continue;
    }

    // Points at the place for this option's value, so that fetching the value and reporting a
    // missing one are written once for all of them.
    std::optional<std::string>* target = nullptr;
    if (arg == "--port")
      target = &command.port;
    else if (arg == "--baud")
      target = &command.baudText;
    else if (arg == "--dir")
      target = &command.dir;
    else if (arg == "-o" || arg == "--output")
      target = &command.output;
    else if (arg == "--raw")
      target = &command.raw;
    else if (arg == "--count")
      target = &countText;
    else if (arg == "--interval")
      target = &intervalText;
    else if (arg == "--scale")
      target = &scaleText;
    else if (arg == "--format")
      target = &formatText;
    else
      return UnknownOption(arg, kTopic);

    std::optional<std::string> value = cursor.Value();
    if (!value) return MissingValue(arg, kTopic);
    *target = std::move(*value);
  }

  if (command.port && command.port->empty()) return Usage(kTopic, Msg::kPortNeedsName);
  if (command.baudText && !IsBaud(*command.baudText)) {
    return Usage(kTopic, Msg::kBaudNeedsSpeed, *command.baudText);
  }
  // An empty directory would make the phone's directory change fail without a word.
  if (command.dir && command.dir->empty()) return Usage(kTopic, Msg::kDirNeedsDir);
  // Parses and stores in one step. The test is whether a value came back, not whether it is
  // nonzero, so a count of 0 passes.
  if (countText && !(command.count = ParseCount(*countText))) return Usage(kTopic, Msg::kBadCount);
  if (intervalText && !(command.intervalMs = ParseIntervalMs(*intervalText))) {
    return Usage(kTopic, Msg::kBadInterval);
  }
  if (scaleText && !(command.scale = ParseScale(*scaleText))) return Usage(kTopic, Msg::kBadScale);
  if (formatText && !(command.format = FormatByName(*formatText))) {
    return Usage(kTopic, Msg::kFormatIsPngOrBmp, *formatText);
  }
  // Alone it would space nothing: say so rather than wait for nothing.
  if (command.intervalMs && command.count.value_or(1) == 1) {
    return Usage(kTopic, Msg::kIntervalNeedsCount);
  }
  // Names "-o" even if "--output" was typed, as the spelling is not kept past the loop.
  if (command.output && command.output->empty()) return Usage(kTopic, Msg::kNeedsName, "-o");
  if (command.raw && (command.raw->empty() || *command.raw == kStdoutName)) {
    return Usage(kTopic, Msg::kRawNeedsName);
  }
  // Last, since it needs the parsed count and a --raw name already known not to be empty.
  if (std::optional<UsageError> error = SeriesNameError(command)) return *error;
  return command;
}

Command ParseConvert(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kConvert;
  ConvertCommand command;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    if (TakeEndOfOptions(cursor, arg)) continue;
    // After "--" even a name that begins with a dash is an input.
    if (cursor.OptionsEnded() || !IsOption(arg)) {
      command.inputs.emplace_back(arg);
      continue;
    }
    if (IsHelp(arg)) return HelpCommand{kTopic};
    if (TakeVerbosity(arg, command.verbosity)) {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      continue;
    }

    if (arg == "-o" || arg == "--output") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      if (value->empty()) return Usage(kTopic, Msg::kNeedsName, arg);
      command.output = std::move(*value);
    } else if (arg == "--scale") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      // Judged at once, unlike in ParseCapture: "--scale x --scale 2" fails here on the first
      // value.
      command.scale = ParseScale(*value);
      if (!command.scale) return Usage(kTopic, Msg::kBadScale);
    } else if (arg == "--format") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      command.format = FormatByName(*value);
      if (!command.format) {
        return Usage(kTopic, Msg::kFormatIsPngOrBmp, *value);
      }
    } else {
      return UnknownOption(arg, kTopic);
    }
  }

  if (command.inputs.empty()) return Usage(kTopic, Msg::kNoRawFile);
  if (command.output && *command.output == kStdoutName && command.inputs.size() > 1) {
    return Usage(kTopic, Msg::kStdoutTakesOne);
  }
  // Standard input named twice counts as two inputs and is refused as well.
  const bool fromStdin =
      std::find(command.inputs.begin(), command.inputs.end(), kStdinName) != command.inputs.end();
  if (fromStdin && command.inputs.size() > 1) return Usage(kTopic, Msg::kStdinAlone);
  return command;
}

Command ParsePorts(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kPorts;
  PortsCommand command;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    if (TakeEndOfOptions(cursor, arg)) continue;
    if (cursor.OptionsEnded() || !IsOption(arg)) {
      command.named.emplace_back(arg);
      continue;
    }
    if (IsHelp(arg)) return HelpCommand{kTopic};
    if (TakeVerbosity(arg, command.verbosity)) {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      continue;
    }
    if (arg == "--probe" || arg == "--only") {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      (arg == "--probe" ? command.probe : command.onlyNamed) = true;
    } else if (arg == "--baud") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      command.baudText = std::move(*value);
    } else {
      return UnknownOption(arg, kTopic);
    }
  }
  // Past this check, names, --only or --baud imply --probe, so the checks below need not ask
  // again.
  if (!command.probe && (command.baudText || command.onlyNamed || !command.named.empty())) {
    return Usage(kTopic, Msg::kProbeOnlyOptions);
  }
  if (command.onlyNamed && command.named.empty()) return Usage(kTopic, Msg::kOnlyNeedsPorts);
  if (command.baudText && !IsBaud(*command.baudText)) {
    return Usage(kTopic, Msg::kBaudNeedsSpeed, *command.baudText);
  }
  if (std::any_of(command.named.begin(), command.named.end(),
                  [](const std::string& port) { return port.empty(); })) {
    return Usage(kTopic, Msg::kProbeNeedsNames);
  }
  return command;
}

}  // namespace

std::optional<std::string> SeriesNameProblem(const std::string& name) {
  const int fields = NumberFieldCount(name);
  // Exactly one number field is right; a negative count stands for a bad percent sign, and the
  // other counts each get their own message.
  if (fields == 1) return std::nullopt;
  if (fields < 0) return Text(Msg::kSeriesBadPercent, {name});
  if (fields == 0) return Text(Msg::kSeriesNoField, {name});
  return Text(Msg::kSeriesFields, static_cast<std::uint64_t>(fields),
              {name, std::to_string(fields)});
}

std::optional<std::int64_t> ParseCount(std::string_view text) {
  return ParseWholeNumber(text, 0, std::numeric_limits<std::int64_t>::max());
}

std::optional<std::int64_t> ParseIntervalMs(std::string_view text) {
  // Whole seconds, then at most the milliseconds of the fraction.
  constexpr std::size_t kMaxWholeDigits = 7;  // some 115 days
  const std::size_t dot = text.find('.');
  // Without a dot `dot` is npos, and substr then takes the whole text.
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  auto digitsOnly = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // digitsOnly holds for an empty part, hence the separate tests for emptiness: ".5" and "5." are
  // both refused. A second dot falls into the fraction and fails there as a non-digit, as a sign
  // does in the whole part.
  if (whole.empty() || whole.size() > kMaxWholeDigits || !digitsOnly(whole) ||
      !digitsOnly(fraction) || (dot != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  std::int64_t ms = 0;
  // Seven digits give at most 9999999, so the milliseconds stay below ten thousand million: too
  // many for 32 bits, no risk of overflow in 64.
  for (const char c : whole) ms = ms * 10 + (c - '0');
  ms *= 1000;
  // The digits weigh 100, 10 and 1 ms: "2.5" gives 2000 + 500 = 2500. Further digits are checked
  // but dropped, not rounded: "1.0629" gives 1062.
  std::int64_t scale = 100;
  for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) {
    ms += (fraction[i] - '0') * scale;
  }
  return ms;
}

std::optional<int> ParseScale(std::string_view text) {
  const std::optional<std::int64_t> scale = ParseWholeNumber(text, kMinScale, kMaxScale);
  if (!scale) return std::nullopt;
  // The cast comes after the range check, so it narrows only a value between kMinScale and
  // kMaxScale.
  return static_cast<int>(*scale);
}

Command ParseCommandLine(std::span<const std::string> args) {
  if (args.empty()) return Usage(Topic::kTool, Msg::kNoCommand);
  const std::string_view first = args.front();
  // subspan(1) needs at least one argument, which the test for an empty line ensures.
  ArgCursor rest(args.subspan(1));

  if (IsHelp(first)) return HelpCommand{Topic::kTool};
  if (first == "--version" || first == "-V") return VersionCommand{};
  if (first == "help") {
    if (args.size() == 1) return HelpCommand{Topic::kTool};
    // Only the word after "help" is looked at; further ones are ignored.
    const std::string_view topic = args[1];
    if (topic == "capture") return HelpCommand{Topic::kCapture};
    if (topic == "convert") return HelpCommand{Topic::kConvert};
    if (topic == "ports") return HelpCommand{Topic::kPorts};
    return Usage(Topic::kTool, Msg::kNoHelpFor, topic);
  }
  if (first == "capture") return ParseCapture(rest);
  if (first == "convert") return ParseConvert(rest);
  if (first == "ports") return ParsePorts(rest);
  // Options belong after the command: "-v capture" ends here as an unknown option, not as an
  // unknown command.
  if (IsOption(first)) return UnknownOption(first, Topic::kTool);
  return Usage(Topic::kTool, Msg::kUnknownCommand, first);
}

}  // namespace zorvik::cli
