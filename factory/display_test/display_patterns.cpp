// The display test's drawing: each pattern over the whole window, then the controls. The
// canvas colour slots are set as colour ids of the scheme or as palette indices.
#include "controls/base/control.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_flags.h"
#include "host/display/screen_buffer.h"
#include "lib/text/text_table.h"
#include "factory/display_test/display_test_window.h"
#include "factory/display_test/stripe_image.h"
#include "windows/window/control_slots.h"
#include "windows/window/label_keep_out.h"

namespace {

constexpr i32 kSlotFill = 5;
constexpr i32 kSlotLine = 0;

constexpr i32 kBoxFill = 0;
constexpr i32 kBoxFillSlot11 = 2;
constexpr i32 kBoxFillSlot13 = 3;
constexpr i32 kBoxTiles = 13;
constexpr i32 kBoxOutlined = 22;
constexpr i32 kLineSolid = 0;

constexpr i32 kPotFont = 16;
// Small enough for the text to stay inside its 160-pixel box.
constexpr i32 kBoxTextFont = 15;
constexpr i32 kPotX = 270;
constexpr i32 kPotY = 10;

// Colour ids of the scheme: 1 paper, 2 ink, 6 the window face.
constexpr i32 kSchemePaper = 1;
constexpr i32 kSchemeInk = 2;
constexpr i32 kSchemeFace = 6;

// Pattern 3's boxes, each with "Testing 1..2..3.." in its own text flags.
struct tTextBox {
    i32 x1, y1, x2, y2, style;
    i32 textX, textY;
    u32 flags;
};
constexpr tTextBox kTextBoxes[] = {
    {0, 0, 160, 40, kBoxFillSlot11, 10, 10, kTextHighlight},
    {0, 60, 160, 100, kBoxFillSlot11, 10, 70, kTextHighlight | kTextShadow},
    {0, 160, 160, 200, kBoxFillSlot13, 10, 170, kTextHighlight | kTextHighlightB},
    {0, 210, 160, 250, kBoxFillSlot13, 10, 220, 0},
};
constexpr i32 kPotBox[4] = {240, 0, 479, 115};

} // namespace

void tWndDisplayTest::Draw() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    const tRect window{x, y, Right(), Bottom()};
    s.SetClipRect(window);
    switch (pattern_) {
    case 1:
        s.SetSchemeColor(kSlotFill, kSchemePaper);
        s.SetSchemeColor(kSlotLine, kSchemeInk);
        DrawCross();
        break;
    case 2:
        s.SetColor(kSlotFill, 7);
        s.DrawBoxRect(window, kBoxFill);
        s.SetColor(kSlotFill, 0);
        s.DrawBox(96, 96, 192, 192, kBoxFill);
        s.SetColor(kSlotFill, 15);
        s.DrawBox(288, 288, 384, 384, kBoxFill);
        s.SetFont(kPotFont);
        s.SetColor(kSlotText, 0);
        DrawContrastPot(0);
        break;
    case 3:
        DrawStripes(0);
        // The box styles and text flags of pattern 3 draw with the controls' slots.
        PrimeControlSlots(s);
        s.SetFont(kBoxTextFont);
        for (const tTextBox& b : kTextBoxes) s.DrawBox(b.x1, b.y1, b.x2, b.y2, b.style);
        for (const tTextBox& b : kTextBoxes)
            s.DrawText(b.textX, b.textY, b.flags, 0, TextString(language, kTextDisplayTestTesting));
        s.SetFont(kPotFont);
        s.SetColor(kSlotText, 15);
        s.DrawBox(kPotBox[0], kPotBox[1], kPotBox[2], kPotBox[3], kBoxFillSlot11);
        DrawContrastPot(kTextHighlight);
        break;
    case 4:
        s.SetSchemeColor(kSlotFill, kSchemeInk);
        s.DrawBoxRect(window, kBoxFill);
        break;
    case 5:
        DrawStripes(animationCounter_);
        break;
    case 7:
    case 8:
    case 9:
        s.SetColor(kSlotFill, 15);
        s.DrawBoxRect(window, kBoxFill);
        s.SetSchemeColor(kSlotFill, kSchemePaper);
        s.SetColor(kSlotLine, pattern_ == 7 ? 0 : pattern_ == 8 ? 8 : 7);
        DrawCross();
        break;
    default:
        break; // 6 and 10-13 leave the screen as it is
    }
    s.SetSchemeColor(kSlotFill, kSchemeFace);
    // The controls stand on the window's face whatever the pattern shows.
    for (u16 i = 0; i < ControlCount(); ++i)
        if (const tControl* c = Control(i)) s.DrawBox(c->left, c->top, c->right, c->bottom, kBoxFill);
}

// The window outlined and filled, and a line across its middle each way.
void tWndDisplayTest::DrawCross() {
    tGraphicStream& s = *Stream();
    const i32 x1 = x, y1 = y, x2 = Right(), y2 = Bottom();
    s.DrawBox(x1, y1, x2, y2, kBoxOutlined);
    s.DrawLine(0, y1 + h / 2, x2, y1 + h / 2, kLineSolid, true);
    s.DrawLine(x1 + w / 2, 0, x1 + w / 2, y2, kLineSolid, true);
}

// The read-out stands above the slider; where the status label covers its place it moves
// down past it, and is left out when the slider leaves it no room.
void tWndDisplayTest::DrawContrastPot(u32 flags) {
    tString text = TextString(language, kTextDisplayTestContrastPot);
    text.AppendInt(i16(GetLcdTestValue()));
    i32 font = kPotFont;
    tRect ink;
    tInterfaceGraphics().GetTextInkBox(&font, &text, kPotX, kPotY, flags, &ink);
    tLabelKeepOut keepOut;
    KeepOutStatusLabel(keepOut);
    tRect room{x, y, Right(), Bottom()};
    if (const tControl* slider = Control(0)) room.bottom = slider->top - 1;
    const tRect drawn = ink;
    if (!MoveLabelClear(ink, keepOut, tLabelWay::kDown, room)) return;
    Stream()->DrawText(kPotX, kPotY + ink.top - drawn.top, flags, 0, text);
}

void tWndDisplayTest::DrawStripes(i32 offset) {
    tGraphicStream& s = *Stream();
    StoreStripeImage(offset);
    s.SetImageGroup(kStripeImageGroup);
    s.SelectImage(kStripeImageIndex);
    s.DrawBox(x, y, Right(), Bottom(), kBoxTiles);
}
