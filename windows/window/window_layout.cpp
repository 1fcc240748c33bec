/*
 * Turns a static layout table into a window's controls and computes dialog sizes and positions.
 * BuildFrame drops the old controls, checks the table, makes and adds one control per row, then
 * links the navigation and sets the first focus; that order matters because links and focus are
 * control indices. Controls hold absolute positions, so MoveTo shifts each of them along with the
 * window, and both centering methods go through it.
 */
#include "windows/window/window_layout.h"

#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/frame/frame.h"
#include "controls/labels/help_text.h"
#include "controls/labels/label.h"
#include "controls/progress/progress.h"
#include "controls/slider/slider.h"
#include "controls/text_edit/text_edit.h"
#include "windows/window/window.h"
#include "windows/window/window_layer.h"

#include <algorithm>

// With no language chosen (29) and 12 texts, the index is out of range and texts[0] is used. If
// that is null too, the result is empty.
tString LayoutTextOf(const tLayoutText& text, u32 language) {
    if (!text.texts || text.count == 0) return tString();
    const char* chosen = language < text.count ? text.texts[language] : nullptr;
    if (!chosen) chosen = text.texts[0];
    return chosen ? tString(chosen) : tString();
}

// For (1, 1, 5, 2): 25 + 5 = 30, button row 79, wide row 116, five control rows 261, one group gap
// 266, wide and control rows together 271, two margins 281. The sum is 64 bits wide so that huge
// counts are cut at the end instead of wrapping.
u16 LayoutHeight(u8 buttonRow, u32 wideRows, u32 controlRows, u32 groups) {
    const tLayoutMetrics& m = LayoutMetrics();
    u64 height = u64(m.titleRowHeight) + m.margin;
    if (buttonRow) height += u64(m.buttonRowHeight) + m.spacing;
    height += u64(wideRows) * (u64(m.wideRowHeight) + m.spacing);
    height += u64(controlRows) * (u64(m.controlRowHeight) + m.spacing);
    // Both group terms add up: four groups give 5 x 2 + 5 x 3 = 25.
    if (groups > 2) height += u64(m.spacing) * (groups - 2);
    if (groups > 1) height += u64(m.spacing) * (groups - 1);
    if (wideRows > 0 && controlRows > 0) height += m.spacing;
    height += 2u * m.margin;
    return u16(std::min<u64>(height, 0xFFFF));
}

bool GetButtonRowRect(i32 index, tRect& out, i32 width, i32 height) {
    out = {0, 0, -1, -1};
    i32 column = 0;
    i32 columnWidth = 0;
    if (index >= 0 && index <= 1) {
        column = index;
        // The 14 is two outer margins of 5 and one gap of 4; the 18 below has a second gap. At
        // width 320 button 1 is 153 wide and runs from 162 to 314, edges included.
        columnWidth = (width - 14) / 2;
    } else if (index >= 2 && index <= 4) {
        column = index - 2;
        columnWidth = (width - 18) / 3;
    } else {
        return false;
    }
    // A width below 16 leaves no pixel for two columns, and a height below 48 would put the top
    // above the window.
    if (columnWidth < 1 || height < 48) return false;
    out.left = (columnWidth + 4) * column + 5;
    out.right = out.left + columnWidth - 1;
    out.top = height - 48;
    out.bottom = height - 5;
    return true;
}

tString FormatVersionText(u32 a, u32 b, u32 c) {
    tString text = tString::FromU32(a, false);
    text += tString(".");
    text += tString::FromU32(b, false);
    text += tString(".");
    text += tString::FromU32(c, false);
    return text;
}

namespace {

// `at` is absolute, not relative to the window. Gives null for an unknown kind or when `new`
// returns null, which BuildFrame reports as 1.
tControl* MakeControl(const tLayoutRow& row, tPoint16 at, tGraphicStream& s) {
    const tSize16 size{row.w, row.h};
    switch (row.kind) {
    case kLayoutFrame: {
        tFrame* f = new tFrame(at, size, s);
        if (f) f->framed = (row.flags & 1) ? 1 : 0;
        return f;
    }
    case kLayoutLabel: {
        tLabel* l = new tLabel(at, size, s);
        if (l) l->alignment = row.flags;
        return l;
    }
    case kLayoutButton:
        return new tButton(at, size, s);
    case kLayoutCheckBox: {
        tCheckBox* c = new tCheckBox(at, size, s);
        if (c) c->boxOnLeft = (row.flags & 1) ? 1 : 0;
        return c;
    }
    case kLayoutRadio:
        return new tRadioButton(at, size, s);
    case kLayoutSlider:
        // The flag hides the caption while the argument shows it, hence the inversion.
        return new tSlider(at, size, s, (row.flags & 1) ? 0 : 1, 0);
    case kLayoutHelpText:
        return new tHelpText(at, size, s);
    case kLayoutProgress: {
        tProgress* p = new tProgress(at, size, s);
        if (p) p->framed = (row.flags & 1) ? 1 : 0;
        return p;
    }
    case kLayoutTextEdit:
        return new tTextEdit(at, size, s, nullptr, 1);
    default:
        return nullptr;
    }
}

// Relies on the kinds being numbered without gaps. A kind added at the end needs this bound raised
// and a case in MakeControl.
bool KnownKind(u8 kind) { return kind >= kLayoutFrame && kind <= kLayoutTextEdit; }

} // namespace

// Gives 0 when built, 1 when there is no stream for the rows or memory ran out, 2 for a bad table.
// The old controls are gone and the title is replaced even on failure.
i32 tWindow::BuildFrame(const tLayoutTable& table) {
    DeleteControls();
    title = LayoutTextOf(table.title, language);
    if (table.rowCount > 0 && !table.rows) return 2;
    // All kinds are checked before the first control is made, so a bad table never leaves a
    // half-built window.
    for (u16 i = 0; i < table.rowCount; ++i)
        if (!KnownKind(table.rows[i].kind)) return 2;
    if (!Stream()) return table.rowCount ? 1 : 0;
    tGraphicStream& s = *Stream();
    for (u16 i = 0; i < table.rowCount; ++i) {
        const tLayoutRow& row = table.rows[i];
        // A row at (5, 25) in a window at (40, 30) gives a control at (45, 55).
        const tPoint16 at{i16(i32(x) + row.x), i16(i32(y) + row.y)};
        tControl* c = MakeControl(row, at, s);
        // AddControl has already deleted the control it refused, so only the earlier ones are left
        // to remove.
        if (!c || AddControl(c) < 0) {
            DeleteControls();
            return 1;
        }
        if (tSelectableControl* sel = c->selectable ? static_cast<tSelectableControl*>(c) : nullptr)
            sel->group = row.group;
        const tString text = LayoutTextOf(row.text, language);
        if (text.IsEmpty()) continue;
        if (row.kind == kLayoutSlider) {
            // A slider's text is its value, which the window sets; the row names the caption.
            static_cast<tSlider*>(c)->caption = text;
            c->OnRectChanged();
        } else {
            c->SetText(text, 0);
        }
    }
    if (table.navigation) {
        // Done after all rows are added, so the table is allocated once at full size. Failure is
        // caught here because the loop below ignores SetRectEntry's result.
        if (!EnableNavigation()) {
            DeleteControls();
            return 1;
        }
        for (u16 i = 0; i < table.rowCount; ++i) {
            const tLayoutRow& row = table.rows[i];
            SetRectEntry(i, row.up, row.down, row.left, row.right);
        }
    }
    i32 first = table.focused;
    // A control named by the table is taken as it is, even if disabled; only the search for a
    // default asks Focusable.
    if (first < 0 || !Control(first)) {
        first = -1;
        for (u16 i = 0; i < controlCount_ && first < 0; ++i)
            if (Focusable(i)) first = i;
    }
    SetFocusedControl(first);
    return 0;
}

void tWindow::MoveTo(i32 newX, i32 newY) {
    newX = std::clamp(newX, 0, 0xFFFF);
    newY = std::clamp(newY, 0, 0xFFFF);
    // Taken after clamping, so the controls move exactly as far as the window's stored corner: a
    // move from x 10 to -20 ends at 0 with dx -10.
    const i32 dx = newX - x;
    const i32 dy = newY - y;
    x = u16(newX);
    y = u16(newY);
    for (u16 i = 0; i < controlCount_; ++i) {
        tControl* c = Control(i);
        if (!c) continue;
        if (dx) c->OffsetX(i16(std::clamp(dx, -32768, 32767)));
        if (dy) c->OffsetY(i16(std::clamp(dy, -32768, 32767)));
    }
    // The test for a width keeps a window without a size from passing as full screen when the
    // available area is zero as well.
    fullScreen_ = x == 0 && y == 0 && w == availableWidth_ && h == availableHeight_ && w != 0;
}

// A window of height 200 in 240 goes to y = 20; one as tall as the area or taller starts at 0.
void tWindow::CenterVertically() { MoveTo(x, h < availableHeight_ ? (availableHeight_ - h) / 2 : 0); }

void tWindow::CenterHorizontally() { MoveTo(w < availableWidth_ ? (availableWidth_ - w) / 2 : 0, y); }
