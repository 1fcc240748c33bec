/*
 * Places a wrapped text in a framed box and draws it through a graphic stream, either beside an
 * anchor or centred on a point. Both paths check the position, save the clip rectangle and font,
 * wrap the text to learn the box's size, fit the box to the canvas and then draw it. Wrapping has
 * to come before placing, since the size is unknown until then.
 */
#include "graphics/tooltips/tool_tip.h"

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/font_table.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_extent.h"
#include "lib/text/string.h"

namespace {

inline constexpr i32 kTipFont = 7;
inline constexpr i32 kWrapWidth = 234;
inline constexpr i32 kTextInset = 3; // the box is the text and this much on every side
inline constexpr i32 kTipBoxStyle = 22;
inline constexpr i32 kAnchorRightLimit = 480;

// The cast to i16 keeps the sign: a half of 0xFFFF reads as -1, so the range checks below can turn
// it down.
i16 Low(u32 pair) { return i16(pair & 0xFFFF); }
i16 High(u32 pair) { return i16(pair >> 16); }

// The clip rectangle and the font of a stream, put back when it goes.
class tKeptClipAndFont {
public:
    explicit tKeptClipAndFont(tGraphicStream& stream) : stream_(stream) {
        stream_.GetClipRect(&clip_);
        fontId_ = stream_.GetFont();
        font_ = stream_.Canvas() ? stream_.Canvas()->CurrentFont() : nullptr;
    }
    ~tKeptClipAndFont() {
        stream_.SetClipRect(clip_);
        // A font id without a font leaves the canvas's font as it is: select the font the
        // canvas drew with first, then the id.
        if (!FontTableEntry(fontId_) && font_) {
            // Fonts are matched by pointer and the first id that holds the saved one is enough.
            // When none does, only the id is put back.
            for (i32 id = 0; id < kFontCount; ++id) {
                if (FontTableEntry(id) == font_) {
                    stream_.SetFont(id);
                    break;
                }
            }
        }
        stream_.SetFont(fontId_);
    }
    tKeptClipAndFont(const tKeptClipAndFont&) = delete;
    tKeptClipAndFont& operator=(const tKeptClipAndFont&) = delete;

private:
    tGraphicStream& stream_;
    tRect clip_;
    i32 fontId_ = 0;
    const tFont* font_ = nullptr;
};

struct tTipLayout {
    tString text; // wrapped
    i32 width = 0;  // of the box
    i32 height = 0;
};

// Selects the font and wraps the text with it; false when the font cannot.
bool WrapTip(tGraphicStream& stream, const tString& text, i32 fontId, tTipLayout& layout) {
    stream.SetFont(fontId);
    const i32 width = kWrapWidth;
    tTextSize size;
    if (tInterfaceGraphics().WrapText(&fontId, &text, &width, &layout.text, &size) != 0) return false;
    // The inset counts on both sides: a text of 100 x 20 makes a box of 106 x 26.
    layout.width = size.width + 2 * kTextInset;
    layout.height = size.height + 2 * kTextInset;
    return true;
}

// Draws the box with its top-left corner at (left, top) when its bottom row lies inside
// the canvas.
bool DrawTipBox(tGraphicStream& stream, const tTipLayout& layout, i32 left, i32 top, i32 canvasHeight) {
    const i32 right = left + layout.width - 1;
    const i32 bottom = top + layout.height - 1;
    // Tested before the stream is touched, so a box that does not fit leaves no partial drawing or
    // changed colours.
    if (bottom >= canvasHeight) return false;
    stream.SetClipRect(tRect{left, top, right, bottom});
    stream.SetSchemeColor(0, kColorToolTipInk);
    stream.SetSchemeColor(5, kColorToolTipFace);
    stream.SetSchemeColor(1, kColorToolTipInk);
    stream.DrawBox(left, top, right, bottom, kTipBoxStyle);
    stream.DrawText(left + kTextInset, top + kTextInset, 0, 0, layout.text);
    // Slots 1 and 5 end at these fixed colours, whatever they held before the tip.
    stream.SetSchemeColor(1, kColorText);
    stream.SetSchemeColor(5, kColorWindowBack);
    return true;
}

bool CanvasSize(const tGraphicStream& stream, i32& width, i32& height) {
    i16 w = 0, h = 0;
    if (!stream.Canvas() || stream.GetCanvasSize(&w, &h) != 0) return false;
    width = w;
    height = h;
    return true;
}

bool DrawAnchoredTip(tGraphicStream& stream, const tString& text, u32 anchorX, u32 anchorY, i32 fontId,
                     tIntPoint* topLeft) {
    // Cleared before the first check, so every early return, the one for an empty text included,
    // reports (0, 0).
    if (topLeft) *topLeft = tIntPoint{};
    const i32 anchorLeft = Low(anchorX), anchorRight = High(anchorX);
    const i32 anchorTop = Low(anchorY), anchorBottom = High(anchorY);
    // The anchor is checked before the text, so a bad anchor fails even with an empty text.
    if (anchorLeft < 0 || anchorLeft > anchorRight || anchorRight >= kAnchorRightLimit || anchorTop < 0 ||
        anchorTop > anchorBottom)
        return false;
    if (text.IsEmpty()) return true;
    i32 canvasWidth = 0, canvasHeight = 0;
    if (!CanvasSize(stream, canvasWidth, canvasHeight)) return false;

    // Must be built before WrapTip, which already changes the font; its destructor then restores
    // the state on the failing returns too.
    tKeptClipAndFont kept(stream);
    tTipLayout layout;
    if (!WrapTip(stream, text, fontId, layout)) return false;
    i32 left = anchorRight + 1;
    // With an anchor ending at 100 and a box 106 wide, left is 101; on a canvas 200 wide that
    // would pass the edge, so left becomes 94 and the last column 199. The box may then share
    // columns with the anchor, but it stays above or below its rows.
    if (left + layout.width > canvasWidth) left = canvasWidth - layout.width;
    if (left < 0) return false;
    // An anchor top of 30 and a height of 26 give top 4, the last row being 29, just above the
    // anchor. An anchor top of 10 gives -16, so the box goes below, where DrawTipBox checks the
    // bottom edge.
    i32 top = anchorTop - layout.height;
    if (top < 0) top = anchorBottom + 1;
    if (!DrawTipBox(stream, layout, left, top, canvasHeight)) return false;
    if (topLeft) *topLeft = tIntPoint{left, top};
    return true;
}

} // namespace

bool DrawToolTip(tGraphicStream& stream, const tString& text, u32 anchorX, u32 anchorY, i32 fontId) {
    return DrawAnchoredTip(stream, text, anchorX, anchorY, fontId, nullptr);
}

bool DrawToolTipAt(tGraphicStream& stream, const tString& text, u32 anchorX, u32 anchorY, tIntPoint* topLeft) {
    return DrawAnchoredTip(stream, text, anchorX, anchorY, kTipFont, topLeft);
}

bool DrawToolTipCentred(tGraphicStream& stream, const tString& text, u32 position) {
    const i32 x = Low(position), y = High(position);
    // Here the empty text is tested first, so it succeeds even for a position outside the canvas
    // or a stream without one.
    if (text.IsEmpty()) return true;
    i32 canvasWidth = 0, canvasHeight = 0;
    if (!CanvasSize(stream, canvasWidth, canvasHeight)) return false;
    if (x < 0 || x >= canvasWidth || y < 0 || y >= canvasHeight) return false;

    tKeptClipAndFont kept(stream);
    tTipLayout layout;
    if (!WrapTip(stream, text, kTipFont, layout)) return false;
    i32 left = x - layout.width / 2;
    if (left < 0) left = 0;
    // Comes after the clamp to 0, so a box wider than the canvas ends up negative and is refused:
    // 240 on a canvas of 200 gives -40. The rows below follow the same scheme.
    if (left + layout.width > canvasWidth) left = canvasWidth - layout.width;
    if (left < 0) return false;
    i32 top = y;
    if (top + layout.height > canvasHeight) top = canvasHeight - layout.height;
    if (top < 0) return false;
    return DrawTipBox(stream, layout, left, top, canvasHeight);
}
