// The colour-id registry and the schemes made from it.
#include "graphics/colors/color_registry.h"
#include "graphics/colors/palette_indices.h"
#include "tests/graphics/server_fixture.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using SchemeTest = GraphicsServerTest;

TEST(ColorRegistry, RowStartsOfTheFixedSchemes) {
    // The columns are ids 0 to 7, one row a scheme. Scheme 1 leaves scheme 0 at id 1 only (7 for
    // 15); scheme 2 leaves it at ids 5 and 6 (8 for 15 and for 7).
    const u8 starts[3][8] = {
        {255, 15, 0, 7, 8, 15, 7, 0},
        {255, 7, 0, 7, 8, 15, 7, 0},
        {255, 15, 0, 7, 8, 8, 8, 0},
    };
    for (u32 s = 0; s < 3; ++s) {
        for (u32 id = 0; id < 8; ++id) EXPECT_EQ(kFixedSchemes.rows[s][id], starts[s][id]) << "scheme " << s << " id " << id;
    }
}

TEST(ColorRegistry, IndicesStayInTheirSet) {
    const std::set<u32> imageIds(std::begin(kImageValueColors), std::end(kImageValueColors));
    for (u32 s = 0; s < kFixedSchemeCount; ++s) {
        for (u32 id = 0; id < kColorIdCount; ++id) {
            const u8 index = kFixedSchemes.rows[s][id];
            // Indices in the sonar palette's range are refused before the general list, so a clash
            // with the sonar's colours is reported as such even if the list below were widened.
            EXPECT_FALSE(index >= kSonarPaletteFirst && index <= kSonarPaletteLast) << "scheme " << s << " id " << id;
            const bool allowed = index == 0 || index == 7 || index == 8 || index == 15 || index == 255 ||
                                 (index >= 16 && index <= 31);
            EXPECT_TRUE(allowed) << "scheme " << s << " id " << id << " index " << int(index);
            // Greys 1-3 (ramp indices 17-19) stand for image values: only the image ids.
            const bool imageValue = index >= 17 && index <= 19;
            // The equality works both ways: an image id with some other index fails, and so does
            // an ordinary id that lands on 17, 18 or 19.
            EXPECT_EQ(imageValue, imageIds.count(id) == 1) << "scheme " << s << " id " << id;
        }
    }
    // The loop above accepts the three image ids in any order; this one pins the order, so entry 0
    // must be 17, entry 1 must be 18 and entry 2 must be 19.
    for (u32 k = 0; k < 3; ++k) {
        for (u32 s = 0; s < kFixedSchemeCount; ++s) EXPECT_EQ(kFixedSchemes.rows[s][kImageValueColors[k]], 17 + k);
    }
}

TEST(ColorRegistry, RowsNameEachIdOnceAndUnnamedIdsAreNone) {
    std::set<u32> named;
    std::set<std::string> names;
    for (u32 i = 0; i < kColorRowCount; ++i) {
        const tColorRow& row = kColorRows[i];
        // insert().second is false for a value already in the set, so a second row with the same
        // id or name fails at that row.
        EXPECT_TRUE(named.insert(row.id).second) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_NE(std::string(row.user), "") << row.name;
        for (u32 s = 0; s < kFixedSchemeCount; ++s) EXPECT_EQ(kFixedSchemes.rows[s][row.id], row.index[s]) << row.name;
    }
    for (u32 id = 0; id < kColorIdCount; ++id) {
        // Ids without a row must still hold kPaletteNone in every fixed scheme, so an index that
        // reaches the schemes by any way other than a row is caught.
        if (named.count(id)) continue;
        for (u32 s = 0; s < kFixedSchemeCount; ++s) EXPECT_EQ(kFixedSchemes.rows[s][id], kPaletteNone) << id;
    }
    // Ids the controls, box styles and windows draw with.
    for (u32 id : {8u, 9u, 11u, 12u, 43u, 101u, 117u, 127u, 143u, 147u, 162u, 179u, 194u, 206u, 207u, 214u, 221u, 224u})
        EXPECT_EQ(named.count(id), 1u) << id;
    EXPECT_EQ(u32(kColorFocus), 214u);
    EXPECT_EQ(u32(kColorText), 7u);
}

// Scheme 1 differs from scheme 0 only where the fixed row start does; the night scheme is
// never brighter than the day scheme for the faces.
TEST(ColorRegistry, SchemeOneFollowsSchemeZeroAndNightIsDarker) {
    for (u32 id = 0; id < kColorIdCount; ++id) {
        if (id == kColorPaper) continue;
        EXPECT_EQ(kFixedSchemes.rows[1][id], kFixedSchemes.rows[0][id]) << id;
    }
    // Palette indices are not in order of brightness (7 is grey 11 but 8 is grey 4), so they are
    // turned into grey levels before comparing. Ramp index 24 gives 8; anything else, 255
    // included, counts as 0.
    auto grey = [](u8 index) -> int {
        if (index == 7) return 11;
        if (index == 8) return 4;
        if (index == 15) return 15;
        if (index >= 16 && index <= 31) return index - 16;
        return 0;
    };
    // Equal greys pass, since a face may be the same in both schemes. The casts give the list one
    // element type, which the loop needs to deduce it.
    for (u32 id : {u32(kColorListBack), u32(kColorWindowBack), u32(kColorPanelFace), u32(kColorTitleFace), 101u, 140u})
        EXPECT_LE(grey(kFixedSchemes.rows[2][id]), grey(kFixedSchemes.rows[0][id])) << id;
    // Text stays legible on the night faces.
    EXPECT_NE(grey(kFixedSchemes.rows[2][kColorText]), grey(kFixedSchemes.rows[2][kColorWindowBack]));
    EXPECT_NE(grey(kFixedSchemes.rows[2][kColorText]), grey(kFixedSchemes.rows[2][kColorListBack]));
}

TEST_F(SchemeTest, ColourIdsThroughTheActiveScheme) {
    // Index and grey are checked apart: id 4 has index 8 but grey 4. Ids 225 and 0xFFFFFFFF must
    // also return status 0, with index 0 and grey 0.
    struct Case {
        u32 id;
        u8 index;
        u8 grey;
    } cases[] = {
        {0, 255, 0}, {1, 15, 15}, {3, 7, 11}, {4, 8, 4}, {224, kFixedSchemes.rows[0][224], 15}, {225, 0, 0}, {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        // 99 is none of the expected indices, so a call that returns 0 without writing its result
        // is noticed.
        u8 index = 99;
        EXPECT_EQ(server.GetSchemeColor(c.id, &index), 0u);
        EXPECT_EQ(index, c.index) << c.id;
        EXPECT_EQ(server.GreyOfColorId(c.id), c.grey) << c.id;
    }
    // The user scheme starts as scheme 0.
    for (u32 id = 0; id < kColorIdCount; ++id) EXPECT_EQ(server.SchemeIndex(kUserScheme, id), kFixedSchemes.rows[0][id]);
}

TEST_F(SchemeTest, UserSchemeTakesAtMostTheColourIds) {
    auto record = std::make_unique<tDisplayBytes>();
    record->count = 300;
    // The bytes wrap at 256: id 0 gets 1, id 224 gets 225, and byte 299 holds 44.
    for (u32 i = 0; i < 300; ++i) record->bytes[i] = u8(i + 1);
    server.SetUserScheme(*record);
    for (u32 id = 0; id < kColorIdCount; ++id) ASSERT_EQ(server.SchemeIndex(kUserScheme, id), u8(id + 1));
    // Scheme 0 must read as before, so neither the user's values nor the surplus bytes may reach
    // it.
    for (u32 id = 0; id < kColorIdCount; ++id) ASSERT_EQ(server.SchemeIndex(0, id), kFixedSchemes.rows[0][id]);

    // A short record changes only its own ids; the active scheme is not touched.
    record->count = 2;
    record->bytes[0] = 31;
    record->bytes[1] = 30;
    server.SetUserScheme(*record);
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 0), 31);
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 1), 30);
    // Id 2 still holds 3 from the first record, which shows that a short record leaves the rest
    // alone instead of resetting it.
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 2), 3);
    EXPECT_EQ(server.ActiveScheme(), 0u);
}

} // namespace
