// The command line's texts for the port probe, series of captures and
// scaled pictures, each written once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zorvik::cli::cli_texts {

// Ports and the probe.
inline std::string SkippedPort(std::string_view port, std::string_view reason) {
  // The views are copied into strings because operator+ does not join a string_view to a string.
  // The result owns its text, so it may outlive both arguments.
  return "skipped " + std::string(port) + ": " + std::string(reason);
}
inline std::string PortChosen(std::string_view port) {
  return "a phone answers on " + std::string(port) + "; capturing from it";
}
// Being inline, each constant in this header is one object shared by all the sources that include
// it.
inline constexpr std::string_view kNoPhoneAnswers =
    "no phone answers \"AT\" on any port; name one with --port";
inline constexpr std::string_view kProbeOnlyOptions =
    "--baud, --only and ports are named only with --probe";
inline constexpr std::string_view kOnlyNeedsPorts = "--only needs the ports to probe";
inline constexpr std::string_view kPortAuto = "auto";

// Usage errors of a series and of the scale.
inline constexpr std::string_view kBadCount = "--count needs a whole number of captures, 0 or more";
inline constexpr std::string_view kBadInterval =
    "--interval needs a time in seconds, such as 2 or 0.5";
inline constexpr std::string_view kBadScale = "--scale needs a whole number from 1 to 8";
inline std::string SeriesNeedsPattern(std::string_view name) {
  // The text is joined, not formatted, so %03d reaches the reader as typed. Passed on as a printf
  // format, it would be taken for a conversion.
  return "with --count other than 1 each name needs one number field such as %03d "
         "(menu-%03d.png), and '" +
         std::string(name) + "' has none or more";
}
inline constexpr std::string_view kSeriesNotToStdout =
    "'-o -' takes one picture only: a series needs -o with a number field";
inline std::string FolderUnusable(std::string_view what, std::string_view reason) {
  return std::string(what) + ": " + std::string(reason);
}

// A series as it goes.
inline std::string CaptureOfSeries(std::int64_t number, std::int64_t count) {
  // A count of 0 or less leaves out the total: 2 and 5 give "capture 2 of 5", 2 and 0 just
  // "capture 2".
  return "capture " + std::to_string(number) +
         (count > 0 ? " of " + std::to_string(count) : std::string());
}
inline constexpr std::string_view kCaptureFailed = "capture failed";
inline constexpr std::string_view kSeriesInterrupted = "series interrupted";
// "series: 3 captures, 3 done, 0 failed, 1.85 s a capture"
inline std::string SeriesSummary(std::int64_t done, std::int64_t failed, double secondsEach) {
  // snprintf cuts a number too long for the buffer instead of writing past it.
  char each[32];
  std::snprintf(each, sizeof each, "%.2f", secondsEach);
  // The total is the sum of the two counts, so the three figures agree even when a series stops
  // early: 1 done and 0 failed start the line with "series: 1 capture, ".
  return "series: " + std::to_string(done + failed) +
         (done + failed == 1 ? " capture, " : " captures, ") + std::to_string(done) + " done, " +
         std::to_string(failed) + " failed, " + each + " s a capture";
}

}  // namespace zorvik::cli::cli_texts
