// Drawing: the window's frame, title and background, its controls, and AfterDraw.
#include "controls/base/layout_values.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "windows/window/control_slots.h"
#include "windows/window/window.h"
#include "windows/window/window_layer.h"

#include <algorithm>

namespace {

constexpr i32 kFillStyle = 0;
constexpr i32 kTitleBarStyle = 28;
constexpr i32 kOutlineStyle = 14;
constexpr i32 kOutlinedFillStyle = 22;
// The small font of help texts: six lines fit a dialog.
constexpr i32 kErrorMessageFont = 5;
// The focus frame of a control stands this far outside its rectangle.
constexpr i32 kFocusFrameReach = 2;

// The title's text ends before the status label where the label stands on the title row.
tRect TitleTextClip(const tRect& window, i32 titleBottom) {
    tRect clip{window.left, window.top, window.right, titleBottom < window.bottom ? titleBottom : window.bottom};
    const tRect label = StatusLabelArea();
    // Rectangles include their last pixel, as Right() is x + w - 1, so touching edges count as
    // overlap. With a gap of 4, a label starting at 200 would end the text at 195. A label far to
    // the left can leave the clip invalid, and DrawBackground then skips the text.
    if (label.IsValid() && label.top <= clip.bottom && label.bottom >= clip.top && label.left <= clip.right &&
        label.right >= clip.left)
        clip.right = std::min(clip.right, label.left - kTitleGapBeforeStatus - 1);
    return clip;
}

} // namespace

// The text colours a window leaves for its controls: slot 1 text, engraved captions slot
// 3 over slot 4, highlighted captions slots 10 and 12 (14 and 15 their shade), focus boxes
// slot 11 and 13.
void PrimeControlSlots(tGraphicStream& s) {
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotShadowText, kColorShade);
    s.SetSchemeColor(kSlotShadow, kColorPaper);
    s.SetSchemeColor(kSlotHighlight, kColorHighlightText);
    s.SetSchemeColor(kSlotHighlightB, kColorHighlightText);
    s.SetSchemeColor(kSlotHighlightShadow, kColorShade);
    s.SetSchemeColor(kSlotHighlightBoth, kColorShade);
    s.SetSchemeColor(kSlotEditHighlight, kColorInk);
    s.SetSchemeColor(kSlotEditHighlightB, kColorShade);
}

void tWindow::Redraw() {
    // With a width of 0, Right() would lie left of x, or wrap to 65535 when x is 0.
    if (drawLock_ || !visible_ || !stream_ || w == 0 || h == 0) return;
    // The order is the stacking order: the background fill covers the whole window, so it must
    // come first. DrawBackground also leaves the colour slots the controls draw with.
    DrawFrame();
    Draw();
    DrawControls();
}

void tWindow::DrawBackground() {
    if (!stream_) return;
    tGraphicStream& s = *stream_;
    const tLayoutMetrics& m = LayoutMetrics();
    const tRect window{x, y, Right(), Bottom()};
    s.SetClipRect(window);
    s.SetSchemeColor(5, kColorWindowBack);
    s.DrawBox(window.left, window.top, window.right, window.bottom, kFillStyle);
    if (!title.IsEmpty()) {
        // The last row of the title bar: top 10 and a row height of 20 give 29. A window shorter
        // than that has the bar cut at its bottom edge.
        const i32 titleBottom = window.top + m.titleRowHeight - 1;
        s.DrawBox(window.left, window.top, window.right, titleBottom < window.bottom ? titleBottom : window.bottom,
                  kTitleBarStyle);
        s.SetFont(m.dialogFont);
        // The title borrows the text slot for its own colour; PrimeControlSlots at the end gives
        // the slot back its normal one.
        s.SetSchemeColor(kSlotText, kColorHighlightText);
        const tRect clip = TitleTextClip(window, titleBottom);
        if (clip.IsValid()) {
            s.SetClipRect(clip);
            s.DrawText(window.left + m.margin, window.top + m.titleRowHeight / 2, kTextMiddle, 0, title);
            // The outline below runs along the window's edges, so the narrower title clip must be
            // lifted first.
            s.SetClipRect(window);
        }
    }
    if (!fullScreen_) {
        s.SetSchemeColor(0, kColorInk);
        s.DrawBox(window.left, window.top, window.right, window.bottom, kOutlineStyle);
    }
    s.SetSchemeColor(5, kColorWindowBack);
    PrimeControlSlots(s);
}

void tWindow::DrawControls() {
    if (!stream_) return;
    tGraphicStream& s = *stream_;
    const tRect window{x, y, Right(), Bottom()};
    auto drawOne = [&](tControl* c) {
        if (!c) return;
        // A control from 10 to 50 gets a clip from 8 to 52, leaving room for the focus frame. One
        // that lies wholly outside the window ends up with an invalid clip and is not drawn.
        tRect clip{c->left - kFocusFrameReach, c->top - kFocusFrameReach, c->right + kFocusFrameReach,
                   c->bottom + kFocusFrameReach};
        clip.ClipTo(window);
        if (!clip.IsValid()) return;
        s.SetClipRect(clip);
        c->Draw(1);
    };
    for (u16 i = 0; i < controlCount_; ++i)
        if (i32(i) != focused_) drawOne(Control(i));
    // Drawn last, so that a close neighbour cannot paint over its focus frame.
    drawOne(FocusedControl());
    s.SetClipRect(window);
}

void tWindow::AfterDraw() {
    ControlLayoutValues().drawSwitch = 1;
    Redraw();
    // Comes after Redraw so that the message box lies on top of the window's content.
    ShowStoredErrorCodes();
}

void tWindow::ShowStoredErrorCodes() {
    // Without a stream this returns before the message is marked as shown, so a later call can
    // still show it. The same holds when all codes are 0.
    if (ErrorMessageShown() || !stream_) return;
    u32* codes = StoredErrorCodes();
    bool any = false;
    for (u32 i = 0; i < kStoredErrorCodeCount; ++i) any = any || codes[i] != 0;
    if (!any) return;
    MarkErrorMessageShown();

    // A box centred in the window: the message, then the five codes one per line.
    const tLayoutMetrics& m = LayoutMetrics();
    const tString message("Please call customer service!");
    const i32 font = kErrorMessageFont;
    tTextSize size{};
    tInterfaceGraphics().GetTextSize(&font, &message, &size);
    // A measured height of 0 would print all lines on top of each other.
    const i32 lineHeight = size.height > 0 ? size.height : 16;
    const i32 boxWidth = std::min<i32>(size.width + 2 * m.margin + 2, w);
    // One line for the message and one per code: five codes, a line height of 12 and a margin of 4
    // give 12 * 6 + 8 + 2 = 82 rows. The final 2 leaves a pixel for the outline on either side.
    const i32 boxHeight = std::min<i32>(lineHeight * i32(kStoredErrorCodeCount + 1) + 2 * m.margin + 2, h);
    const i32 left = x + (w - boxWidth) / 2;
    const i32 top = y + (h - boxHeight) / 2;

    tGraphicStream& s = *stream_;
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    s.SetSchemeColor(5, kColorToolTipFace);
    s.SetSchemeColor(0, kColorToolTipInk);
    s.DrawBox(left, top, left + boxWidth - 1, top + boxHeight - 1, kOutlinedFillStyle);
    // One pixel inside the box on each side, so text too long for it cannot run over the outline.
    s.SetClipRect(tRect{left + 1, top + 1, left + boxWidth - 2, top + boxHeight - 2});
    s.SetFont(font);
    s.SetSchemeColor(kSlotText, kColorToolTipInk);
    i32 line = top + m.margin + 1;
    s.DrawText(left + m.margin + 1, line, 0, 0, message);
    for (u32 i = 0; i < kStoredErrorCodeCount; ++i) {
        line += lineHeight;
        s.DrawText(left + m.margin + 1, line, 0, 0, tString::FromU32(codes[i], false));
    }
    for (u32 i = 0; i + 1 < kStoredErrorCodeCount; ++i) codes[i] = 0;
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    // The box changed the text and background slots; they go back to the colours DrawBackground
    // leaves in them.
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(5, kColorWindowBack);
}
