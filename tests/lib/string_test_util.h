// Helpers shared by the tString tests.
#pragma once

#include "lib/text/string.h"
#include "lib/text/text_language.h"

#include <gtest/gtest.h>

#include <string>

inline std::string Utf8(const tString& s) {
    tByteBuffer b = s.ToUtf8();
    return b.IsEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(b.Data()), b.Length());
}

inline tString Chars(std::initializer_list<u16> chars) {
    tString s;
    for (u16 c : chars) s.Append(c);
    return s;
}

// Runs a test body under a language and puts English back afterwards.
class tLanguageScope {
public:
    explicit tLanguageScope(u32 language) { SetCurrentLanguage(language); }
    ~tLanguageScope() { SetCurrentLanguage(0); }
};
