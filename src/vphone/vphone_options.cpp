/*
 * Turns the virtual phone's command line, and the lines of a plan file, into settings, and writes
 * the help text. Everything hangs on one constant table whose rows pair an option's name and help
 * with a small function that writes its value into the settings and hands back an error text,
 * empty for success. The parser looks a row up and runs that function; the help text walks the
 * same rows in table order. A plan is read by running the same parser on each line and keeping
 * just the phone's part of the result. No state outlives a call, and the first error ends a parse
 * with no settings handed back.
 */
#include "vphone/vphone_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>

namespace zorvik::vphone {
namespace {

// Reads the whole of `text` as a decimal number between `min` and `max`, both included, or gives
// nothing. T decides how the text is read: from_chars takes a minus sign for signed types only,
// and skips neither blanks nor a leading plus, so "-1" fails as std::uint32_t but is read as
// std::int32_t.
template <typename T>
std::optional<T> Number(std::string_view text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Each test catches a different input. With 1 to 1022 allowed, "12x" parses as 12 but leaves ptr
  // at the x, "1023" parses fully but is above max, and a number too big for T sets ec to
  // result_out_of_range.
  if (text.empty() || ec != std::errc{} || ptr != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// A word an option's value may be, and what it stands for.
template <typename T>
struct Named {
  // A view, not a copy: the tables below fill it from string literals, which live as long as the
  // program.
  std::string_view name;
  T value;
};

// What `word` stands for in `table`, or nothing.
template <typename T, std::size_t N>
std::optional<T> Lookup(const std::array<Named<T>, N>& table, std::string_view word) {
  // The match is exact and minds case, so "ATZ" does not find the row "atz". Tables are a handful
  // of rows, so a plain walk will do.
  for (const Named<T>& entry : table) {
    if (entry.name == word) return entry.value;
  }
  return std::nullopt;
}

// The commands that `--cme`, `--no-echo-for`, `--echo-only`, `--hang-at` and
// the others name.
using CommandName = Named<PhoneCommand>;
// The rows spell out CommandName because the array's type and length are deduced from them, which
// braces alone would not allow. A new command needs a row here and also its word in the error and
// help texts, which list the six words by hand.
constexpr std::array kCommandNames{
    CommandName{"atz", PhoneCommand::kReset},     CommandName{"sos", PhoneCommand::kSaveScreen},
    CommandName{"fsif", PhoneCommand::kPimsMode}, CommandName{"fscd", PhoneCommand::kChangeDir},
    CommandName{"fsfr", PhoneCommand::kReadFile}, CommandName{"fsfe", PhoneCommand::kDeleteFile},
};
// Adds the command that `value` names to `set`; an error text for `flag`
// when it names none.
std::string AddCommand(std::string_view flag, std::string_view value, std::set<PhoneCommand>& set) {
  // The set makes a repeated option add up: "--hang-at sos --hang-at fsfr" leaves both commands in
  // it, and naming one twice changes nothing. An unknown word leaves the set as it was. `flag` is
  // there for the message alone, since several options share this function.
  if (const std::optional<PhoneCommand> command = Lookup(kCommandNames, value)) {
    set.insert(*command);
    return std::string();
  }
  return std::string(flag) + " wants one of atz, sos, fsif, fscd, fsfr, fsfe, not '" +
         std::string(value) + "'";
}

constexpr std::array kNoises{
    Named<Noise>{"nul", Noise::kNul},         Named<Noise>{"8bit", Noise::kEightBit},
    Named<Noise>{"cr", Noise::kLoneCr},       Named<Noise>{"lf", Noise::kLoneLf},
    Named<Noise>{"long", Noise::kLongLine},   Named<Noise>{"flood", Noise::kFlood},
    Named<Noise>{"unended", Noise::kUnended},
};
constexpr std::array kUnsolicited{
    Named<Unsolicited>{"ring", Unsolicited::kRing},
    Named<Unsolicited>{"cmti", Unsolicited::kMessage},
    Named<Unsolicited>{"noise", Unsolicited::kNoise},
};
constexpr std::array kHeaderSizes{
    Named<HeaderSize>{"number", HeaderSize::kNumber},
    Named<HeaderSize>{"none", HeaderSize::kNone},
    Named<HeaderSize>{"text", HeaderSize::kText},
};

// --unsolicited-at CMD[,KIND]: the command, or "chunk" for every chunk.
std::string AddUnsolicited(VphoneOptions& o, std::string_view value) {
  // Without a comma the position is npos, and substr(0, npos) is then the whole value. So "sos"
  // gives the command sos with the default kind ring, "sos,cmti" splits at 3 into sos and cmti,
  // and "sos," leaves an empty kind, which no row matches and which is therefore refused.
  const std::size_t comma = value.find(',');
  const std::string_view where = value.substr(0, comma);
  const std::string_view kindName =
      comma == std::string_view::npos ? std::string_view("ring") : value.substr(comma + 1);
  const std::optional<Unsolicited> kind = Lookup(kUnsolicited, kindName);
  const bool chunk = where == "chunk";
  const std::optional<PhoneCommand> command = Lookup(kCommandNames, where);
  // "chunk" is no row of kCommandNames, so `command` is empty for it and must not be demanded
  // then. Past this test `kind` holds a value, and `command` does too unless `chunk` is true; the
  // dereferences below rely on that.
  if (!kind || (!chunk && !command)) {
    return "--unsolicited-at wants CMD[,KIND] with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, "
           "chunk and KIND one of ring, cmti, noise, not '" +
           std::string(value) + "'";
  }
  // Chunks have one slot of their own beside the entries by command, so "--unsolicited-at chunk
  // --unsolicited-at sos,cmti" sets both. Giving the same place again replaces its kind.
  if (chunk) {
    o.phone.unsolicitedAtChunk = *kind;
  } else {
    o.phone.unsolicitedAt[*command] = *kind;
  }
  return std::string();
}

constexpr std::array kPullPoints{
    Named<PullPoint>{"echo", PullPoint::kEcho},
    Named<PullPoint>{"header", PullPoint::kHeader},
    Named<PullPoint>{"body", PullPoint::kBody},
    Named<PullPoint>{"final", PullPoint::kFinal},
};

// An option's effect; it returns an error text, empty when the value is good.
using Apply = std::string (*)(VphoneOptions&, std::string_view value);

// One row of the command line. `value` does two jobs: the help prints it behind the name, and the
// parser takes an empty one to mean that the option is a flag and refuses a value for it. An
// option that needs a value must therefore have a placeholder here.
struct Option {
  std::string_view name;
  std::string_view value;  // empty for a flag
  std::string_view help;
  // A plain function pointer, so the lambdas in the table can capture nothing and reach the
  // settings through their first argument alone. For a flag the parser passes an empty value.
  Apply apply;
};

// The order of the rows is the order of the help. A help text made of several literals needs its
// blanks at the joins, since the literals are simply run together and the wrapping splits at
// blanks.
constexpr std::array kOptions{
    Option{"--raw", "FILE",
           "the screen is FILE's bytes, whatever their size (default: the test card)",
           [](VphoneOptions& o, std::string_view v) {
             // The text is copied because `v` only points into the caller's argument strings.
             // rawFile is optional, so an empty name still counts as given, whereas an empty
             // linkPath or logPath means none.
             o.rawFile = std::string(v);
             return std::string();
           }},
    Option{"--screen-dir", "DIR", "AT+SOS saves screenshot.raw in DIR (default /)",
           [](VphoneOptions& o, std::string_view v) {
             o.phone.screenDir = std::string(v);
             return std::string();
           }},
    Option{"--mkdir", "DIR", "the phone also has directory DIR; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             // Appends, where --screen-dir overwrites: every --mkdir on the line adds a directory,
             // in the order given.
             o.phone.directories.emplace_back(v);
             return std::string();
           }},
    Option{"--chunk", "N", "data bytes per chunk, 1 to 1022 (default 1000)",
           [](VphoneOptions& o, std::string_view v) {
             // The upper bound is the constant, but the help and the error text write 1022 out, so
             // a change of kMaxChunkLength has to be carried into both. The error is wrapped in
             // std::string because a lambda's returns must agree on one type for it to be deduced.
             const auto n = Number<std::size_t>(v, 1, kMaxChunkLength);
             if (!n) return std::string("--chunk wants a number from 1 to 1022");
             o.phone.chunk = *n;
             return std::string();
           }},
    Option{"--baud", "N", "send at N/10 bytes a second, as a line of N bits a second (0: at once)",
           [](VphoneOptions& o, std::string_view v) {
             // Zero is let through on purpose, as it means unpaced. By the help's rule of N/10
             // bytes a second, 115200 sends 11520 bytes a second.
             const auto n = Number<std::uint32_t>(v, 0, kMaxU32);
             if (!n) return std::string("--baud wants a number of bits a second");
             o.baud = *n;
             return std::string();
           }},
    Option{"--link", "PATH",
           "make PATH a symbolic link to the terminal (replaced; removed on exit)",
           [](VphoneOptions& o, std::string_view v) {
             o.linkPath = std::string(v);
             return std::string();
           }},
    Option{"--log", "FILE", "append every line received, ##> included, to FILE, one a line",
           [](VphoneOptions& o, std::string_view v) {
             o.logPath = std::string(v);
             return std::string();
           }},
    Option{"--silent", "", "answer nothing at all",
           [](VphoneOptions& o, std::string_view) {
             o.phone.silent = true;
             return std::string();
           }},
    Option{"--no-echo", "", "answer without echoing the command line",
           [](VphoneOptions& o, std::string_view) {
             o.phone.noEcho = true;
             return std::string();
           }},
    Option{"--no-echo-for", "CMD",
           "answer CMD (atz, sos, fsif, fscd, fsfr, fsfe) without its echo; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             return AddCommand("--no-echo-for", v, o.phone.noEchoFor);
           }},
    Option{"--echo-only", "CMD", "answer CMD with its echo alone, and no result; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             return AddCommand("--echo-only", v, o.phone.echoOnlyFor);
           }},
    Option{"--hang-at", "CMD",
           "from CMD on, answer nothing, not even CMD's echo (a phone that hangs); repeatable",
           [](VphoneOptions& o, std::string_view v) {
             return AddCommand("--hang-at", v, o.phone.hangAt);
           }},
    Option{"--flood-at", "CMD",
           "behind CMD's echo, send bytes without end and no line end, answering nothing until "
           "the next ATZ; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             return AddCommand("--flood-at", v, o.phone.floodAt);
           }},
    Option{
        "--late", "CMD=MS",
        "echo CMD (atz, sos, fsif, fscd, fsfr, fsfe) at once, but give the rest of the answer "
        "only MS ms later, as a phone busy carrying it out; repeatable",
        [](VphoneOptions& o, std::string_view v) {
          // With "sos=1500" the command is sos and the delay 1500. With no '=' the whole value is
          // looked up as a command and may well be found, so the npos test is what keeps `ms`
          // empty and has the value refused.
          const std::size_t equals = v.find('=');
          const std::optional<PhoneCommand> command = Lookup(kCommandNames, v.substr(0, equals));
          const std::optional<std::uint32_t> ms =
              equals == std::string_view::npos
                  ? std::nullopt
                  : Number<std::uint32_t>(v.substr(equals + 1), 0, kMaxU32);
          if (!ms || !command) {
            return "--late wants CMD=MS with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, not '" +
                   std::string(v) + "'";
          }
          // One delay for each command: a second --late for the same command replaces the first,
          // while other commands keep theirs.
          o.phone.lateBy[*command] = *ms;
          return std::string();
        }},
    Option{"--plan", "FILE",
           "a misbehaviour for each capture: line K of FILE holds the options of the K-th ATZ "
           "(round and round); each screen saved is numbered in its first word, and the log "
           "notes saves and deletions",
           [](VphoneOptions& o, std::string_view v) {
             o.planFile = std::string(v);
             return std::string();
           }},
    Option{"--no-file", "", "AT+SOS answers OK but saves nothing",
           [](VphoneOptions& o, std::string_view) {
             o.phone.noFile = true;
             return std::string();
           }},
    Option{"--bad-crc", "K", "chunk K (1 for the first) carries a wrong CRC; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             // Chunks are counted from 1, so 0 is refused here. --stall-after below accepts 0,
             // because there it counts the chunks sent before the stall.
             const auto k = Number<std::uint32_t>(v, 1, kMaxU32);
             if (!k) return std::string("--bad-crc wants a chunk number from 1");
             o.phone.badCrc.insert(*k);
             return std::string();
           }},
    Option{"--negative-crc", "", "send CRCs as signed decimals (-1 for 4294967295)",
           [](VphoneOptions& o, std::string_view) {
             o.phone.negativeCrc = true;
             return std::string();
           }},
    Option{"--stall-after", "K", "send no chunk after chunk K (0: none at all)",
           [](VphoneOptions& o, std::string_view v) {
             const auto k = Number<std::uint32_t>(v, 0, kMaxU32);
             if (!k) return std::string("--stall-after wants a number of chunks");
             o.phone.stallAfter = *k;
             return std::string();
           }},
    Option{"--ok-after-stall", "MS", "after the stall, send OK unprompted MS ms later",
           [](VphoneOptions& o, std::string_view v) {
             // Whether --stall-after was given too cannot be judged here, as it may come later on
             // the line; the parser checks the pair once all arguments are read.
             const auto ms = Number<std::uint32_t>(v, 0, kMaxU32);
             if (!ms) return std::string("--ok-after-stall wants milliseconds");
             o.phone.okAfterStallMs = *ms;
             return std::string();
           }},
    Option{"--cme", "CMD=CODE",
           "answer CMD (atz, sos, fsif, fscd, fsfr, fsfe) with +CME ERROR: CODE after its echo; "
           "repeatable",
           [](VphoneOptions& o, std::string_view v) {
             const std::size_t equals = v.find('=');
             const std::string_view name = v.substr(0, equals);
             std::optional<std::int32_t> code;
             if (equals != std::string_view::npos) {
               // The range is all of std::int32_t, so negative codes are accepted: "sos=-1" gives
               // -1. "sos=2147483648" is one too many and leaves `code` empty, as does "sos=" with
               // nothing behind the sign.
               code = Number<std::int32_t>(v.substr(equals + 1),
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max());
             }
             const std::optional<PhoneCommand> command = Lookup(kCommandNames, name);
             if (command && code) {
               o.phone.cme[*command] = *code;
               return std::string();
             }
             return "--cme wants CMD=CODE with CMD one of atz, sos, fsif, fscd, fsfr, fsfe, not '" +
                    std::string(v) + "'";
           }},
    Option{"--pull-at", "POINT",
           "pull the cable and exit: echo (before the echo of AT+FSFR), header (halfway through "
           "the file header), body (in the middle of chunk 2's data), final (in place of the "
           "final OK)",
           [](VphoneOptions& o, std::string_view v) {
             // The result goes straight into the settings, so an unknown word empties pullAt. That
             // does no harm, since the error text then makes the parser drop these settings
             // altogether. --noise below works the same way.
             o.phone.pullAt = Lookup(kPullPoints, v);
             if (o.phone.pullAt) return std::string();
             return "--pull-at wants echo, header, body or final, not '" + std::string(v) + "'";
           }},
    Option{"--announce", "N",
           "the file header announces N bytes (negative allowed); no more "
           "than N are sent",
           [](VphoneOptions& o, std::string_view v) {
             const auto n = Number<std::int32_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max());
             if (!n) return std::string("--announce wants a 32-bit number");
             o.phone.announce = *n;
             return std::string();
           }},
    Option{"--header-name", "NAME", "the file header names NAME instead of the file asked for",
           [](VphoneOptions& o, std::string_view v) {
             o.phone.headerName = std::string(v);
             return std::string();
           }},
    Option{
        "--noise", "KIND",
        "send lines of noise behind every echo: nul (NUL bytes), 8bit (bytes 128 to 255), cr "
        "(a CR that ends no line), lf (a LF that ends no line), long (10000 bytes, then the "
        "line end), flood (10000 lines at once), unended (10000 bytes with no line end, which run "
        "into the next line)",
        [](VphoneOptions& o, std::string_view v) {
          o.phone.noise = Lookup(kNoises, v);
          if (o.phone.noise) return std::string();
          return "--noise wants nul, 8bit, cr, lf, long, flood or unended, not '" + std::string(v) +
                 "'";
        }},
    Option{"--overrun", "", "send the whole file, past the size that --announce gives",
           [](VphoneOptions& o, std::string_view) {
             o.phone.overrun = true;
             return std::string();
           }},
    Option{"--long-chunk", "K",
           "chunk K (1 for the first) carries a data byte more than its length says; repeatable",
           [](VphoneOptions& o, std::string_view v) {
             const auto k = Number<std::uint32_t>(v, 1, kMaxU32);
             if (!k) return std::string("--long-chunk wants a chunk number from 1");
             o.phone.longChunk.insert(*k);
             return std::string();
           }},
    Option{"--header-size", "WHAT",
           "the file header gives as the size: number (the default), none (nothing behind the "
           "name) or text (a word that is no number)",
           [](VphoneOptions& o, std::string_view v) {
             // Looked up into a local first, so headerSize is written only once the word is known
             // to be good.
             const std::optional<HeaderSize> size = Lookup(kHeaderSizes, v);
             if (!size) {
               return "--header-size wants number, none or text, not '" + std::string(v) + "'";
             }
             o.phone.headerSize = *size;
             return std::string();
           }},
    Option{"--unsolicited-at", "CMD[,KIND]",
           "send one line unasked just before the echo of CMD (atz, sos, fsif, fscd, fsfr, fsfe), "
           "or before every chunk (chunk): KIND ring (RING, the default), cmti (a message "
           "notice) or noise (5000 bytes); repeatable",
           [](VphoneOptions& o, std::string_view v) { return AddUnsolicited(o, v); }},
    Option{"--empty-chunks", "", "answer every ##> with a chunk of no data, for ever",
           [](VphoneOptions& o, std::string_view) {
             o.phone.emptyChunks = true;
             return std::string();
           }},
    Option{"--header-unquoted", "", "the file header gives the name without its double quotes",
           [](VphoneOptions& o, std::string_view) {
             o.phone.headerUnquoted = true;
             return std::string();
           }},
    Option{"--header-twice", "", "send the file header line twice",
           [](VphoneOptions& o, std::string_view) {
             o.phone.headerTwice = true;
             return std::string();
           }},
    Option{"--help", "", "show this text",
           [](VphoneOptions& o, std::string_view) {
             o.help = true;
             return std::string();
           }},
    Option{"--version", "", "show the version",
           [](VphoneOptions& o, std::string_view) {
             o.version = true;
             return std::string();
           }},
};

// The row for exactly this name, or null. Shortened names are not recognised: "--head" finds
// nothing. The pointer goes into the constant table, so it stays good for the whole run and nobody
// has to free it.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// Works through the arguments from left to right, applying each option as it is met, so a later
// setting of a single value wins over an earlier one. An empty list is good input and gives the
// defaults.
OptionsResult ParseVphoneOptions(const std::vector<std::string>& args) {
  VphoneOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> value;
    // Only the first '=' splits, which lets a value hold one itself: "--cme=sos=11" becomes the
    // option --cme with the value "sos=11". Words without the leading dashes are left whole, and
    // are then refused as unknown because the table has no such names.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    const Option* option = FindOption(arg);
    if (!option) return {std::nullopt, "unknown option '" + args[i] + "'"};
    if (option->value.empty()) {
      if (value) return {std::nullopt, std::string(arg) + " takes no value"};
    } else if (!value) {
      // The next argument is taken as the value whatever it looks like, even if it starts with
      // dashes. The increment in args[++i] also keeps the loop from reading that argument again as
      // an option, and this test guards it against running past the end.
      if (i + 1 == args.size()) {
        return {std::nullopt, std::string(arg) + " wants " + std::string(option->value)};
      }
      value = args[++i];
    }
    if (std::string error = option->apply(options, value.value_or("")); !error.empty()) {
      return {std::nullopt, std::move(error)};
    }
  }
  // Done after the loop so that the two options may come in either order. For a plan the rule
  // holds line by line, as every line is parsed by its own call.
  if (options.phone.okAfterStallMs && !options.phone.stallAfter) {
    return {std::nullopt, "--ok-after-stall needs --stall-after"};
  }
  return {std::move(options), {}};
}

// Every line yields one entry or ends the whole parse with an error, so entry K-1 always belongs
// to line K. Each line starts from the defaults; nothing carries over from the line before.
PlanResult ParsePlan(std::string_view text) {
  PlanResult result;
  std::size_t number = 0;
  while (!text.empty()) {
    // When no line end is left, find gives npos and the minimum makes it the rest of the text. The
    // same clamp below keeps remove_prefix within bounds. So "a\nb" and "a\nb\n" both have two
    // lines, while an empty line in the middle counts as a line with no options: a phone that
    // behaves.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
      // Carriage return counts as a blank, so a file with CR LF line ends reads the same. Quotes
      // have no meaning here, which means that a value in a plan cannot contain blanks.
      const std::size_t start = line.find_first_not_of(" \t\r", at);
      if (start == std::string_view::npos) break;
      const std::size_t stop = std::min(line.find_first_of(" \t\r", start), line.size());
      words.emplace_back(line.substr(start, stop - start));
      at = stop;
    }
    OptionsResult parsed = ParseVphoneOptions(words);
    // Options about the program rather than the phone have no place in a single plan line, and a
    // nested plan is refused as well. The fields' values are compared, not the words typed.
    // `parsed.options` comes first because the rest dereferences it.
    const bool ownOptions = parsed.options && !parsed.options->rawFile &&
                            parsed.options->linkPath.empty() && parsed.options->logPath.empty() &&
                            parsed.options->baud == 0 && !parsed.options->planFile &&
                            !parsed.options->help;
    if (!parsed.options || !ownOptions) {
      return {{},
              "plan line " + std::to_string(number) + ": " +
                  (parsed.options ? "only misbehaviours belong here" : parsed.error)};
    }
    result.plan.push_back(std::move(parsed.options->phone));
  }
  // Only an empty text gets here without an entry, as even a blank line adds one.
  if (result.plan.empty()) result.error = "the plan has no line";
  return result;
}

// Puts together a fixed introduction, the options from the table, and a fixed ending. Only the
// middle follows the table by itself; the dialogue summary, the exit codes and the examples are
// written by hand and must be kept in step with the program.
std::string VphoneHelpText() {
  std::string text =
      "Usage: zorvik-vphone [OPTION]...\n"
      "A virtual phone on a pseudo-terminal. It prints the terminal's path on the\n"
      "first line of its output and answers the capture dialogue there until it\n"
      "is stopped (SIGTERM, SIGINT). Its screen is a test card unless --raw says\n"
      "otherwise.\n"
      "\n"
      "It answers, every line ending in CR LF, each command first echoed:\n"
      "  ATZ, AT, AT+FSIF                OK\n"
      "  AT+SOS                          OK; the screen is saved as screenshot.raw\n"
      "  AT+FSCD=\"DIR\"                   OK, or +CME ERROR: 2001 when DIR is missing\n"
      "  AT+FSFR=-1,\"NAME\"               +FSFR: \"NAME\",0,0,0,SIZE, or +CME ERROR: 2000;\n"
      "                                  then for every ##> a chunk:\n"
      "                                    +FSRD: LENGTH\n"
      "                                    CRC,DATA (CRC-32 of DATA, LENGTH bytes) CR LF\n"
      "                                    +FSRD: END\n"
      "                                  and OK for the ##> after the last chunk\n"
      "  AT+FSFE=-1,\"NAME\"               OK, or +CME ERROR: 11 when NAME is missing\n"
      "  anything else                   ERROR\n"
      "Command lines may end in CR LF, CR or LF. ##> is never echoed.\n"
      "\n"
      "Options:\n";
  constexpr std::size_t kColumn = 24;
  constexpr std::size_t kWidth = 79;
  for (const Option& option : kOptions) {
    std::string line = "  " + std::string(option.name);
    if (!option.value.empty()) line += " " + std::string(option.value);
    // Pads to column 24, but leaves at least one blank behind a long name. "  --chunk N" is 11
    // characters and is filled up to 24; "  --unsolicited-at CMD[,KIND]" is 29 already, so its
    // help starts after 30 and only its further lines start at 24.
    line.resize(std::max(line.size() + 1, kColumn), ' ');
    // The help in words, wrapped below the column.
    std::string_view help = option.help;
    bool first = true;
    while (!help.empty()) {
      const std::size_t space = help.find(' ');
      const std::string_view word = help.substr(0, space);
      // The 1 is the blank before the word, so a line may be exactly 79 characters long. `first`
      // is true while a line has no help word yet: such a line takes its word however long it is,
      // instead of being put out with nothing but padding.
      if (!first && line.size() + 1 + word.size() > kWidth) {
        text += line + '\n';
        line.assign(kColumn, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      // Drops the word and the one blank behind it. At the last word there is no blank, and the
      // empty view ends the loop; the line still being filled is then added after it.
      help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
    }
    text += line + '\n';
  }
  text +=
      "\n"
      "Exit status:\n"
      "  0  stopped by a signal, by the reader of its output going away, or by a\n"
      "     pulled cable\n"
      "  1  the terminal, the link, the log or the --raw file could not be set up\n"
      "  2  the command line could not be used\n"
      "\n"
      "Examples:\n"
      "  $ zorvik-vphone --link /tmp/phone &\n"
      "  $ zorvik-cli capture --port /tmp/phone -o card.png\n"
      "  $ zorvik-vphone --link /tmp/phone --baud 115200 --bad-crc 3\n";
  return text;
}

// The literals and the macro are joined when compiling, so ZORVIK_VERSION has to be a string
// literal. The view points to static storage and may be kept by the caller.
std::string_view VphoneVersionText() { return "zorvik-vphone " ZORVIK_VERSION "\n"; }

}  // namespace zorvik::vphone
