// The flasher's title: the keel offset's suffix, the sonar's state, and the cut to the
// space beside the title image.
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "sonarui/flasher/flasher_title.h"

#include <gtest/gtest.h>

#include <string>

namespace flasher_title_test {

namespace {

constexpr u32 kEnglish = 0;
// Width and FitFlasherTitle must use the same font, or the widths compared below would not belong
// together.
constexpr i32 kTitleFont = 7;

std::string Text(const tString& s) {
    char buffer[256];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

// Measures with the real font, so the tests derive their spaces from the text and hold no fixed
// widths.
i32 Width(const char* text) {
    tTextSize size;
    const tString s(text);
    const i32 font = kTitleFont;
    tInterfaceGraphics().GetTextSize(&font, &s, &size);
    return size.width;
}

// The offset is rounded to one decimal, 0.46 to 0.5, and an offset of zero gives no suffix at all.
// The leading blank belongs to the suffix, so the title can append it as it is.
TEST(FlasherTitle, SuffixShowsTheKeelOffsetWithItsSign) {
    EXPECT_EQ(Text(FlasherRangeSuffix(1.5f, kEnglish)), " (K+1.5)");
    EXPECT_EQ(Text(FlasherRangeSuffix(-1.5f, kEnglish)), " (K-1.5)");
    EXPECT_EQ(Text(FlasherRangeSuffix(0.46f, kEnglish)), " (K+0.5)");
    EXPECT_EQ(Text(FlasherRangeSuffix(0.0f, kEnglish)), "");
}

TEST(FlasherTitle, TitleSaysWhatTheSonarDoes) {
    const tString suffix(" (K+1.5)");
    // Stopped wins over the rest: neither the simulator flag nor the suffix shows.
    EXPECT_EQ(Text(FlasherTitleText(false, true, suffix, kEnglish)), "Flasher - Stopped");
    EXPECT_EQ(Text(FlasherTitleText(true, false, suffix, kEnglish)), "Flasher (K+1.5)");
    EXPECT_EQ(Text(FlasherTitleText(true, true, suffix, kEnglish)), "Flasher (K+1.5) - [Simulator Mode]");
    EXPECT_EQ(Text(FlasherTitleText(true, false, tString(), kEnglish)), "Flasher");
}

TEST(FlasherTitle, LongTitlesAreCutWithAnEllipsis) {
    const tString title("Flasher (K+1.5) - [Simulator Mode]");
    const i32 full = Width("Flasher (K+1.5) - [Simulator Mode]");
    ASSERT_GT(full, 0);
    // A title exactly as wide as its space is left whole; one unit less starts the cutting.
    EXPECT_EQ(Text(FitFlasherTitle(title, full, kTitleFont)), "Flasher (K+1.5) - [Simulator Mode]");
    // The smallest space leaves room for just the first letter beside the ellipsis.
    for (i32 space : {full - 1, full / 2, Width("... ") + Width("F")}) {
        SCOPED_TRACE(space);
        const std::string cut = Text(FitFlasherTitle(title, space, kTitleFont));
        // At least one letter must remain before the three dots; this also keeps size() - 3 below
        // from wrapping round.
        ASSERT_GE(cut.size(), 4u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "...");
        // The room set aside is that of "... " with its blank, although the text returned ends in
        // the bare dots.
        EXPECT_LE(Width(cut.substr(0, cut.size() - 3).c_str()), space - Width("... "));
        EXPECT_TRUE(std::string("Flasher (K+1.5) - [Simulator Mode]").starts_with(cut.substr(0, cut.size() - 3)));
    }
    // Narrower than "... ": the ellipsis alone.
    EXPECT_EQ(Text(FitFlasherTitle(title, Width("... ") - 1, kTitleFont)), "...");
    // Zero and negative spaces take the same way out as one that is merely too narrow.
    EXPECT_EQ(Text(FitFlasherTitle(title, 0, kTitleFont)), "...");
    EXPECT_EQ(Text(FitFlasherTitle(title, -20, kTitleFont)), "...");
}

} // namespace

} // namespace flasher_title_test
