// A terminal's settings as a test reads them from outside, and whether a
// port has its own settings back after a program had it. POSIX only.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

namespace zorvik::testing {

// The settings of the terminal at `path`; nothing when it can't be opened.
std::optional<termios> TerminalSettings(const std::string& path);

// What differs between the settings a port had before a program opened it
// and those it has now, "" when none does. The program gives the port back
// with HUPCL off, so that DTR stays up for the phone; that alone may differ.
std::string SettingsBackDiffer(const termios& before, const termios& now);

}  // namespace zorvik::testing
