// The software information on a unit booted by the unit harness: its lines, where they
// stand with and without the serial line, its pictures and how it is left.
#include "factory/software_info/software_info_window.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "factory/test_page/test_steps.h"
#include "tests/support/lcd_ink_box.h"
#include "tests/support/string_text.h"
#include "tests/support/test_step_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Below the title bar.
constexpr int kTitleRows = 25;

std::vector<std::string> Lines(bool serial) {
    const tSoftwareInfoLines lines = SoftwareInfoLines(0, serial);
    std::vector<std::string> out;
    for (u32 i = 0; i < lines.count; ++i)
        out.push_back(Utf8Of(lines.line[i]));
    return out;
}

class SoftwareInfo : public TestStepWindowTest {
protected:
    ::testing::AssertionResult Open(const char* model) {
        if (!BootAndOpenStep(model, &OpenSoftwareInfoStep) || !Find(kSoftwareInfoWindow))
            return ::testing::AssertionFailure() << "no window with the keys";
        return ::testing::AssertionSuccess();
    }
    // The height of the software's name in the window's font, as the window measures it.
    i32 LineHeight() {
        i32 height = 0;
        EXPECT_TRUE(unit.RunOnTask([&] {
            const tSoftwareInfoLines lines = SoftwareInfoLines(0, false);
            i32 font = kSoftwareInfoFont;
            tTextSize size;
            tInterfaceGraphics().GetTextSize(&font, &lines.name, &size);
            height = size.height;
        }));
        return height;
    }
    u8 Face() const { return unit.LcdPixel(2, 470); }
    tDifferingBox Text() const { return InkBox(unit, Face(), 0, kTitleRows, 479, 479); }
};

TEST_F(SoftwareInfo, TheLinesNameTheSoftwareAndTheSerialLineComesFirst) {
    ASSERT_TRUE(Boot("FF270"));
    std::vector<std::string> five = {"FF270", "Product Version: 2.6.0", "VarnelOS Version: 1.42.3",
                                     "Build: RR13734F", "Sep 14 2010  14:21:52"};
    EXPECT_EQ(Lines(false), five);
    five.insert(five.begin(), "Serial #: WIN32");
    EXPECT_EQ(Lines(true), five);
    // The two further numbers of the software information (99 and 0) are not shown.
    for (const std::string& line : Lines(true))
        EXPECT_EQ(line.find("99"), std::string::npos) << line;
}

TEST_F(SoftwareInfo, FiveLinesStartWhereSixWould) {
    // (bottom - top - 2 (3 h + margin)) / 2 truncated, margin 5.
    EXPECT_EQ(SoftwareInfoFirstLineTop(0, 479, 19, 5), 177);
    EXPECT_EQ(SoftwareInfoFirstLineTop(0, 479, 20, 5), 174);

    ASSERT_TRUE(Open("FF140"));
    const i32 h = LineHeight();
    ASSERT_GT(h, 0);
    const i32 top = SoftwareInfoFirstLineTop(0, 479, h, 5);
    const tDifferingBox five = Text();
    EXPECT_EQ(Utf8Of(Focused()->title), "Software Information");
    // Ink only inside the first five rows of lines, centred on x 240.
    EXPECT_GE(five.top, top);
    EXPECT_LT(five.top, top + h);
    EXPECT_GE(five.bottom, top + 4 * h);
    EXPECT_LT(five.bottom, top + 5 * h);
    EXPECT_LE(std::abs((five.left + five.right) / 2 - 240), 2);
    EXPECT_TRUE(unit.LcdMatchesGolden("software_info"));
    unit.ShutDown();

    ASSERT_TRUE(Open("FF270"));
    ASSERT_EQ(LineHeight(), h);
    const tDifferingBox six = Text();
    EXPECT_GE(six.top, top);
    EXPECT_LT(six.top, top + h);
    EXPECT_GE(six.bottom, top + 5 * h);
    EXPECT_LT(six.bottom, top + 6 * h);
    EXPECT_TRUE(unit.LcdMatchesGolden("software_info_serial"));
}

} // namespace
