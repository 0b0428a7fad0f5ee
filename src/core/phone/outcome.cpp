/*
 * Maps each step that talks to the phone to its command word from the wire constants, so reports
 * name the command that was sent.
 */
#include "phone/outcome.h"

#include "phone/wire.h"

namespace zorvik {

std::string_view CommandOf(Step step) {
  switch (step) {
    case Step::kReset:
      return kResetCommand;
    case Step::kSaveScreen:
      return kSaveScreenCommand;
    case Step::kPimsMode:
      return kPimsModeCommand;
    case Step::kChangeDir:
      return kChangeDirCommand;
    case Step::kReadFile:
      return kReadFileCommand;
    case Step::kDeleteFile:
      return kDeleteFileCommand;
    case Step::kProbe:
      return kAttentionCommand;
    case Step::kNone:
    case Step::kOpenPort:
    case Step::kKeepFrame:
      break;
  }
  // Steps that send no command end here, as an empty view.
  return {};
}

}  // namespace zorvik
