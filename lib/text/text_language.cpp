/*
 * Keeps the current language number in one shared atomic and derives both separators from its
 * table entry, so formatting and parsing follow a change at their next call.
 */
#include "lib/text/text_language.h"

#include <atomic>

namespace {

// One decimal character per language: 0-1 '.', 2-21 ',', 22-25 '.', 26 ',', 27 '.'.
constexpr char kDecimalChars[kLanguageCount + 1] = "..,,,,,,,,,,,,,,,,,,,,....,.";

constinit std::atomic<u32> gLanguage{0};

} // namespace

void SetCurrentLanguage(u32 language) {
    // Relaxed order is enough because the number guards no other data.
    gLanguage.store(language < kLanguageCount ? language : 0, std::memory_order_relaxed);
}

u32 GetCurrentLanguage() { return gLanguage.load(std::memory_order_relaxed); }

char DecimalCharOf(u32 language) { return language < kLanguageCount ? kDecimalChars[language] : '.'; }

char CurrentDecimalChar() { return DecimalCharOf(GetCurrentLanguage()); }

char CurrentThousandsChar() { return CurrentDecimalChar() == '.' ? ',' : '.'; }
