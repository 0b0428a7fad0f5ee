#include "phone/step_status.h"

namespace zorvik {

std::string StatusAtStart(Step step, std::string_view about, const PhoneTexts& texts) {
  std::string text;
  switch (step) {
    case Step::kReset:
      return std::string(texts.initPhone);
    case Step::kSaveScreen:
      return std::string(texts.savingScreen);
    case Step::kPimsMode:
      return std::string(texts.initPims);
    case Step::kChangeDir:
      text = texts.changingDir;
      break;
    case Step::kReadFile:
      text = texts.readingFile;
      break;
    case Step::kDeleteFile:
      text = texts.deletingFile;
      break;
    case Step::kNone:
    case Step::kOpenPort:
    case Step::kKeepFrame:
    case Step::kProbe:
      return {};
  }
  text += about;
  return text;
}

std::string_view StatusAtSuccess(Step step, const PhoneTexts& texts) {
  switch (step) {
    case Step::kChangeDir:
    case Step::kReadFile:
    case Step::kDeleteFile:
      return texts.done;
    default:
      return {};
  }
}

}  // namespace zorvik
