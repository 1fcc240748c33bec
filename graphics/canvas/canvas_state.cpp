// The drawing state: clip rectangle, colour slots, font, image group and image, dash
// pattern, and the stack of saved states.
#include "graphics/canvas/canvas.h"

#include "graphics/canvas/font_table.h"
#include "graphics/images/image_group.h"
#include "graphics/server/graphics_server.h"
#include "kernel/trace.h"

#include <algorithm>
#include <bit>

namespace {

inline constexpr i32 kPaletteSize = 256;

bool IsSlot(i32 slot) {
    return slot >= 0 && slot < i32(kColorSlotCount);
}

i16 ClampToI16(i32 v) {
    return i16(std::clamp<i32>(v, -32768, 32767));
}

} // namespace

void tCanvas::SetClipRect(i32 left, i32 top, i32 right, i32 bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    left = std::max(left, 0);
    right = std::min(right, Width() - 1);
    top = std::max(top, 0);
    bottom = std::min(bottom, Height() - 1);
    state_.clip =
        tClipRect{ClampToI16(left), ClampToI16(top), ClampToI16(right), ClampToI16(bottom)};
}

bool tCanvas::SetColorSlot(i32 slot, u8 value) {
    if (!IsSlot(slot)) return false;
    state_.slots[slot] = value;
    return true;
}

bool tCanvas::SetColor(i32 slot, i32 paletteIndex) {
    if (!IsSlot(slot) || paletteIndex < 0 || paletteIndex >= kPaletteSize) return false;
    const u8 index = u8(paletteIndex);
    state_.slots[slot] = Is8bpp() ? index : GraphicsServer().GreyOfIndex(index);
    return true;
}

// An id of 225 or more stands for palette index 0, as in the scheme lookup itself.
bool tCanvas::SetSchemeColor(i32 slot, i32 colorId) {
    if (!IsSlot(slot) || colorId < 0) return false;
    tGraphicsServer& server = GraphicsServer();
    if (Is8bpp()) {
        u8 index = 0;
        server.GetSchemeColor(u32(colorId), &index);
        state_.slots[slot] = index;
    } else {
        state_.slots[slot] = server.GreyOfColorId(u32(colorId));
    }
    return true;
}

void tCanvas::SelectFont(i32 id) {
    fontId_ = id;
    if (id < 0 || id >= kFontCount) return;
    if (const tFont* font = FontTableEntry(id)) {
        state_.font = font;
    } else {
        DbgPrintf("%i", id);
    }
}

bool tCanvas::SelectImageGroup(i32 group) {
    if (group < 0 || u32(group) >= kImageGroupCount) return false;
    state_.group = ImageGroupAt(u32(group));
    return true;
}

bool tCanvas::SelectImage(i32 index) {
    if (!state_.group || index < 0) return false;
    tServerLockGuard guard(GraphicsServer().Lock());
    const tImageGroup& group = *state_.group;
    const i32 count = group.images.IsNull() ? 0 : group.imageCount;
    if (index > count) index = 0; // an index past the end stands for the first image
    if (index >= count) return false;
    state_.image = group.images.At(u32(index))->rendered;
    return true;
}

// Length 0 counts as 32; an on-run of 32 bits is all ones.
void tCanvas::SetDashPattern(u32 bits, u32 length) {
    tDashPattern& dash = state_.dash;
    if (length == 0) length = 32;
    if (length <= 32) {
        dash.bits = bits;
        dash.rotationMask = 1u << (length - 1);
        dash.countdown = 0;
        return;
    }
    const u32 onRun = u32(std::bit_width(bits));
    dash.length = length;
    dash.onRun = onRun;
    dash.countdown = i32(length - onRun);
    dash.rotationMask = 0;
    dash.bits = onRun >= 32 ? 0xFFFFFFFFu : (1u << onRun) - 1;
}

void tCanvas::SaveState() {
    if (stateDepth_ >= kStateStackDepth) return;
    auto* saved = new tDrawState(state_);
    if (!saved) return;
    saved_[stateDepth_].Assign(saved);
    ++stateDepth_;
}

void tCanvas::RestoreState() {
    if (stateDepth_ <= 0) return;
    --stateDepth_;
    state_ = *saved_[stateDepth_];
    saved_[stateDepth_].Reset();
}
