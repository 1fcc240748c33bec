/*
 * Holds a bounded list of choices and steps through it with Left and Right, wrapping at both ends.
 * Changes of index end in Measure, which caches the current text's size in choiceWidth and
 * choiceHeight. count mirrors the list's length, so both must change together.
 */
#include "controls/switch_box/switch_box.h"

#include "controls/base/layout_values.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"

namespace {

// The text is measured in the box less its arrow buttons.
constexpr i32 kArrowsWidth = 25;

} // namespace

tSwitchBox::tSwitchBox(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tEnterableControl(topLeft, size, s), layoutFont(kDefaultControlFont), choiceFont(kDefaultControlFont) {
    hasCaption = caption;
}

bool tSwitchBox::AddChoice(const tString& t, u8 isActive) {
    if (count >= kSwitchBoxMaxChoices) return false;
    tListItem item;
    item.text = t;
    item.itemEnabled = isActive;
    if (!choices.Append(item)) return false;
    // Raised only after Append succeeds, so index can't be moved to an item that was not stored.
    ++count;
    if (count == 1) {
        index = 0;
        Measure();
    }
    return true;
}

void tSwitchBox::SetIndex(i16 i) {
    // With three choices, -1 becomes 0 and 7 becomes 2; an empty list gives 0.
    index = i < 0 || count == 0 ? i16(0) : i >= count ? i16(count - 1) : i;
    Measure();
}

tString tSwitchBox::ChoiceText(i32 i) const {
    const tListItem* item = choices.At(i);
    return item ? item->text : tString();
}

void tSwitchBox::Clear() {
    choices.Clear();
    count = 0;
    index = 0;
    savedIndex = 0;
    Measure();
}

void tSwitchBox::Measure() {
    const tListItem* item = choices.At(index);
    if (!item) {
        // Sizes are stored less one, so -1 stands for no pixels.
        choiceWidth = choiceHeight = -1;
        return;
    }
    const i32 fontId = layoutFont;
    const i32 maxWidth = i32(width) - kArrowsWidth < 0 ? 0 : i32(width) - kArrowsWidth;
    const i32 maxHeight = height;
    i32 fittedFont = 0;
    tString fitted;
    tTextSize size;
    // The fitted font and text are discarded; only size is used.
    tInterfaceGraphics().GetRichTextSize(&fontId, &item->text, &maxWidth, &maxHeight, &fittedFont, &fitted, &size);
    choiceWidth = ClampToI16(i64(size.width) - 1);
    choiceHeight = ClampToI16(i64(size.height) - 1);
}

u8 tSwitchBox::OnLeftKey(u8 down) {
    if (!down) return 0;
    if (count == 0) return 1;
    SetIndex(index == 0 ? i16(count - 1) : i16(index - 1));
    return 0;
}

u8 tSwitchBox::OnRightKey(u8 down) {
    if (!down) return 0;
    if (count == 0) return 1;
    SetIndex(index >= count - 1 ? i16(0) : i16(index + 1));
    return 0;
}

u8 tSwitchBox::SetEditMode(u8 on) {
    editMode = on;
    // Also runs when edit mode ends, so a later CancelEdit returns to the choice accepted then.
    savedIndex = index;
    return on;
}

void tSwitchBox::CancelEdit() {
    editMode = 0;
    SetIndex(savedIndex);
}
