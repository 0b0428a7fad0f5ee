/*
 * Maps a capture step to its status text in the given language, once for its start and once for
 * its success. An empty result means that the step has nothing to show.
 */
#include "phone/step_status.h"

namespace zorvik {

std::string StatusAtStart(Step step, std::string_view about, Language language) {
  std::string text;
  switch (step) {
    case Step::kReset:
      return std::string(Text(PhoneText::kInitPhone, language));
    case Step::kSaveScreen:
      return std::string(Text(PhoneText::kSavingScreen, language));
    case Step::kPimsMode:
      return std::string(Text(PhoneText::kInitPims, language));
    case Step::kChangeDir:
      text = Text(PhoneText::kChangingDir, language);
      break;
    case Step::kReadFile:
      text = Text(PhoneText::kReadingFile, language);
      break;
    case Step::kDeleteFile:
      text = Text(PhoneText::kDeletingFile, language);
      break;
    case Step::kNone:
    case Step::kOpenPort:
    case Step::kKeepFrame:
    case Step::kProbe:
      return {};
  }
  // Only the steps that left the switch by break get here. Nothing is put between the two parts,
  // so any space must already end the phone text.
  text += about;
  return text;
}

std::string_view StatusAtSuccess(Step step, Language language) {
  switch (step) {
    case Step::kChangeDir:
    case Step::kReadFile:
    case Step::kDeleteFile:
      return Text(PhoneText::kDone, language);
    default:
      return {};
  }
}

}  // namespace zorvik
