// What the file window makes of a file's name, time stamp and type without a unit: the
// split at the first ".", the name a rename gives, the date in both orders with the time
// of day in its modes, and the type names at the table's ends.
#include "lib/time/datetime.h"
#include "lib/text/text_table.h"
#include "systemui/file_info/file_actions.h"
#include "systemui/file_info/file_date_text.h"
#include "systemui/file_info/file_name_parts.h"
#include "tests/support/string_text.h"

#include <gtest/gtest.h>

namespace file_window_texts {

TEST(FileNameParts, SplitsAtTheFirstDotAndJoinsTheExtensionOnlyWhenThereIsOne) {
    struct tCase {
        const char* name;
        const char* base;
        const char* extension;
    };
    const tCase cases[] = {
        {"a.b.slg", "a", "b.slg"}, {"README", "README", ""}, {"x.", "x", ""},
        {".profile", "", "profile"}, {"", "", ""},         {"notes.txt", "notes", "txt"},
    };
    for (const tCase& c : cases) {
        const tFileNameParts parts = SplitFileName(tString(c.name));
        EXPECT_EQ(Utf8Of(parts.base), c.base) << c.name;
        EXPECT_EQ(Utf8Of(parts.extension), c.extension) << c.name;
    }
    EXPECT_EQ(Utf8Of(JoinFileName(tString("c"), tString("b.slg"))), "c.b.slg");
    EXPECT_EQ(Utf8Of(JoinFileName(tString("NOTES"), tString())), "NOTES");
    // A multi-byte name passes whole.
    EXPECT_EQ(Utf8Of(JoinFileName(tString("Fisch\xc3\xa4"), tString("slg"))), "Fisch\xc3\xa4.slg");
}

TEST(FileDateText, FollowsTheClocksOrderAndModeWithoutSeconds) {
    tDateTime when;
    when.year = 2026;
    when.month = 3;
    when.day = 7;
    when.hour = 13;
    when.minute = 5;
    when.second = 42;
    const i32 seconds = when.ToSeconds();
    struct tCase {
        u16 flag, mode;
        const char* text;
    };
    const tCase cases[] = {
        {0, 0, "03/07/2026 13:05"},
        {1, 0, "07/03/2026 13:05"},
        {0, 1, "03/07/2026 1:05 PM"},
        {1, 1, "07/03/2026 1:05 PM"},
    };
    for (const tCase& c : cases) {
        tClockSettings clock;
        clock.flag = c.flag;
        clock.mode = c.mode;
        EXPECT_EQ(Utf8Of(FileDateText(seconds, clock)), c.text) << c.flag << " " << c.mode;
    }
    EXPECT_EQ(Utf8Of(FileDateText(0, tClockSettings{})), "");
}

TEST(FileTypeNames, TheTableEndsAndTypesOutsideItAreUnknown) {
    struct tCase {
        i32 type;
        const char* name;
    };
    const tCase cases[] = {
        {0, "Unknown file type"}, {2, "Sonar chart log"},       {26, "Brenmoor Update file"},
        {46, "Generic Update File"}, {47, "Demo sonar log"},   {48, "Unknown file type"},
        {-1, "Unknown file type"},   {65535, "Unknown file type"},
    };
    for (const tCase& c : cases) EXPECT_EQ(TextOf(0, FileTypeNameText(c.type)), std::string(c.name)) << c.type;
}

} // namespace file_window_texts
