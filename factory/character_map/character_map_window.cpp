/*
 * Shows one block of characters of one font as a grid, with two labels above that name the block
 * and the font. The keys only change block_ and font_ and ask for a redraw; Draw then refreshes
 * the label texts and draws the grid from those two values. The block keys act on the press and
 * repeat while held, whereas the font keys act on the release and so move once per press.
 */
#include "factory/character_map/character_map_window.h"

#include "controls/labels/label.h"
#include "graphics/canvas/font_table.h"
#include "graphics/colors/color_ids.h"
#include "graphics/fonts/font_names.h"
#include "graphics/text/text_flags.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_requests.h"

namespace {

constexpr i32 kCells = 16;
constexpr u32 kKeyRepeatMs = 200;
constexpr i32 kGridLinePalette = 15;
// The two read-outs stand in the title row.
constexpr i16 kReadoutLeft = 5;
constexpr u16 kBlockReadoutWidth = 200;
constexpr i16 kFontReadoutLeft = 240;
constexpr u16 kFontReadoutWidth = 235;

enum : i32 { kBlockReadout = 0, kFontReadout = 1 };

} // namespace

// Right and bottom are inclusive, hence the + 1. A window of 0..479 each way with a title row of
// 40 gives cells 30 wide and 440 / 16 = 27 high; the 8 rows left over fall below the last cell.
tCharacterGrid CharacterGridOf(i32 left, i32 top, i32 right, i32 bottom, i32 titleRowHeight) {
    tCharacterGrid grid;
    grid.top = top + titleRowHeight;
    grid.cellWidth = (right - left + 1) / kCells;
    grid.cellHeight = (bottom - grid.top + 1) / kCells;
    return grid;
}

tWndCharacterMap::tWndCharacterMap(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {}

void tWndCharacterMap::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const u16 rowHeight = LayoutMetrics().titleRowHeight;
    // The order of this table fixes the control indexes: the block label becomes 0 and the font
    // label 1.
    const struct {
        i16 left;
        u16 width;
    } readouts[] = {{kReadoutLeft, kBlockReadoutWidth}, {kFontReadoutLeft, kFontReadoutWidth}};
    for (const auto& r : readouts) {
        tLabel* label = new tLabel({i16(x + r.left), i16(y)}, {r.width, rowHeight}, *stream);
        if (!label || AddControl(label) < 0) return;
    }
    SetFocusedControl(-1);
}

void tWndCharacterMap::OnOpen() {
    if (tWindowRequests* r = WindowRequests()) {
        r->SetKeyRepeat(Identity(), kWindowKeyUp, 1, kKeyRepeatMs);
        r->SetKeyRepeat(Identity(), kWindowKeyDown, 1, kKeyRepeatMs);
    }
}

void tWndCharacterMap::OnUpKey(u8 pressed) {
    if (!pressed) return;
    if (block_ < kCharacterMapLastBlock) ++block_;
    RedrawWindow();
}

void tWndCharacterMap::OnDownKey(u8 pressed) {
    if (!pressed) return;
    if (block_ > 0) --block_;
    RedrawWindow();
}

void tWndCharacterMap::OnLeftKey(u8 pressed) {
    if (pressed) return;
    if (font_ > 0) --font_;
    RedrawWindow();
}

void tWndCharacterMap::OnRightKey(u8 pressed) {
    if (pressed) return;
    if (font_ < kCharacterMapLastFont) ++font_;
    RedrawWindow();
}

void tWndCharacterMap::UpdateReadouts() {
    // Fewer than two labels means that CreateControls stopped early, and the indexes below would
    // not both exist.
    if (ControlCount() < 2) return;
    tString block = TextString(language, kTextCharacterMapCharSet);
    block += tString::FromU32(block_, false);
    Control(kBlockReadout)->SetText(block, 0);
    tString font = TextString(language, kTextCharacterMapFont);
    // A font id without a name leaves the caption standing alone.
    if (const char* name = FontIdName(font_)) font += tString(name);
    Control(kFontReadout)->SetText(font, 0);
}

void tWndCharacterMap::Draw() {
    // The read-outs are drawn after this, with the controls.
    UpdateReadouts();
    if (FontTableEntry(font_)) DrawGrid();
}

void tWndCharacterMap::DrawGrid() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    const tCharacterGrid grid = CharacterGridOf(x, y, Right(), Bottom(), LayoutMetrics().titleRowHeight);
    // The clip, colours and font set below are undone by RestoreState, so no return may come
    // between the two.
    s.SaveState();
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    s.SetColor(0, kGridLinePalette);
    for (i32 i = 0; i < kCells; ++i) {
        s.DrawHLine(x, grid.top + i * grid.cellHeight, Right());
        s.DrawVLine(x + i * grid.cellWidth, grid.top, Bottom());
    }
    s.SetFont(font_);
    s.SetSchemeColor(kSlotText, kColorText);
    for (i32 r = 0; r < kCells; ++r) {
        for (i32 c = 0; c < kCells; ++c) {
            // Block 4, row 1, column 2 gives 1024 + 18 = 1042; the last cell of block 255 is
            // 65535, which still fits a u16.
            const u16 code = u16(block_ * 256 + u32(r * kCells + c));
            s.DrawText(x + c * grid.cellWidth, grid.top + r * grid.cellHeight, 0, 0, tString(code));
        }
    }
    s.RestoreState();
}

tWindow* MakeCharacterMapWindow(const tWindowMaking& making) { return new tWndCharacterMap(making); }
