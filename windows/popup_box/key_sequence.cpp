// The pop-up box's hidden key sequences: typed on a page's pane, they open a service
// window. Each sequence keeps how many of its keys came in a row; a key that does not
// continue it starts it again (counting that key when it is the sequence's first).
#include "windows/popup_box/popup_box.h"

namespace {

struct tKeySequence {
    const u32* keys;
    u32 length;
    tWindowIdentity opens;
    // Completed only over this pane type (group 0); kAnyPane: over any pane.
    u32 overType;
};

constexpr u32 kAnyPane = 0xFFFFFFFFu;

constexpr u32 kDebugKeys[] = {kWindowKeyZoomIn, kWindowKeyZoomOut, kWindowKeyZoomIn,
                              kWindowKeyZoomOut, kWindowKeyWaypoint, kWindowKeyWaypoint};
constexpr u32 kSystemInfoKeys[] = {kWindowKeyWaypoint, kWindowKeyZoomIn, kWindowKeyWaypoint,
                                   kWindowKeyZoomOut, kWindowKeyWaypoint, kWindowKeyZoomIn};

constexpr tKeySequence kSequences[] = {
    {kDebugKeys, sizeof kDebugKeys / sizeof kDebugKeys[0], {1, 1004}, 1001},
    {kSystemInfoKeys, sizeof kSystemInfoKeys / sizeof kSystemInfoKeys[0], {1, 5}, kAnyPane},
};
constexpr u32 kSequenceCount = sizeof kSequences / sizeof kSequences[0];

// The matcher's state belongs to the GroupManager task, which runs every window.
u32 gMatched[kSequenceCount] = {};

} // namespace

bool tWndPopupBox::MatchKeySequence(tWindow& window, u32 key) {
    if (window.Identity().group != 0) return false;
    bool opened = false;
    for (u32 i = 0; i < kSequenceCount; ++i) {
        const tKeySequence& seq = kSequences[i];
        u32& matched = gMatched[i];
        if (seq.keys[matched] == key) {
            ++matched;
        } else {
            matched = seq.keys[0] == key ? 1 : 0;
        }
        if (matched < seq.length) continue;
        matched = 0;
        if (seq.overType != kAnyPane && window.Identity().type != seq.overType) continue;
        window.OpenWindow(seq.opens);
        opened = true;
    }
    if (opened) ResetKeySequences();
    return opened;
}

void tWndPopupBox::ResetKeySequences() {
    for (u32& m : gMatched) m = 0;
}
