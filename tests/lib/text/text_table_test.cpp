// The per-language text table: English holds every text, other languages fall back to it.
#include "lib/text/text_language.h"
#include "lib/text/text_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Looks up texts by language and id and checks which language answers. The first test walks the
// whole table: HasOwnText decides for each pair whether TextOf must give language 0's text or a
// non-empty one of its own. The second pins single rows and the arguments just past either range.
TEST(TextTable, EnglishHoldsEveryTextAndOthersFallBackToIt) {
    for (u32 id = 0; id < kTextIdCount; ++id) {
        ASSERT_TRUE(HasOwnText(0, id)) << id;
        EXPECT_GT(std::strlen(TextOf(0, id)), 0u) << id;
        for (u32 language = 0; language < kLanguageCount; ++language) {
            if (!HasOwnText(language, id)) EXPECT_STREQ(TextOf(language, id), TextOf(0, id)) << language;
            else EXPECT_GT(std::strlen(TextOf(language, id)), 0u);
        }
    }
    EXPECT_STREQ(TextOf(0, kTextNumberEditHelpMove), "Press LEFT/RIGHT to move cursor.");
    EXPECT_STREQ(TextOf(0, kTextNumberEditHelpAdjust), "Press UP/DOWN to adjust digit.");
}

TEST(TextTable, TranslationsAndOutOfRangeArguments) {
    // Languages 4 and 19 stand for the two outcomes: one has its own text, the other falls back.
    EXPECT_TRUE(HasOwnText(4, kTextNumberEditHelpAdjust));
    EXPECT_STRNE(TextOf(4, kTextNumberEditHelpAdjust), TextOf(0, kTextNumberEditHelpAdjust));
    EXPECT_FALSE(HasOwnText(19, kTextNumberEditHelpMove));
    // A language outside 0..27 reads English; an unknown id reads "".
    EXPECT_STREQ(TextOf(28, kTextNumberEditHelpMove), TextOf(0, kTextNumberEditHelpMove));
    EXPECT_STREQ(TextOf(0xFFFFFFFF, kTextNumberEditHelpMove), TextOf(0, kTextNumberEditHelpMove));
    EXPECT_FALSE(HasOwnText(28, kTextNumberEditHelpMove));
    EXPECT_STREQ(TextOf(0, kTextIdCount), "");
    EXPECT_FALSE(HasOwnText(0, kTextIdCount));
    // UTF-8 decodes into text strings.
    const tString s = TextString(4, kTextNumberEditHelpAdjust);
    // 0xE4 is C3 A4 in UTF-8, so finding it as one unit shows the bytes were decoded, not widened
    // one by one.
    EXPECT_GE(s.FindChar(u16(0xE4)), 0); // ä
}

} // namespace
