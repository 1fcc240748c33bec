#include "systemui/files/card_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace card_file_name_test {

std::string Utf8(const tString& s) {
    char out[512];
    return s.ToUtf8(out, sizeof out) < 0 ? std::string("?") : std::string(out);
}

TEST(CardFileName, NamesUnderTheRootLoseTheRootAndItsSeparators) {
    struct tCase {
        const char* name;
        const char* root;
        const char* shown;
    };
    const tCase cases[] = {
        {"/u/Maps0/a.b.slg", "/u/Maps0", "a.b.slg"},
        {"/u/Maps0/ChartLib/Charts/c.crt", "/u/Maps0", "ChartLib/Charts/c.crt"},
        {"/media/card//x.guf", "/media/card/", "x.guf"}, // a root given with its separator
        {"C:\\Maps0\\README", "C:\\Maps0", "README"},
        {"README", "", "README"},                        // a card that names files plainly
        {"/u/Maps0/a.slg", "", "/u/Maps0/a.slg"},
        {"/u/Maps00/a.slg", "/u/Maps0", "/u/Maps00/a.slg"}, // another folder sharing the start
        {"/u/maps0/a.slg", "/u/Maps0", "/u/maps0/a.slg"},   // host paths keep their case
        {"/u/Maps0", "/u/Maps0", "/u/Maps0"},               // nothing under the root
        {"/u/Maps0/", "/u/Maps0", "/u/Maps0/"},
        {"/u/Map", "/u/Maps0", "/u/Map"},
        {"/u/Maps0/Ölkarte é.slg", "/u/Maps0", "Ölkarte é.slg"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under " + c.root);
        EXPECT_EQ(Utf8(NameUnderRoot(tString(c.name), tString(c.root))), c.shown);
    }
}

} // namespace card_file_name_test
