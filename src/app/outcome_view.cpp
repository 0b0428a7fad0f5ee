#include "outcome_view.h"

#include <array>

namespace zorvik::app {
namespace {

struct Row {
  Cause cause;
  Step step;  // kNone: at any step
  OutcomeView view;
};

constexpr OutcomeView kNothing{false, StatusAfter::kKept, BarAfter::kUntouched};
constexpr OutcomeView kBox{true, StatusAfter::kEmptied, BarAfter::kUntouched};
constexpr OutcomeView kBoxBarReset{true, StatusAfter::kEmptied, BarAfter::kReset};

// The first row that matches counts: a row for one step comes before the
// row for any step.
constexpr std::array kRows{
    // Nothing has reached the phone yet.
    Row{Cause::kPortNotOpened, Step::kNone, {false, StatusAfter::kPort, BarAfter::kUntouched}},
    Row{Cause::kNoImagePath, Step::kNone, {true, StatusAfter::kKept, BarAfter::kUntouched}},
    Row{Cause::kUnsafeName, Step::kNone, {true, StatusAfter::kKept, BarAfter::kUntouched}},
    Row{Cause::kEmptyName, Step::kNone, kNothing},
    Row{Cause::kStopped, Step::kNone, {false, StatusAfter::kStopped, BarAfter::kHidden}},
    // The phone's answers to a command.
    Row{Cause::kNoAnswer, Step::kReadFile, {false, StatusAfter::kFailure, BarAfter::kReset}},
    Row{Cause::kNoAnswer, Step::kNone, {false, StatusAfter::kFailure, BarAfter::kUntouched}},
    Row{Cause::kNoEcho, Step::kChangeDir, kNothing},
    Row{Cause::kNoEcho, Step::kReadFile, kBoxBarReset},
    Row{Cause::kNoEcho, Step::kNone, kBox},
    Row{Cause::kWrongEcho, Step::kReadFile, kBoxBarReset},
    Row{Cause::kWrongEcho, Step::kNone, kBox},
    Row{Cause::kNoOk, Step::kNone, kNothing},
    Row{Cause::kRefused, Step::kChangeDir, kNothing},
    Row{Cause::kRefused, Step::kReadFile, kBoxBarReset},
    Row{Cause::kRefused, Step::kNone, kBox},
    // The file read.
    Row{Cause::kStalled, Step::kNone, {false, StatusAfter::kKept, BarAfter::kReset}},
    Row{Cause::kNoFile, Step::kNone, kBoxBarReset},
    // A file header that can't be taken: the bar is not shown yet.
    Row{Cause::kQuoteMissing, Step::kNone, kBox},
    Row{Cause::kNameTooLong, Step::kNone, kBox},
    Row{Cause::kWrongName, Step::kNone, kBox},
    Row{Cause::kNoSize, Step::kNone, kBox},
    Row{Cause::kNegativeSize, Step::kNone, kBox},
    Row{Cause::kChunkTooLong, Step::kNone, kBoxBarReset},
    Row{Cause::kChunkPastEnd, Step::kNone, kBoxBarReset},
    Row{Cause::kChunkWithoutCrc, Step::kNone, kBoxBarReset},
    Row{Cause::kNegativeChunk, Step::kNone, kBoxBarReset},
    Row{Cause::kEmptyChunk, Step::kNone, kBoxBarReset},
    Row{Cause::kOutOfMemory, Step::kNone, kBoxBarReset},
    // A chunk that stops midway: the bar stays where the last one left it.
    Row{Cause::kChunkLost, Step::kNone, {true, StatusAfter::kEmptied, BarAfter::kHidden}},
    Row{Cause::kCrcError, Step::kNone, kBoxBarReset},
    Row{Cause::kIncomplete, Step::kNone, kBoxBarReset},
    Row{Cause::kOverBudget, Step::kNone, kBoxBarReset},
    Row{Cause::kEmptyFile, Step::kNone, {true, StatusAfter::kEmptied, BarAfter::kHidden}},
    // The keeper of the frame has said why.
    Row{Cause::kNotKept, Step::kNone, {false, StatusAfter::kKept, BarAfter::kHidden}},
    Row{Cause::kDone, Step::kNone, kNothing},
};

}  // namespace

OutcomeView ViewOf(const Outcome& outcome) {
  for (const Row& row : kRows) {
    if (row.cause == outcome.cause && (row.step == Step::kNone || row.step == outcome.step)) {
      return row.view;
    }
  }
  return kNothing;
}

}  // namespace zorvik::app
