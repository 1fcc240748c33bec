// The page chooser's picture: a background of colour 5 under the title bar, the cross,
// the group boxes (the current one dark with light writing), then the help text.
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "windows/mode_server/page_registry.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/page_chooser/page_chooser_layout.h"
#include "windows/window/window_layer.h"

namespace {

constexpr i32 kFillStyle = 0;
constexpr i32 kRingStyle = 1; // two pixels wide

// Both tables are indexed by tChooserDirection, which has right before left, while the image
// numbers have left before right; keep the enum's order here.
constexpr i32 kArrowImages[kChooserDirections] = {kChooserArrowUp, kChooserArrowDown, kChooserArrowRight,
                                                  kChooserArrowLeft};
constexpr i32 kMarkImages[kChooserDirections] = {kChooserMarkUp, kChooserMarkDown, kChooserMarkRight,
                                                 kChooserMarkLeft};

} // namespace

// Colour slot 5 is borrowed for the fill and then set back to the window background, so later
// drawing does not inherit the list colour.
void tWndMode::DrawFrame() {
    DrawBackground();
    tGraphicStream* s = Stream();
    if (!s) return;
    // Starting one title row down keeps the fill off the title bar.
    const tRect area{x, y + LayoutMetrics().titleRowHeight, Right(), Bottom()};
    s->SetSchemeColor(5, kColorListBack);
    s->DrawBox(area.left, area.top, area.right, area.bottom, kFillStyle);
    s->SetSchemeColor(5, kColorWindowBack);
}

void tWndMode::Draw() {
    tGraphicStream* s = Stream();
    if (!s) return;
    const tRect window{x, y, Right(), Bottom()};
    const tIntPoint c = CrossCentre();

    // The cross.
    s->SetClipRect(window);
    s->SetSchemeColor(0, kColorText);
    s->DrawCircle(c.x, c.y, kCrossRingRadius, kRingStyle);
    s->SetImageGroup(0);
    // DrawImage is given a top-left corner, so each arrow is moved back by half its size. The up
    // arrow, 15 x 11, starts at c.x - 7 and c.y - 24 - 5 = c.y - 29; right and left are 11 x 15,
    // so the halves change places.
    const i32 d = kCrossArrowDistance, half = kArrowLong / 2, halfShort = kArrowShort / 2;
    s->DrawImage(c.x - half, c.y - d - halfShort, kArrowImages[kChooseUp], false, false);
    s->DrawImage(c.x - half, c.y + d - halfShort, kArrowImages[kChooseDown], false, false);
    s->DrawImage(c.x + d - halfShort, c.y - half, kArrowImages[kChooseRight], false, false);
    s->DrawImage(c.x - d - halfShort, c.y - half, kArrowImages[kChooseLeft], false, false);

    // The boxes: a light card each, the current one black with light writing.
    for (u8 direction = 0; direction < kChooserDirections; ++direction) {
        // Box asks for the direction's target afresh, so each drawing follows the registry as it
        // is now.
        const tChooserBox box = Box(direction);
        if (!box.shown) continue;
        tRect clip = box.rect;
        // Clipping to the box keeps a long name inside its frame, and clipping to the window keeps
        // the box inside that. A box with nothing left is skipped before the stream sees an empty
        // clip.
        clip.ClipTo(window);
        if (!clip.IsValid()) continue;
        s->SetClipRect(clip);
        const u32 ink = box.current ? kColorHighlightText : kColorText;
        // Only slot 5 and the ink differ for the current group. They are set for each box, since
        // the box before may have been the current one.
        s->SetSchemeColor(5, box.current ? kColorInk : kColorPaper);
        s->SetSchemeColor(6, kColorInk);
        s->SetSchemeColor(7, kColorPaper);
        s->SetSchemeColor(8, kColorShade);
        s->SetSchemeColor(9, kColorInk);
        s->DrawBox(box.rect.left, box.rect.top, box.rect.right, box.rect.bottom, kBoxFrameStyle);
        s->SetSchemeColor(0, ink);
        s->DrawImage(box.mark.x, box.mark.y, kMarkImages[direction], false, false);
        s->SetFont(kGroupNameFont);
        s->SetSchemeColor(kSlotText, ink);
        // The text is centred on the middle of textRect. Its right edge is inclusive, hence the +
        // 1: left 100 and right 109 give 105.
        s->DrawText((box.textRect.left + box.textRect.right + 1) / 2, box.textRect.top, kTextCentre, 0, box.text);
    }

    // What the controls expect of the slots afterwards.
    s->SetClipRect(window);
    s->SetSchemeColor(0, kColorInk);
    s->SetSchemeColor(5, kColorWindowBack);
    s->SetSchemeColor(kSlotText, kColorText);
    RefreshSplitPage();
}
