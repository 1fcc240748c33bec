// Every operation of tInterfaceGraphics given a null argument fails (1; 0 for
// WriteBmpFile, whose 1 means written) and zeroes the outputs it was given, without
// touching the server.
#include "graphics/images/raw_image.h"
#include "graphics/text/text_extent.h"
#include "lib/text/string.h"
#include "tests/graphics/graphics_fixture.h"

#include <functional>

namespace {

// Adds nothing to GraphicsTest; it only gives the test a suite name of its own.
class InterfaceNull : public GraphicsTest {};

// Table-driven: each entry makes one call with a null argument and gives the result it must
// return. The loop below primes the shared outputs, runs the entry and then checks those the call
// should have zeroed.
TEST_F(InterfaceNull, NullArgumentsFailAndZeroTheOutputs) {
    tInterfaceGraphics g;
    // Valid values for the arguments that aren't being tested, so that a failure can be put down
    // to the null one.
    const i32 zero = 0;
    const u32 zeroU = 0;
    const u8 one = 1;
    // Outputs primed with a non-zero value, so a failure that leaves them shows.
    i16 width = 7, height = 7;
    u8 index = 7, red = 7, green = 7, blue = 7;
    i32 bank = 7;
    const struct {
        const char* call;
        // The lambdas capture the variables above by reference, so each run sees the values primed
        // just before it, and the loop can read what the call wrote.
        std::function<u32()> run;
        u32 expected;
    } cases[] = {
        {"CreateCanvas(size null)",
         [&] {
             tResourceHandle h;
             return g.CreateCanvas(nullptr, &zeroU, &zero, &one, &h);
         },
         1},
        {"CreateCanvas(handle null)",
         [&] {
             // A valid size, so the null handle is what makes this call fail.
             tCanvasSize s{4, 4};
             return g.CreateCanvas(&s, &zeroU, &zero, &one, nullptr);
         },
         1},
        {"GetCanvasSize(handle null)", [&] { return g.GetCanvasSize(nullptr, &width, &height); },
         1},
        {"FlushCanvas(null)", [&] { return g.FlushCanvas(nullptr); }, 1},
        {"AttachScreen(null)", [&] { return g.AttachScreen(nullptr); }, 1},
        {"GetDisplayOptions(null)", [&] { return g.GetDisplayOptions(nullptr); }, 1},
        {"SetDisplayOptions(null)", [&] { return g.SetDisplayOptions(nullptr, &zeroU); }, 1},
        {"SetDisplayBytes(null)", [&] { return g.SetDisplayBytes(nullptr); }, 1},
        {"GetDisplayBytes(null)", [&] { return g.GetDisplayBytes(nullptr); }, 1},
        {"GetSchemeColor(id null)", [&] { return g.GetSchemeColor(nullptr, &index); }, 1},
        {"SetPaletteEntry(blue null)",
         [&] { return g.SetPaletteEntry(&zeroU, &one, &one, nullptr); }, 1},
        {"GetPaletteEntry(index null)",
         [&] { return g.GetPaletteEntry(nullptr, &red, &green, &blue); }, 1},
        {"SetPaletteBank(null)", [&] { return g.SetPaletteBank(nullptr); }, 1},
        {"GetPaletteBank(null)", [&] { return g.GetPaletteBank(nullptr); }, 1},
        {"SetBacklight(null)", [&] { return g.SetBacklight(nullptr); }, 1},
        {"GetBacklight(null)", [&] { return g.GetBacklight(nullptr); }, 1},
        {"SetInvert(null)", [&] { return g.SetInvert(nullptr); }, 1},
        {"GetInvert(null)", [&] { return g.GetInvert(nullptr); }, 1},
        {"GetSpareFlag(null)", [&] { return g.GetSpareFlag(nullptr); }, 1},
        {"SetImageGroupSize(null)", [&] { return g.SetImageGroupSize(&zero, nullptr, &zero); }, 1},
        {"ClearImageGroup(null)", [&] { return g.ClearImageGroup(nullptr); }, 1},
        {"RegisterAlias(null)", [&] { return g.RegisterAlias(&zero, &zero, nullptr); }, 1},
        {"SetImage(image null)", [&] { return g.SetImage(&zero, &zero, nullptr, &zeroU); }, 1},
        {"SetImageRef(hot spot null)",
         [&] {
             tRawImage i;
             return g.SetImageRef(&zero, &zero, &i, nullptr);
         },
         1},
        {"GetImageRef(image null)", [&] { return g.GetImageRef(&zero, &zero, nullptr); }, 1},
        {"GetImageSize(group null)",
         [&] { return g.GetImageSize(nullptr, &zero, &width, &height); }, 1},
        {"GetScreenInfo(null)", [&] { return g.GetScreenInfo(nullptr); }, 1},
        {"GetRichTextSize(text null)",
         [&] {
             // This `width` hides the output of the same name outside the lambda; here it is an
             // input, passed for both width arguments.
             const i32 font = 21, width = 100;
             i32 outFont = 7;
             tString out("junk");
             tTextSize size{7, 7};
             const u32 r = g.GetRichTextSize(&font, nullptr, &width, &width, &outFont, &out, &size);
             // The loop can't see these local outputs, so the lambda checks them itself: it
             // returns 1 only if the call failed and cleared all of them, otherwise 99, which
             // can't match the expected 1.
             return r == 1 && outFont == 0 && out.IsEmpty() && size.width == 0 && size.height == 0 ? 1u : 99u;
         },
         1},
        {"WriteBmpFile(width null)",
         [&] { return g.WriteBmpFile("x.bmp", &zero, nullptr, &zero, &zeroU, &zeroU, nullptr); },
         0},
    };
    for (const auto& c : cases) {
        // Primed again for each entry, because an earlier call may have zeroed them and a later
        // one that leaves its outputs alone would then pass.
        width = height = 7;
        index = red = green = blue = 7;
        bank = 7;
        EXPECT_EQ(c.run(), c.expected) << c.call;
        // The text in `call` decides which outputs are checked, so renaming an entry can drop its
        // checks. These two match GetCanvasSize and GetImageSize; "CreateCanvas(size null)"
        // doesn't match, as the search is case-sensitive.
        if (std::string(c.call).find("CanvasSize") != std::string::npos ||
            std::string(c.call).find("ImageSize") != std::string::npos) {
            EXPECT_EQ(width, 0) << c.call;
            EXPECT_EQ(height, 0) << c.call;
        }
        if (std::string(c.call).find("SchemeColor") != std::string::npos) {
            EXPECT_EQ(index, 0) << c.call;
        }
        // The "Get" matters: SetPaletteEntry has its own entry in the table but no outputs to
        // check.
        if (std::string(c.call).find("GetPaletteEntry") != std::string::npos) {
            EXPECT_EQ(red, 0) << c.call;
            EXPECT_EQ(green, 0) << c.call;
            EXPECT_EQ(blue, 0) << c.call;
        }
    }
    (void)bank;
    // Nothing changed on the way: the start palette and flags are as they were.
    u8 r = 0, gg = 0, b = 0, flag = 9;
    // Entry 7 of the start palette has red 176. `r` starts at 0 and `flag` at 9, so both expected
    // values must come from the calls and not from the initialisers.
    const u32 seven = 7;
    EXPECT_EQ(g.GetPaletteEntry(&seven, &r, &gg, &b), 0u);
    EXPECT_EQ(r, 176);
    EXPECT_EQ(g.GetInvert(&flag), 0u);
    EXPECT_EQ(flag, 0);
}

} // namespace
