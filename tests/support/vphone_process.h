// The virtual phone as a child process, for tests that talk to it over its
// pseudo-terminal as a client would. POSIX only, like the phone itself.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"

namespace zorvik::testing {

// Whether any of `lines` begins with `prefix`.
bool AnyLineStartsWith(const std::vector<std::string>& lines, std::string_view prefix);

class VphoneProcess {
 public:
  // Starts ZORVIK_BIN_DIR/zorvik-vphone with `args` and a --log of its own,
  // and waits up to 5 s for the terminal's path on its first line of output.
  // Nothing, after a message on standard error, when it does not come.
  static std::optional<VphoneProcess> Start(std::vector<std::string> args);

  VphoneProcess(VphoneProcess&& other) noexcept;
  VphoneProcess& operator=(VphoneProcess&& other) noexcept;
  VphoneProcess(const VphoneProcess&) = delete;
  VphoneProcess& operator=(const VphoneProcess&) = delete;
  // Stops the phone (see Stop) if it still runs.
  ~VphoneProcess();

  // The terminal to open as the serial port.
  const std::string& Path() const { return path_; }

  // Every line the phone has received so far, "##>" prompts included, in order.
  std::vector<std::string> ReceivedLines() const;

  // The same, once the phone has caught up: a line that a client wrote just
  // before it let go of the port may still sit in the terminal's queue, so
  // this waits until nothing new has been heard for 200 ms (3 s at most).
  std::vector<std::string> ReceivedLinesOnceQuiet() const;

  // Whether a line starting with `prefix` has been heard; one not heard yet
  // is waited for as ReceivedLinesOnceQuiet waits.
  bool Heard(std::string_view prefix) const;

  // SIGTERM, then the exit awaited (SIGKILL after 5 s). Returns the exit
  // status: the code, or 128 + the signal that ended it. Again after the
  // end, the same status.
  int Stop();

  // Waits up to `limit` for the phone to end by itself (a pulled cable):
  // its exit status, or nothing while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  // A folder that lives as long as this object, for the test's own files.
  const TempDir& Dir() const { return dir_; }

 private:
  // Lines received, read until `enough` holds for them or the log has been
  // quiet for the settling time.
  std::vector<std::string> LinesUntil(
      const std::function<bool(const std::vector<std::string>&)>& enough) const;

  VphoneProcess() = default;
  void Close();

  TempDir dir_;
  int pid_ = -1;
  int output_ = -1;  // read end of its standard output, kept so it never writes into a void
  std::string path_;
  std::string logPath_;
  std::optional<int> status_;
};

}  // namespace zorvik::testing
