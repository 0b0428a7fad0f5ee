/*
 * Turns the cause in an Outcome into the sentence a user reads, in the language asked for. The
 * cause picks the text; refusals also look at the step and code, incomplete reads at the byte
 * counts, and unsendable names at the name. An empty string means there is nothing to say here, so
 * callers must allow for it.
 */
#include "phone/outcome_text.h"

#include "phone/at_name.h"
#include "phone/wire.h"
#include "text/fill_in.h"

namespace zorvik {

// The same code can mean different things to different commands, so the caller passes the one that
// means "not found" for its own.
std::string ErrorCodeText(std::int32_t code, std::int32_t notFoundCode, Language language) {
  std::string text(Text(PhoneText::kErrorPrefix, language));
  // Both branches must be std::string, hence the explicit copy of the view. With a not-found code
  // of 4, code 4 gives "Error: File not found." and code 7 gives "Error: 7".
  text += code == notFoundCode ? std::string(Text(PhoneText::kFileNotFound, language))
                               : std::to_string(code);
  return text;
}

std::string FailureText(const Outcome& outcome, Language language) {
  const auto said = [language](PhoneText id) { return std::string(Text(id, language)); };
  switch (outcome.cause) {
    case Cause::kNoAnswer:
      return said(PhoneText::kNoAnswer);
    case Cause::kNoEcho:
    case Cause::kWrongEcho:
    case Cause::kQuoteMissing:
      return said(PhoneText::kBadAnswer);
    case Cause::kRefused:
      // Each operation turns its own not-found code into words; the
      // directory change shows a refusal nowhere.
      if (outcome.step == Step::kReadFile) {
        // A refusal that carries no code is treated as code 0.
        return ErrorCodeText(outcome.code.value_or(0), kReadFileNotFound, language);
      }
      if (outcome.step == Step::kDeleteFile) {
        return ErrorCodeText(outcome.code.value_or(0), kDeleteNotFound, language);
      }
      return {};
    case Cause::kNoFile:
      return said(PhoneText::kNoFileHeader);
    case Cause::kNameTooLong:
      return said(PhoneText::kNameTooLong);
    case Cause::kWrongName:
      return said(PhoneText::kBadName);
    case Cause::kNoSize:
      return said(PhoneText::kNoSize);
    case Cause::kNegativeSize:
    case Cause::kNegativeChunk:
      // A negative file size and a negative chunk length share one text.
      return said(PhoneText::kNegativeSize);
    case Cause::kChunkTooLong:
      return said(PhoneText::kChunkTooLong);
    case Cause::kChunkPastEnd:
      return said(PhoneText::kChunkPastEnd);
    case Cause::kChunkWithoutCrc:
      return said(PhoneText::kBadChunkBody);
    case Cause::kEmptyChunk:
      return said(PhoneText::kEmptyChunk);
    case Cause::kChunkLost:
      return said(PhoneText::kNoAnswerBox);
    case Cause::kOutOfMemory:
      return said(PhoneText::kOutOfMemory);
    case Cause::kCrcError:
      return said(PhoneText::kCrcError);
    case Cause::kIncomplete:
    case Cause::kOverBudget:
      // The order fills {1} with the bytes received and {2} with the size announced: 300 and 1024
      // read "300 of 1024 bytes".
      return FillIn(Text(PhoneText::kIncomplete, language),
                    {std::to_string(outcome.received), std::to_string(outcome.announced)});
    case Cause::kEmptyFile:
      return said(PhoneText::kEmptyFile);
    case Cause::kNoImagePath:
      return said(PhoneText::kNoImagePath);
    case Cause::kUnsafeName:
      return UnsafeNameMessage(outcome.name, language);
    case Cause::kDone:
    case Cause::kStopped:
    case Cause::kPortNotOpened:
    case Cause::kEmptyName:
    case Cause::kNoOk:
    case Cause::kStalled:
    case Cause::kNotKept:
      break;
  }
  // The switch has no default, so a compiler that checks enum switches can point out a new cause
  // left without a decision.
  return {};
}

}  // namespace zorvik
