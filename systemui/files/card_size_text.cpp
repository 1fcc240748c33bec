/*
 * Holds the three unit texts of the language given at construction, so an object made before a
 * language change goes on writing the old units.
 */
#include "systemui/files/card_size_text.h"

#include "lib/text/text_table.h"

tCardSizeText::tCardSizeText(u32 language)
    : megabytes_(TextString(language, kTextFileSizeMegabytes)),
      kilobytes_(TextString(language, kTextFileSizeKilobytes)), bytes_(TextString(language, kTextFileSizeBytes)) {}

void tCardSizeText::Write(tString& out, i64 bytes) const {
    tString::FormatByteSize(out, bytes, megabytes_, kilobytes_, bytes_);
}

tString tCardSizeText::Of(i64 bytes) const {
    tString text;
    Write(text, bytes);
    return text;
}
