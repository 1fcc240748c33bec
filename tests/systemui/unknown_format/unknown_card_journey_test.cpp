// The unrecognised-card box as a user meets it: the emulator started headless on the
// virtual clock from a fresh folder with a card of random bytes, the box closed by EXIT
// and not coming back; a default unit and one with a fresh card image show none.
#include "tests/support/journey_cards.h"
#include "tests/support/random_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace unknown_card_journey_test {

namespace {

using namespace fftest;

// A model without the built-in scene: the chart stays as it is between shots.
constexpr const char* kModel = "FF210";

// The box's rows, and the part of the page it would cover (the chart's ground there).
constexpr int kTop = 220, kBottom = 285;

// True when no pixel of the page where the box would stand differs from the chart's
// ground.
bool NoBox(const tShot& s) {
    for (int y = kTop - 5; y <= kBottom + 5; ++y)
        for (int x = 100; x <= 380; ++x)
            if (s.At(x, y) != s.At(60, 100)) return false;
    return true;
}

TEST(UnknownCardJourney, ARandomCardShowsTheBoxUntilExitAndNoMore) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const std::string card = unit.Path("random.img");
    ASSERT_TRUE(WriteRandomCard(card));
    const char script[] = "wait 500\nidle\nshot lcd c0_box.png\n"
                          "click EXIT\nidle\nshot lcd c1_closed.png\n"
                          "wait 2500\nidle\nshot lcd c2_later.png\nquit\n";
    const tJourneyRun r = RunJourney(unit, script, WithSlots("mmc:" + card));
    ASSERT_EQ(r.status, 0) << r.output;

    const tShot box = ReadShot(unit, "c0_box");
    const tShot closed = ReadShot(unit, "c1_closed");
    ASSERT_EQ(box.w, 480);
    ASSERT_EQ(closed.w, 480);
    // The "Error" box: rows 220..285, centred on x 240.
    const tDifferingBox d = Difference(box, closed);
    EXPECT_EQ(d.top, kTop);
    EXPECT_EQ(d.bottom, kBottom);
    EXPECT_EQ(d.left + d.right, 480);
    EXPECT_EQ(box.At(d.left, 250), 0) << "the box's outline";
    EXPECT_FALSE(NoBox(box));
    EXPECT_TRUE(NoBox(closed));
    // The presence checks of the next seconds see the same card: no second box.
    EXPECT_TRUE(ReadShot(unit, "c2_later") == closed);
}

TEST(UnknownCardJourney, ADefaultUnitAndAFreshCardImageShowNone) {
    const char script[] = "wait 1500\nidle\nshot lcd d0.png\nquit\n";
    tUnitFolder plain(kModel);
    ASSERT_TRUE(plain.Ok());
    const tJourneyRun a = RunJourney(plain, script);
    ASSERT_EQ(a.status, 0) << a.output;
    const tShot unitShot = ReadShot(plain, "d0");
    ASSERT_EQ(unitShot.w, 480);
    EXPECT_TRUE(NoBox(unitShot));

    tUnitFolder fresh(kModel);
    ASSERT_TRUE(fresh.Ok());
    const tJourneyRun b = RunJourney(fresh, script, WithSlots("image:0"));
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_TRUE(std::filesystem::exists(fresh.Path(std::string(kModel) + ".fl0")));
    const tShot freshShot = ReadShot(fresh, "d0");
    ASSERT_EQ(freshShot.w, 480);
    EXPECT_TRUE(NoBox(freshShot));
}

} // namespace

} // namespace unknown_card_journey_test
