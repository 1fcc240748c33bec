// A focused control's caption stands out from the face it is drawn on, in every colour
// scheme: the control is drawn focused with its caption and again without, the pixels
// that differ are the caption's ink, and the grey most of them show must lie far enough
// from the grey most of the caption's box shows without it (as the LCD shows the greys at
// the default contrast and brightness). The focus dot screen shares the box.
#include "control_fixture.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/slider/slider.h"
#include "tests/support/lcd_contrast.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace focus_contrast_test {

namespace {

// The least distance, in the LCD's 0..255 levels, between a caption and its face.
constexpr int kLeastContrast = 96;

using fftest::LcdContrast;
using fftest::LcdLevelOfGrey;

// Draws a focused control with the given caption on a fresh canvas.
using tDrawFocused = std::function<void(tGraphicStream&, tPoint16 at, const tString& caption)>;

struct tFocusCase {
    const char* name;
    tSize16 size;
    tDrawFocused draw;
};

template <class T> void DrawFocusedPlain(tGraphicStream& s, tPoint16 at, tSize16 size, const tString& caption) {
    T c(at, size, s);
    c.SetText(caption, 1);
    c.SetFocus(1);
    c.Draw(1);
}

std::vector<tFocusCase> Cases() {
    return {
        {"button", {90, 30}, [](tGraphicStream& s, tPoint16 at, const tString& t) {
             DrawFocusedPlain<tButton>(s, at, {90, 30}, t);
         }},
        {"check box", {150, 26}, [](tGraphicStream& s, tPoint16 at, const tString& t) {
             DrawFocusedPlain<tCheckBox>(s, at, {150, 26}, t);
         }},
        {"drop-down", {160, 26}, [](tGraphicStream& s, tPoint16 at, const tString& t) {
             tDropDownBox d(at, {160, 26}, s);
             d.AddItem(t.IsEmpty() ? tString(" ") : t);
             d.SetSelection(0);
             d.SetFocus(1);
             d.Draw(1);
         }},
        {"slider", {200, 26}, [](tGraphicStream& s, tPoint16 at, const tString& t) {
             tSlider slider(at, {200, 26}, s, t.IsEmpty() ? tString(" ") : t, 100);
             slider.SetFocus(1);
             slider.Draw(1);
         }},
    };
}

class FocusContrast : public ControlTest {
protected:
    std::vector<u8> DrawnPixels(const tFocusCase& c, const tString& caption) {
        const tPoint16 at = GoldenCanvas(c.size.width, c.size.height);
        c.draw(*stream, at, caption);
        std::vector<u8> pixels;
        for (i32 y = 0; y < canvas->Height(); ++y)
            for (i32 x = 0; x < canvas->Width(); ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }

    static u8 MostCommon(const std::map<u8, int>& counts) {
        u8 best = 0;
        int most = -1;
        for (const auto& [grey, n] : counts)
            if (n > most) best = grey, most = n;
        return best;
    }
};

TEST_F(FocusContrast, AFocusedControlsCaptionStandsOutFromItsFaceInEveryScheme) {
    for (u16 scheme : {u16(0), u16(1), u16(2)}) {
        for (const tFocusCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + ", scheme " + std::to_string(scheme));
            UseScheme(scheme);
            const std::vector<u8> bare = DrawnPixels(c, tString());
            const std::vector<u8> written = DrawnPixels(c, tString("Standby"));
            ASSERT_EQ(bare.size(), written.size());
            const i32 width = canvas->Width();
            std::map<u8, int> ink;
            i32 x0 = width, y0 = canvas->Height(), x1 = -1, y1 = -1;
            for (size_t i = 0; i < bare.size(); ++i) {
                if (bare[i] == written[i]) continue;
                ++ink[written[i]];
                const i32 x = i32(i % size_t(width)), y = i32(i / size_t(width));
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            ASSERT_FALSE(ink.empty()) << "no caption drawn";
            std::map<u8, int> face;
            for (i32 y = y0; y <= y1; ++y)
                for (i32 x = x0; x <= x1; ++x) ++face[bare[size_t(y) * size_t(width) + size_t(x)]];
            const u8 inkGrey = MostCommon(ink), faceGrey = MostCommon(face);
            EXPECT_GE(LcdContrast(inkGrey, faceGrey), kLeastContrast)
                << "caption grey " << int(inkGrey) << " on face grey " << int(faceGrey);
            // The focus dots, where the box has them, are not the caption's colour's near
            // twin: a caption lighter than its face is drawn over darker dots, and the
            // other way round.
            for (const auto& [grey, n] : face) {
                if (grey == faceGrey || n * 8 < (x1 - x0 + 1) * (y1 - y0 + 1)) continue;
                const bool inkLighter = LcdLevelOfGrey(inkGrey) > LcdLevelOfGrey(faceGrey);
                const bool dotLighter = LcdLevelOfGrey(grey) > LcdLevelOfGrey(faceGrey);
                EXPECT_TRUE(inkLighter != dotLighter || grey == inkGrey)
                    << "dots of grey " << int(grey) << " beside a caption of grey " << int(inkGrey);
            }
        }
    }
}

} // namespace

} // namespace focus_contrast_test
