// The status texts the system shows while a capture runs, made from what the
// capture tells its observer: one as each step starts, and "Готово." once
// the directory change, the read and the deletion are answered "OK". The
// window and the command line both show exactly these. No I/O here.
#pragma once

#include <string>
#include <string_view>

#include "phone/outcome.h"
#include "phone/phone_texts.h"

namespace zorvik {

// `about` as CaptureObserver::StepStarted gives it. Empty for a step that
// shows nothing as it starts.
std::string StatusAtStart(Step step, std::string_view about, Language language = LanguageInUse());

// Empty for a step whose "OK" shows nothing.
std::string_view StatusAtSuccess(Step step, Language language = LanguageInUse());

}  // namespace zorvik
