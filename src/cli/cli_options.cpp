#include "cli_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "workflow_texts.h"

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

std::string Quoted(std::string_view text) {
  std::string s = "'";
  s += text;
  s += "'";
  return s;
}

UsageError MissingValue(std::string_view option, Topic topic) {
  return {"option " + Quoted(option) + " needs a value", topic};
}

UsageError UnknownOption(std::string_view option, Topic topic) {
  return {"unknown option " + Quoted(option), topic};
}

UsageError NoValueAllowed(std::string_view option, Topic topic) {
  return {"option " + Quoted(option) + " takes no value", topic};
}

// A line speed: a whole positive decimal number that fits 32 bits.
bool IsBaud(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end && value > 0;
}

UsageError BadBaud(std::string_view text, Topic topic) {
  return {"--baud needs a line speed in bits per second, not " + Quoted(text), topic};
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
      return UsageError{"unexpected argument " + Quoted(arg), kTopic};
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

  if (command.port && command.port->empty()) return UsageError{"--port needs a port name", kTopic};
  if (command.baudText && !IsBaud(*command.baudText)) return BadBaud(*command.baudText, kTopic);
  // An empty directory would make the phone's directory change fail without a word.
  if (command.dir && command.dir->empty()) return UsageError{"--dir needs a directory", kTopic};
  if (command.output && *command.output != kStdoutName && !FormatForPath(*command.output)) {
    return UsageError{
        "cannot tell the image format of " + Quoted(*command.output) + ": name it .png or .bmp",
        kTopic};
  }
  if (command.raw && (command.raw->empty() || *command.raw == kStdoutName)) {
    return UsageError{"--raw needs a file name", kTopic};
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
      if (value->empty()) return UsageError{"option " + Quoted(arg) + " needs a name", kTopic};
      command.output = std::move(*value);
    } else if (arg == "--format") {
      std::optional<std::string> value = cursor.Value();
      if (!value) return MissingValue(arg, kTopic);
      command.format = FormatByName(*value);
      if (!command.format) {
        return UsageError{"--format is png or bmp, not " + Quoted(*value), kTopic};
      }
    } else {
      return UnknownOption(arg, kTopic);
    }
  }

  if (command.inputs.empty()) return UsageError{"no raw file given", kTopic};
  if (command.output && *command.output == kStdoutName && command.inputs.size() > 1) {
    return UsageError{"'-o -' takes one raw file only", kTopic};
  }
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
  if (!command.probe && (command.baudText || command.onlyNamed || !command.named.empty())) {
    return UsageError{std::string(cli_texts::kProbeOnlyOptions), kTopic};
  }
  if (command.onlyNamed && command.named.empty()) {
    return UsageError{std::string(cli_texts::kOnlyNeedsPorts), kTopic};
  }
  if (command.baudText && !IsBaud(*command.baudText)) return BadBaud(*command.baudText, kTopic);
  if (std::any_of(command.named.begin(), command.named.end(),
                  [](const std::string& port) { return port.empty(); })) {
    return UsageError{"--probe needs port names, not an empty one", kTopic};
  }
  return command;
}

}  // namespace

Command ParseCommandLine(std::span<const std::string> args) {
  if (args.empty()) return UsageError{"no command given", Topic::kTool};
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
    return UsageError{"no help for " + Quoted(topic), Topic::kTool};
  }
  if (first == "capture") return ParseCapture(rest);
  if (first == "convert") return ParseConvert(rest);
  if (first == "ports") return ParsePorts(rest);
  if (IsOption(first)) return UnknownOption(first, Topic::kTool);
  return UsageError{"unknown command " + Quoted(first), Topic::kTool};
}

}  // namespace zorvik::cli
