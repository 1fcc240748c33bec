// Drawing rules of buttons, check boxes, radio buttons and frames beyond the goldens:
// disabled controls draw nothing, which captions are engraved, boxes and captions that
// would pass the control's edges, the frame's caption cut kept out of the control's
// state, and where the tool tips are anchored.
#include "tests/controls/control_fixture.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/frame/frame.h"

#include <memory>
#include <optional>

namespace {

class ButtonDrawing : public ControlTest {
protected:
    // The golden canvas of the size, with the background's grey.
    tPoint16 Blank(tSize16 size) { return GoldenCanvas(size.width, size.height); }

    // A copy of the canvas's pixels.
    std::vector<u8> Snapshot() const {
        std::vector<u8> p;
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x) p.push_back(canvas->GetPixel(x, y));
        return p;
    }
};

TEST_F(ButtonDrawing, DisabledControlsDrawNothing) {
    const tSize16 size{120, 30};
    const tPoint16 at = Blank(size);
    tButton button(at, size, *stream);
    tCheckBox box(at, size, *stream);
    tRadioButton radio(at, size, *stream);
    tFrame frame(at, size, *stream);
    for (tControl* c : std::initializer_list<tControl*>{&button, &box, &radio, &frame}) {
        c->SetText(tString("Hidden"), 1);
        if (c->selectable) static_cast<tSelectableControl*>(c)->SetFocus(1);
        c->SetEnabled(0);
        c->Draw(1);
        EXPECT_EQ(CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0)
            << "type " << c->GetTypeId();
    }
}

// Buttons and radio buttons engrave an inactive caption; a check box draws its caption
// the same whatever its active flag.
TEST_F(ButtonDrawing, InactiveCaptions) {
    const tSize16 size{120, 30};
    const auto drawn = [&](auto make, u8 active) {
        const tPoint16 at = Blank(size);
        auto control = make(at);
        control->SetText(tString("Gain"), 1);
        control->active = active;
        control->Draw(1);
        return Snapshot();
    };
    const auto button = [&](tPoint16 at) { return std::make_unique<tButton>(at, size, *stream); };
    const auto box = [&](tPoint16 at) { return std::make_unique<tCheckBox>(at, size, *stream); };
    const auto radio = [&](tPoint16 at) { return std::make_unique<tRadioButton>(at, size, *stream); };
    EXPECT_NE(drawn(button, 1), drawn(button, 0));
    EXPECT_NE(drawn(radio, 1), drawn(radio, 0));
    EXPECT_EQ(drawn(box, 1), drawn(box, 0));
}

// The focus box behind a radio button's caption is cut at the control's right and bottom
// edges, and left out when the control is too narrow or too low for it.
TEST_F(ButtonDrawing, RadioFocusBoxStaysInsideTheControl) {
    constexpr u8 kBoxGrey = 13; // in no other colour of these pictures
    const struct {
        const char* name;
        tSize16 size;
        u16 textWidth, textHeight;
        bool boxDrawn;
    } cases[] = {
        {"caption inside", {120, 30}, 40, 10, true},
        {"caption wider than the control", {60, 30}, 500, 10, true},
        {"caption taller than the control", {60, 20}, 20, 400, true},
        {"control narrower than the box's start", {13, 30}, 40, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tPoint16 at = Blank(c.size);
        stream->SetRawColor(11, kBoxGrey);
        tRadioButton r(at, c.size, *stream);
        r.textWidth = c.textWidth; // no caption: only the box and the indicator draw
        r.textHeight = c.textHeight;
        r.SetFocus(1);
        r.Draw(1);
        i32 inside = 0, outside = 0;
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x) {
                if (Pixel(x, y) != kBoxGrey) continue;
                const bool in = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                (in ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(inside > 0, c.boxDrawn);
        if (c.boxDrawn) {
            EXPECT_EQ(Pixel(std::min(r.left + c.textWidth + 17, i32(r.right)), r.top), kBoxGrey);
            EXPECT_EQ(Pixel(r.left + 14, std::min(r.top + c.textHeight + 3, i32(r.bottom))), kBoxGrey);
        }
    }
}

// A check box narrower than the box and the caption gap has no room for its caption:
// none is drawn (an inverted clip rectangle would be put in order by the canvas and the
// caption drawn left of the control).
TEST_F(ButtonDrawing, CheckBoxWithoutRoomForItsCaptionDrawsNone) {
    const tSize16 size{30, 26};
    const tPoint16 at = Blank(size);
    tCheckBox box(at, size, *stream);
    box.SetText(tString("WWWW"), 0);
    box.Draw(1);
    EXPECT_TRUE(NothingOutside(box));
    // Only the box image was drawn: the columns left of it are untouched.
    EXPECT_EQ(CountOtherThan(box.left, box.top, box.right - 22, box.bottom, Grey(kColorWindowBack)), 0);
}

// The caption of a frame too narrow for it is cut for the drawing, never below 0 and
// never in the frame's own textWidth: a frame that grows again shows its whole caption.
TEST_F(ButtonDrawing, FrameCutsItsCaptionForTheDrawingOnly) {
    for (u16 narrow : {u16(6), u16(9), u16(30)}) {
        SCOPED_TRACE(narrow);
        const tSize16 wide{200, 60};
        tPoint16 at = Blank(wide);
        tFrame grown(at, wide, *stream);
        grown.SetText(tString("Transducer"), 0);
        const u16 measured = grown.textWidth;
        ASSERT_GT(measured + 8, narrow);

        grown.SetRect(at, {i16(at.x + narrow - 1), i16(at.y + wide.height - 1)});
        grown.Draw(1);
        EXPECT_EQ(grown.textWidth, measured);
        EXPECT_TRUE(NothingOutside(grown));

        grown.SetRect(at, {i16(at.x + wide.width - 1), i16(at.y + wide.height - 1)});
        at = Blank(wide);
        grown.Draw(1);
        const std::vector<u8> afterGrowing = Snapshot();

        at = Blank(wide);
        tFrame fresh(at, wide, *stream);
        fresh.SetText(tString("Transducer"), 0);
        fresh.Draw(1);
        EXPECT_EQ(afterGrowing, Snapshot());
    }
}

// Tool tips start right of their anchor and end above it: the control's rectangle for a
// button, the caption (and box) for check boxes and radio buttons.
TEST_F(ButtonDrawing, ToolTipAnchors) {
    const tPoint16 at{40, 300};
    const tSize16 size{150, 26};
    const tString tip("Sounds the alarm");
    const i32 gap = ControlLayoutValues().captionGap;
    for (i32 kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        GoldenCanvas(480 - 2 * kGoldenMargin, 480 - 2 * kGoldenMargin);
        ASSERT_TRUE(canvas);
        std::unique_ptr<tSelectableControl> c;
        if (kind == 0) c = std::make_unique<tButton>(at, size, *stream);
        if (kind == 1) c = std::make_unique<tCheckBox>(at, size, *stream);
        if (kind == 2) c = std::make_unique<tRadioButton>(at, size, *stream);
        c->SetText(tString("Alarm"), 1);
        c->SetToolTipText(tip);
        ASSERT_TRUE(c->DrawToolTip());
        const i32 anchorRight = kind == 0   ? c->right
                                : kind == 1 ? c->left + c->textWidth + gap + 23
                                            : c->left + c->textWidth + 17;
        const i32 anchorTop = c->top;
        std::optional<tRect> box;
        for (i32 y = 0; y < 480; ++y)
            for (i32 x = 0; x < 480; ++x) {
                if (Pixel(x, y) == Grey(kColorWindowBack)) continue;
                if (!box) box = tRect{x, y, x, y};
                box->Extend(x, y);
            }
        ASSERT_TRUE(box);
        EXPECT_EQ(box->left, anchorRight + 1);
        EXPECT_EQ(box->bottom, anchorTop - 1);
    }
}

} // namespace
