/*
 * Holds the process-wide language in one atomic; relaxed order is enough, as no other data is
 * published through it.
 */
#include "text/language.h"

#include <atomic>

namespace zorvik {
namespace {

std::atomic<Language> gInUse{Language::kRussian};

}  // namespace

Language LanguageInUse() { return gInUse.load(std::memory_order_relaxed); }

void SetLanguageInUse(Language language) { gInUse.store(language, std::memory_order_relaxed); }

}  // namespace zorvik
