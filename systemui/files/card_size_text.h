// The size text of a card or a card file in a language: "512 bytes", "1.5KB", "3072MB"
// (tString::FormatByteSize with the language's unit texts).
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

class tCardSizeText {
public:
    explicit tCardSizeText(u32 language);
    // Writes the text of `bytes` into out; the unit texts are read once, for long lists.
    void Write(tString& out, i64 bytes) const;
    tString Of(i64 bytes) const;

private:
    tString megabytes_;
    tString kilobytes_;
    tString bytes_;
};
