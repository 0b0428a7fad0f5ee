#include "cli_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "messages.h"

namespace zorvik::cli {
namespace {

// Walks the arguments of one command, splitting "--name=value" and handing out
// option values, so that each command's parser only says what its options are.
class ArgCursor {
 public:
  explicit ArgCursor(std::span<const std::string> args) : args_(args) {}

  bool Done() const { return index_ >= args_.size(); }

  // The next argument; for "--name=value" only "--name", the value kept back
  // for Value().
  std::string_view Next() {
    std::string_view arg = args_[index_++];
    inlineValue_.reset();
    if (!optionsEnded_ && arg.starts_with("--")) {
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
    if (inlineValue_) {
      std::string value(*inlineValue_);
      inlineValue_.reset();
      return value;
    }
    if (Done() || std::string_view(args_[index_]).starts_with("--")) return std::nullopt;
    return args_[index_++];
  }

  // True when the option just returned was written as "--name=value": a
  // switch given a value that way is a usage error.
  bool HasInlineValue() const { return inlineValue_.has_value(); }

  bool OptionsEnded() const { return optionsEnded_; }
  void EndOptions() { optionsEnded_ = true; }

 private:
  std::span<const std::string> args_;
  std::size_t index_ = 0;
  std::optional<std::string_view> inlineValue_;
  bool optionsEnded_ = false;
};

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
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end && value > 0;
}

std::optional<ImageFormat> FormatByName(std::string_view name) {
  if (name == "png") return ImageFormat::kPng;
  if (name == "bmp") return ImageFormat::kBmp;
  return std::nullopt;
}

// "--" ends the options; true when `arg` was it.
bool TakeEndOfOptions(ArgCursor& cursor, std::string_view arg) {
  if (cursor.OptionsEnded() || arg != "--") return false;
  cursor.EndOptions();
  return true;
}

Command ParseCapture(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kCapture;
  CaptureCommand command;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    if (TakeEndOfOptions(cursor, arg)) continue;
    if (cursor.OptionsEnded() || !IsOption(arg)) {
      return Usage(kTopic, Msg::kUnexpectedArgument, arg);
    }
    if (IsHelp(arg)) return HelpCommand{kTopic};

    if (arg == "--pims" || arg == "--no-pims") {
      if (cursor.HasInlineValue()) return NoValueAllowed(arg, kTopic);
      command.pims = arg == "--pims";
      continue;
    }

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
  if (command.output && *command.output != kStdoutName && !FormatForPath(*command.output)) {
    return Usage(kTopic, Msg::kUnknownFormat, *command.output);
  }
  if (command.raw && (command.raw->empty() || *command.raw == kStdoutName)) {
    return Usage(kTopic, Msg::kRawNeedsName);
  }
  return command;
}

Command ParseConvert(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kConvert;
  ConvertCommand command;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    if (TakeEndOfOptions(cursor, arg)) continue;
    if (cursor.OptionsEnded() || !IsOption(arg)) {
      command.inputs.emplace_back(arg);
      continue;
    }
    if (IsHelp(arg)) return HelpCommand{kTopic};

    if (arg == "-o" || arg == "--output") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      if (value->empty()) return Usage(kTopic, Msg::kNeedsName, arg);
      command.output = std::move(*value);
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
  const bool fromStdin =
      std::find(command.inputs.begin(), command.inputs.end(), kStdinName) != command.inputs.end();
  if (fromStdin && command.inputs.size() > 1) return Usage(kTopic, Msg::kStdinAlone);
  return command;
}

Command ParsePorts(ArgCursor& cursor) {
  constexpr Topic kTopic = Topic::kPorts;
  while (!cursor.Done()) {
    const std::string_view arg = cursor.Next();
    if (IsHelp(arg)) return HelpCommand{kTopic};
    if (IsOption(arg)) return UnknownOption(arg, kTopic);
    return Usage(kTopic, Msg::kUnexpectedArgument, arg);
  }
  return PortsCommand{};
}

}  // namespace

Command ParseCommandLine(std::span<const std::string> args) {
  if (args.empty()) return Usage(Topic::kTool, Msg::kNoCommand);
  const std::string_view first = args.front();
  ArgCursor rest(args.subspan(1));

  if (IsHelp(first)) return HelpCommand{Topic::kTool};
  if (first == "--version" || first == "-V") return VersionCommand{};
  if (first == "help") {
    if (args.size() == 1) return HelpCommand{Topic::kTool};
    const std::string_view topic = args[1];
    if (topic == "capture") return HelpCommand{Topic::kCapture};
    if (topic == "convert") return HelpCommand{Topic::kConvert};
    if (topic == "ports") return HelpCommand{Topic::kPorts};
    return Usage(Topic::kTool, Msg::kNoHelpFor, topic);
  }
  if (first == "capture") return ParseCapture(rest);
  if (first == "convert") return ParseConvert(rest);
  if (first == "ports") return ParsePorts(rest);
  if (IsOption(first)) return UnknownOption(first, Topic::kTool);
  return Usage(Topic::kTool, Msg::kUnknownCommand, first);
}

}  // namespace zorvik::cli
