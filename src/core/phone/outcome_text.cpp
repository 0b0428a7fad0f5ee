#include "phone/outcome_text.h"

#include "phone/at_name.h"
#include "phone/wire.h"
#include "text/fill_in.h"

namespace zorvik {

std::string ErrorCodeText(std::int32_t code, std::int32_t notFoundCode, const PhoneTexts& texts) {
  std::string text(texts.errorPrefix);
  text += code == notFoundCode ? std::string(texts.fileNotFound) : std::to_string(code);
  return text;
}

std::string FailureText(const Outcome& outcome, const PhoneTexts& texts) {
  switch (outcome.cause) {
    case Cause::kNoAnswer:
      return std::string(texts.noAnswer);
    case Cause::kNoEcho:
    case Cause::kWrongEcho:
    case Cause::kQuoteMissing:
      return std::string(texts.badAnswer);
    case Cause::kRefused:
      // Each operation turns its own not-found code into words; the
      // directory change shows a refusal nowhere.
      if (outcome.step == Step::kReadFile) {
        return ErrorCodeText(outcome.code.value_or(0), kReadFileNotFound, texts);
      }
      if (outcome.step == Step::kDeleteFile) {
        return ErrorCodeText(outcome.code.value_or(0), kDeleteNotFound, texts);
      }
      return {};
    case Cause::kNoFile:
      return std::string(texts.noFileHeader);
    case Cause::kNameTooLong:
      return std::string(texts.nameTooLong);
    case Cause::kWrongName:
      return std::string(texts.badName);
    case Cause::kNoSize:
      return std::string(texts.noSize);
    case Cause::kNegativeSize:
    case Cause::kNegativeChunk:
      return std::string(texts.negativeSize);
    case Cause::kChunkTooLong:
      return std::string(texts.chunkTooLong);
    case Cause::kChunkPastEnd:
      return std::string(texts.chunkPastEnd);
    case Cause::kChunkWithoutCrc:
      return std::string(texts.badChunkBody);
    case Cause::kEmptyChunk:
      return std::string(texts.emptyChunk);
    case Cause::kChunkLost:
      return std::string(texts.noAnswerBox);
    case Cause::kOutOfMemory:
      return std::string(texts.outOfMemory);
    case Cause::kCrcError:
      return std::string(texts.crcError);
    case Cause::kIncomplete:
    case Cause::kOverBudget:
      return FillIn(texts.incomplete,
                    {std::to_string(outcome.received), std::to_string(outcome.announced)});
    case Cause::kEmptyFile:
      return std::string(texts.emptyFile);
    case Cause::kNoImagePath:
      return std::string(texts.noImagePath);
    case Cause::kUnsafeName:
      return UnsafeNameMessage(outcome.name, texts);
    case Cause::kDone:
    case Cause::kStopped:
    case Cause::kPortNotOpened:
    case Cause::kEmptyName:
    case Cause::kNoOk:
    case Cause::kStalled:
    case Cause::kNotKept:
      break;
  }
  return {};
}

}  // namespace zorvik
