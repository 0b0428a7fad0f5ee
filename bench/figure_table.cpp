/*
 * Writes the figures out in two forms: a text table aligned for a terminal, with the machine above
 * and the number of targets met below, and a JSON file for programs. Both go through figures_ in
 * its stored order and take the verdict's wording from VerdictText. The JSON text is built whole
 * in memory before its file is opened.
 */
#include "figure_table.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zorvik::bench {
namespace {

// Characters, not bytes: the table is aligned on a terminal.
std::size_t Width(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so they are left out: "é" is the bytes C3 A9
  // and counts as 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
  // The min keeps the unsigned subtraction from wrapping when the text is wider than the column;
  // such text comes back unpadded.
  return text + std::string(width - std::min(width, Width(text)), ' ');
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "PASS";
    case Verdict::kFail:
      return "FAIL";
    case Verdict::kNone:
      break;
  }
  return "";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(std::optional<double> value) {
  // JSON has no way to write NaN or infinity, so these become null like a missing value. Others
  // keep six significant digits: 1234.5678 is written as 1234.57.
  if (!value || !std::isfinite(*value)) return "null";
  std::ostringstream out;
  out.precision(6);
  out << *value;
  return out.str();
}

}  // namespace

void FigureTable::Print(std::FILE* out, const Machine& machine) const {
  std::fprintf(out, "Machine: %s, %d logical CPUs; %s; %s; %s build\n\n", machine.cpu.c_str(),
               machine.cpus, machine.kernel.c_str(), machine.compiler.c_str(),
               machine.buildType.c_str());
  const std::string headers[] = {"Figure", "Measured", "Target", "Result"};
  // Starting from the headings keeps the columns aligned even when there are no figures or only
  // short ones.
  std::size_t widths[3] = {Width(headers[0]), Width(headers[1]), Width(headers[2])};
  for (const Figure& f : figures_) {
    widths[0] = std::max(widths[0], Width(f.label));
    widths[1] = std::max(widths[1], Width(f.shown));
    widths[2] = std::max(widths[2], Width(f.target));
  }
  auto row = [&](const std::string& a, const std::string& b, const std::string& c, const char* d) {
    std::fprintf(out, "%s  %s  %s  %s\n", Padded(a, widths[0]).c_str(),
                 Padded(b, widths[1]).c_str(), Padded(c, widths[2]).c_str(), d);
  };
  row(headers[0], headers[1], headers[2], headers[3].c_str());
  row(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
      "------");
  for (const Figure& f : figures_) row(f.label, f.shown, f.target, VerdictText(f.verdict));
  const auto failed = std::count_if(figures_.begin(), figures_.end(),
                                    [](const Figure& f) { return f.verdict == Verdict::kFail; });
  // Figures without a verdict are left out of the total: of ten figures with six verdicts and one
  // failure, the line says 5 of 6.
  const auto checked = std::count_if(figures_.begin(), figures_.end(),
                                     [](const Figure& f) { return f.verdict != Verdict::kNone; });
  std::fprintf(out, "\n%ld of %ld targets met\n", static_cast<long>(checked - failed),
               static_cast<long>(checked));
}

bool FigureTable::WriteJson(const std::string& path, const Machine& machine,
                            std::string& error) const {
  std::ostringstream json;
  json << "{\n  \"machine\": {\"cpu\": " << JsonString(machine.cpu)
       << ", \"cpus\": " << machine.cpus << ", \"kernel\": " << JsonString(machine.kernel)
       << ", \"compiler\": " << JsonString(machine.compiler)
       << ", \"build_type\": " << JsonString(machine.buildType) << "},\n  \"figures\": [";
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    const Figure& f = figures_[i];
    // The separator goes before each entry but the first, so no comma trails and an empty list is
    // still valid JSON.
    json << (i == 0 ? "\n" : ",\n") << "    {\"id\": " << JsonString(f.id)
         << ", \"label\": " << JsonString(f.label) << ", \"value\": " << JsonNumber(f.value)
         << ", \"unit\": " << JsonString(f.unit) << ", \"shown\": " << JsonString(f.shown)
         << ", \"target\": " << JsonString(f.target) << ", \"result\": ";
    json << (f.verdict == Verdict::kNone ? "null" : JsonString(VerdictText(f.verdict))) << "}";
  }
  json << "\n  ]\n}\n";

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  out << json.str();
  // Closing flushes what is still buffered, so a full disk may show up only here; the stream has
  // to be tested again afterwards.
  out.close();
  if (!out) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zorvik::bench
