// Reading follows the platform's private-profile rules: a section line is
// "[name]" (blanks allowed around it), a key line is "key=value" below it,
// a ";" line is a comment. Only the first section of a name is looked in,
// and within it the first key of a name. Bytes are taken as they come: NUL
// and 8-bit bytes are ordinary characters here.
#include "settings/ini_document.h"

#include <cstddef>

#include "text/decimal.h"

namespace zorvik {

namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The name of a section line, or nothing when the line is not one.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.rfind(']');
  if (close == 0 || close == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;    // trimmed
  std::size_t valueStart;  // where the value begins in the line, blanks passed over
};

// A "key=value" line, or nothing for comments, blank lines and lines without "=".
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::size_t valueStart = line.find_first_not_of(kBlanks, equals + 1);
  if (valueStart == std::string_view::npos) valueStart = line.size();
  return KeyLine{Trim(line.substr(0, equals)), valueStart};
}

// One pair of matching quotes around the whole value goes, as the platform does.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where the first section of the name begins and ends: [header, end).
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionRange range,
                                   std::string_view key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto parsed = ParseKeyLine(lines[i]);
    if (parsed && SameName(parsed->key, key)) return i;
  }
  return std::nullopt;
}

// A value or name that holds a line end would become lines of its own.
std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  if (text.empty()) return doc;

  // CR LF only when every line ends so; otherwise a CR stays part of its line
  // (and counts as a blank), so that the text comes back byte for byte.
  bool allCrLf = true;
  bool anyLf = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    anyLf = true;
    if (i == 0 || text[i - 1] != '\r') allCrLf = false;
  }
  doc.eol_ = anyLf && !allCrLf ? "\n" : "\r\n";
  const bool stripCr = anyLf && allCrLf;

  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(start, end - start);
    if (stripCr && lf != std::string_view::npos) line.remove_suffix(1);
    doc.lines_.emplace_back(line);
    start = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  doc.finalEol_ = text.back() == '\n';
  return doc;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const auto range = FindSection(lines_, section);
  if (!range) return std::nullopt;
  const auto index = FindKey(lines_, *range, key);
  if (!index) return std::nullopt;
  const std::string_view line = lines_[*index];
  const auto parsed = ParseKeyLine(line);
  return std::string(Unquote(Trim(line.substr(parsed->valueStart))));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = FirstLine(section);
  key = FirstLine(key);
  value = FirstLine(value);

  const auto range = FindSection(lines_, section);
  if (!range) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return;
  }

  if (const auto index = FindKey(lines_, *range, key)) {
    // The key's own spelling, the blanks around "=" and a CR kept as part of
    // the line (in a file of mixed line ends) stay as they were.
    std::string& line = lines_[*index];
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    line.replace(ParseKeyLine(line)->valueStart, std::string::npos, value);
    if (cr) line.push_back('\r');
    return;
  }

  std::size_t after = range->header + 1;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (ParseKeyLine(lines_[i])) after = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after),
                std::string(key) + "=" + std::string(value));
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    if (i + 1 < lines_.size() || finalEol_) text += eol_;
  }
  return text;
}

int ProfileInt(std::string_view value) { return ParseDecimal(value); }

}  // namespace zorvik
