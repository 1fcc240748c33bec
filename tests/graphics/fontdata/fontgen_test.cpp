// fontgen on index lists of the test's own: a bad list or a character no face has fails
// the run with a message; the committed list cut after its sizing letters makes the
// committed glyphs.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "font_fixture.h"

namespace {

class FontGen : public ::testing::Test {
protected:
    tTempFolder folder_{"ff-fontgen-"};

    tRun Run(const std::string& charset) {
        std::ofstream(folder_ / "charset.txt") << charset;
        std::filesystem::create_directory(folder_ / "out");
        const std::string command = std::string("'") + FF_FONTGEN + "' '" + (folder_ / "charset.txt") +
                                    "' /usr/share/fonts/truetype '" + (folder_ / "out") + "' 2>&1";
        return RunCommand(command);
    }
};

TEST_F(FontGen, BadListsAndMissingCharactersFailTheRun) {
    struct {
        const char* charset;
        const char* message;
    } const cases[] = {
        {"U+000A\nU+0378\n", "U+0378 is in no face"},        // an unassigned Greek code point
        {"U+000A\nU+0041\nU+0041\n", "charset.txt:3: a character listed twice"},
        {"U+000A\nU+0041..U+0030\n", "charset.txt:2: expected"}, // a range backwards
        {"# fine\nu+0041\n", "charset.txt:2: expected"},
        {"U+10000\n", "charset.txt:1: expected"},
    };
    for (const auto& c : cases) {
        const tRun run = Run(c.charset);
        EXPECT_EQ(run.status, 1) << c.charset;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out/charmap.bin"));
    }
}

// Glyphs do not depend on the list after the letters that size the fonts: the committed
// list up to Thai, then three characters of its later lines, makes the committed glyphs.
TEST_F(FontGen, AShorterListMakesTheCommittedGlyphs) {
    std::ifstream in(FF_CHARSET);
    std::string list, line;
    while (std::getline(in, line) && line != "# Thai") list += line + "\n";
    const u16 later[] = {0x0E01, 0x0E48, 0xAC00};
    for (u16 c : later) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "U+%04X\n", c);
        list += entry;
    }
    const tRun run = Run(list);
    ASSERT_EQ(run.status, 0) << run.output;
    const u32 prefix = GlyphIndexOf(0x0E01) - 1; // indices before Thai
    for (i32 id : {5, 9, 15, 21}) {
        char name[32];
        std::snprintf(name, sizeof name, "out/font_%02d.bin", id);
        std::ifstream file(folder_ / name, std::ios::binary);
        const std::vector<u8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        tFont font{};
        ASSERT_TRUE(ReadFontFile(bytes.data(), bytes.size(), font)) << id;
        ASSERT_EQ(font.glyphCount, prefix + 1 + std::size(later));
        const tFont& committed = *EmbeddedFont(id);
        for (u32 index = 1; index < font.glyphCount; ++index) {
            const u32 keptIndex = index <= prefix ? index : GlyphIndexOf(later[index - prefix - 1]);
            const tGlyph& made = font.glyphs[index];
            const tGlyph& kept = committed.glyphs[keptIndex];
            SCOPED_TRACE(testing::Message() << "font " << id << " index " << keptIndex);
            ASSERT_EQ(std::memcmp(&made, &kept, 8), 0); // every field but the offset
            const size_t bytesOf = made.rows <= 0 ? 0 : size_t(made.rows) * made.pitch / 8 +
                                                            size_t(made.rows + 4) * made.haloPitch / 8;
            ASSERT_EQ(std::memcmp(font.bitmaps + made.bitmap, committed.bitmaps + kept.bitmap, bytesOf), 0);
        }
    }
}

} // namespace
