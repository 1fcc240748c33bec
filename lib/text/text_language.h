// The current language and the decimal style of each language.
//
// The language number (0 = English, 0..27) is set by the language setting and read by
// number formatting and parsing from any task or host thread.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kLanguageCount = 28;

// Sets the current language; numbers outside 0..27 fall back to 0.
void SetCurrentLanguage(u32 language);
u32 GetCurrentLanguage();

// The decimal character of a language ('.' or ','); languages outside the table use '.'.
char DecimalCharOf(u32 language);
// The decimal character and the thousands separator (the other of '.' and ',') of the
// current language.
char CurrentDecimalChar();
char CurrentThousandsChar();
