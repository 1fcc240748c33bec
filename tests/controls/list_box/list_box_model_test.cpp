// A randomised model test of the list box: adds (sorted or not), sets, clears, selections
// and held or tapped keys, with and without wrap and in grid mode, against a vector of
// (text, second text). After each step the selection and topItem lie in the list, both
// stores are as long as the model and hold its texts, a list of sorted adds stays sorted,
// and after each key the selection is on screen; Clear gives the heap back.
#include "tests/controls/control_fixture.h"
#include "controls/list_box/list_box.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class ListBoxModel : public ControlTest {};

// A wrapping list outside grid mode is measured as a ring: with 30 items, topItem 28 and selection
// 1, the distance is (1 - 28 + 30) % 30 = 3 rows. In the other cases the selection must lie in the
// plain range that starts at topItem.
bool OnScreen(tListBox& l) {
    const i32 n = l.itemCount;
    // An empty list has no row to show, and n is the divisor of the remainder below.
    if (n == 0) return true;
    const i32 v = l.VisibleRows(l.hScroll.enabled);
    if (l.wrap && !l.gridMode) return (l.selection - l.topItem + n) % n < v;
    return l.selection >= l.topItem && l.selection < l.topItem + v;
}

TEST_F(ListBoxModel, RandomStepsKeepTheListConsistent) {
    // The fixed seed makes a failing round and step come up again on the next run of the same
    // build.
    std::mt19937 random(17);
    for (i32 round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // The options follow different cycles so that they mix: wrap in odd rounds, grid in rounds
        // 2, 5, 8 and 11, a caption in rounds 1, 5 and 9. Round 5 has all three.
        const u8 wrap = u8(round & 1);
        const u8 grid = u8(round % 3 == 2);
        auto list = std::make_unique<tListBox>(tPoint16{20, 20}, tSize16{u16(150 + 20 * round), u16(90 + 7 * round)},
                                               *stream, u8(round % 4 == 1), 4);
        if (round % 4 == 1) list->SetText(tString("Caption"), 0);
        list->SetGridMode(grid);
        list->SetColumnWidth(50);
        MakeCanvas(480, 480);
        // Taken after the list, its caption and the canvas exist, so only what the steps add has
        // to be given back by Clear.
        const u32 baseline = HeapBytesInUse();
        std::vector<std::pair<std::string, std::string>> model;
        // True while sorted adds alone have filled the list since it was last empty; only then is
        // the whole list checked for order.
        bool onlySorted = true;
        for (i32 step = 0; step < 600; ++step) {
            list->SetWrap(wrap);
            // Out of 100 steps about 30 add, 6 set, 2 clear, 10 select, 2 scroll by pixels and 50
            // press keys.
            const i32 op = i32(random() % 100);
            bool key = false;
            if (op < 30) {
                const std::string t(1, char('a' + random() % 26));
                const std::string text = t + std::to_string(random() % 50);
                const std::string second = "v" + std::to_string(step);
                // While the list is still sorted, further adds are sorted too, so unsorted adds
                // begin only after a set has ended that state.
                const u8 sorted = onlySorted ? 1 : u8(random() % 2);
                const i16 at = list->AddItem(tString(text.c_str()), tString(second.c_str()), 1, sorted);
                ASSERT_GE(at, 0);
                if (!sorted) onlySorted = false;
                // The model takes the position the list returned; whether that position is right
                // is judged by the neighbours below for sorted adds.
                model.insert(model.begin() + at, {text, second});
                if (sorted) {
                    // Before the first greater text, after every equal one.
                    if (at > 0) {
                        // This holds in an unsorted list too: "b5" added to "c1", "a2" goes to 0,
                        // before the first greater text.
                        EXPECT_FALSE(tString(model[size_t(at) - 1].first.c_str()) > tString(text.c_str()));
                    }
                    if (size_t(at) + 1 < model.size()) {
                        EXPECT_TRUE(tString(model[size_t(at) + 1].first.c_str()) > tString(text.c_str()));
                    }
                }
            } else if (op < 36) {
                // The index runs from -1 to two past the last item. With 5 items it is -1 to 6: -1
                // changes nothing, while 5 and 6 both append at position 5.
                const i32 index = i32(random() % (model.size() + 3)) - 1;
                const std::string text = "set" + std::to_string(step);
                list->SetItem(index, tString(text.c_str()), tString("s"));
                if (index >= 0 && size_t(index) < model.size()) model[size_t(index)] = {text, "s"};
                else if (index >= 0) model.push_back({text, "s"});
                // The new text stands wherever the index put it, so order is no longer promised.
                // The flag falls even for index -1, which only skips a check.
                onlySorted = false;
            } else if (op < 38) {
                list->Clear();
                model.clear();
                onlySorted = true;
                EXPECT_EQ(HeapBytesInUse(), baseline);
            } else if (op < 48) {
                // Reaches from -5 to four past the last index, so out-of-range values test the
                // limits checked at the end of the step.
                list->SetSelection(i32(random() % (model.size() + 10)) - 5, u8(random() % 2));
            } else if (op < 50) {
                list->ScrollToPixel(i32(random() % 2000));
            } else {
                const i32 which = i32(random() % 4);
                // The presses follow one another without a release, as for a held key, so longer
                // runs reach the accelerated steps.
                const i32 presses = 1 + i32(random() % 12);
                for (i32 p = 0; p < presses; ++p) {
                    // Left and Right with the horizontal bar scroll sideways only.
                    const bool movesSelection = which < 2 || (list->gridMode && !list->hScroll.enabled);
                    switch (which) {
                    case 0: list->OnDownKey(1); break;
                    case 1: list->OnUpKey(1); break;
                    case 2: list->OnLeftKey(1); break;
                    default: list->OnRightKey(1); break;
                    }
                    // A key that only scrolls sideways, or is refused, need not bring the
                    // selection into view.
                    if (!movesSelection) continue;
                    key = true;
                    ASSERT_TRUE(OnScreen(*list)) << "key " << which << " press " << p << " sel " << list->selection
                                                 << " top " << list->topItem << " n " << list->itemCount << " v "
                                                 << list->VisibleRows(list->hScroll.enabled) << " cpr "
                                                 << list->columnsPerRow;
                }
                // The releases end the hold, so the next run of Down or Up starts again from
                // single steps.
                list->OnDownKey(0);
                list->OnUpKey(0);
            }
            if (step % 50 == 0) {
                list->Draw(u8(step & 1));
            }
            const i32 n = i32(model.size());
            ASSERT_EQ(list->itemCount, n);
            ASSERT_EQ(list->Texts().Count(), n);
            ASSERT_EQ(list->Values().Count(), n);
            ASSERT_GE(list->selection, 0);
            // In an empty list 0 is the only value allowed for the selection, and likewise for
            // topItem.
            ASSERT_LE(list->selection, n == 0 ? 0 : n - 1);
            ASSERT_GE(list->topItem, 0);
            ASSERT_LE(list->topItem, n == 0 ? 0 : n - 1);
            if (key) {
                ASSERT_TRUE(OnScreen(*list));
            }
            for (i32 i = 0; i < n; ++i) {
                ASSERT_EQ(list->Texts().At(i)->text, tString(model[size_t(i)].first.c_str())) << i;
                ASSERT_EQ(list->Values().At(i)->text, tString(model[size_t(i)].second.c_str())) << i;
                if (onlySorted && i > 0) {
                    // Only a greater text before a smaller one fails; equal neighbours are
                    // allowed, as texts can repeat.
                    ASSERT_FALSE(list->Texts().At(i - 1)->text > list->Texts().At(i)->text) << i;
                }
            }
        }
        list->Clear();
        EXPECT_EQ(HeapBytesInUse(), baseline);
    }
}

} // namespace
