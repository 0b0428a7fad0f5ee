// Reading follows the platform's private-profile rules: a section line is
// "[name]" (blanks allowed around it), a key line is "key=value" below it,
// a ";" line is a comment. Only the first section of a name is looked in,
// and within it the first key of a name. Bytes are taken as they come: NUL
// and 8-bit bytes are ordinary characters here.
#include "settings/ini_document.h"

#include <cstddef>
#include <utility>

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

// A value or name that holds a line end would become lines of its own.
std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

// One line of the text: its content [begin, end), without its line end, and
// where the next line starts (the text's size after the last line).
struct IniDocument::Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// The first section of a name: its header line, where it ends (the next
// header, or the text's end) and its last key line, if any.
struct IniDocument::Section {
  Line header;
  std::size_t end;
  std::optional<Line> lastKey;
};

std::optional<IniDocument::Line> IniDocument::LineAt(std::size_t begin) const {
  if (begin >= text_.size()) return std::nullopt;
  const std::size_t lf = text_.find('\n', begin);
  if (lf == std::string::npos) return Line{begin, text_.size(), text_.size()};
  // In a file of CR LF line ends the CR is part of the line end; otherwise
  // it stays part of its line (and counts as a blank), so that the text
  // comes back byte for byte.
  const bool crLf = eol_ == "\r\n" && lf > begin && text_[lf - 1] == '\r';
  return Line{begin, crLf ? lf - 1 : lf, lf + 1};
}

std::string_view IniDocument::TextOf(const Line& line) const {
  return std::string_view(text_).substr(line.begin, line.end - line.begin);
}

// The header line of the first section of the name, and where the section
// ends: the start of the next section's header, or the text's end.
std::optional<IniDocument::Section> IniDocument::FindSection(std::string_view section) const {
  for (std::optional<Line> line = LineAt(0); line; line = LineAt(line->next)) {
    const auto name = SectionName(TextOf(*line));
    if (!name || !SameName(*name, section)) continue;
    Section found{*line, line->next, std::nullopt};
    for (std::optional<Line> inner = LineAt(line->next); inner; inner = LineAt(inner->next)) {
      const std::string_view text = TextOf(*inner);
      if (SectionName(text)) break;
      found.end = inner->next;
      if (ParseKeyLine(text)) found.lastKey = *inner;
    }
    return found;
  }
  return std::nullopt;
}

std::optional<IniDocument::Line> IniDocument::FindKey(const Section& section,
                                                      std::string_view key) const {
  for (std::optional<Line> line = LineAt(section.header.next); line && line->begin < section.end;
       line = LineAt(line->next)) {
    const auto parsed = ParseKeyLine(TextOf(*line));
    if (parsed && SameName(parsed->key, key)) return line;
  }
  return std::nullopt;
}

IniDocument IniDocument::Parse(std::string text) {
  IniDocument doc;
  // CR LF only when every line ends so.
  bool allCrLf = true;
  bool anyLf = false;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
    anyLf = true;
    if (lf == 0 || text[lf - 1] != '\r') allCrLf = false;
  }
  doc.eol_ = anyLf && !allCrLf ? "\n" : "\r\n";
  doc.finalEol_ = text.empty() || text.back() == '\n';
  doc.text_ = std::move(text);
  return doc;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  const std::string_view text = TextOf(*line);
  return std::string(Unquote(Trim(text.substr(ParseKeyLine(text)->valueStart))));
}

// As if `line` were put in front of the line that starts at `at`, or behind
// the last one when `at` is the text's end; the file's line ends and its
// final line end, or the lack of one, stay.
void IniDocument::InsertLine(std::size_t at, std::string_view line) {
  if (at < text_.size()) {
    text_.insert(at, std::string(line) + eol_);
  } else if (text_.empty()) {
    text_.assign(line);
    text_ += eol_;
  } else if (finalEol_) {
    text_.append(line);
    text_ += eol_;
  } else {
    text_ += eol_;
    text_.append(line);
  }
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = FirstLine(section);
  key = FirstLine(key);
  value = FirstLine(value);
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  const auto range = FindSection(section);
  if (!range) {
    std::optional<Line> last;
    for (std::optional<Line> line = LineAt(0); line; line = LineAt(line->next)) last = line;
    if (last && !Trim(TextOf(*last)).empty()) InsertLine(text_.size(), "");
    InsertLine(text_.size(), "[" + std::string(section) + "]");
    InsertLine(text_.size(), keyLine);
    return;
  }

  if (const auto line = FindKey(*range, key)) {
    // The key's own spelling, the blanks around "=" and a CR kept as part of
    // the line (in a file of mixed line ends) stay as they were.
    std::size_t end = line->end;
    if (end > line->begin && text_[end - 1] == '\r') --end;
    const std::size_t valueAt =
        line->begin +
        ParseKeyLine(std::string_view(text_).substr(line->begin, end - line->begin))->valueStart;
    text_.replace(valueAt, end - valueAt, value);
    return;
  }

  InsertLine(range->lastKey ? range->lastKey->next : range->header.next, keyLine);
}

const std::string& IniDocument::Serialize() const { return text_; }

int ProfileInt(std::string_view value) { return ParseDecimal(value); }

}  // namespace zorvik
