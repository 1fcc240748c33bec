/*
 * Builds the title in stages: the suffix from the offset, the full text from the sonar's state,
 * then a cut based on measured pixel widths. FlasherTitleSpace supplies the width that
 * FitFlasherTitle cuts to.
 */
#include "sonarui/flasher/flasher_title.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "lib/text/text_table.h"

namespace {

i32 WidthOf(const tString& text, i32 font) {
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    return size.width;
}

} // namespace

tString FlasherRangeSuffix(f32 offset, u32 language) {
    // The second test is true only for NaN, which gets no suffix either.
    if (offset == 0.0f || offset != offset) return tString();
    tString suffix(" (");
    suffix += TextString(language, kTextSonarKeelOffset);
    // Only the plus is added by hand; a negative number brings its own sign.
    if (offset > 0.0f) suffix += tString("+");
    suffix += tString(f64(offset), 1);
    suffix += tString(")");
    return suffix;
}

tString FlasherTitleText(bool running, bool simulating, const tString& suffix, u32 language) {
    tString title = TextString(language, kTextPageFlasher);
    // Returns before the suffix is added, so a stopped title never shows the offset.
    if (!running) return title + tString(" - ") + TextString(language, kTextSonarStopped);
    title += suffix;
    if (simulating) title += tString(" - [") + TextString(language, kTextSonarSimulatorMode) + tString("]");
    return title;
}

tString FitFlasherTitle(const tString& title, i32 space, i32 font) {
    if (WidthOf(title, font) <= space) return title;
    const tString ellipsis("...");
    // Measured with a trailing blank that is not appended. A space of 100 and a width of 16 leave
    // 84 for the text; a negative room empties it.
    const i32 room = space - WidthOf(tString("... "), font);
    tString cut = title;
    while (cut.Length() > 0 && (room < 0 || WidthOf(cut, font) > room)) cut.Delete(cut.Length() - 1, cut.Length() - 1);
    return cut + ellipsis;
}

i32 FlasherTitleSpace(i32 windowWidth) {
    const i32 group = kFlasherTitleImageGroup;
    const i32 index = kFlasherTitleImage;
    i16 width = 0, height = 0;
    tInterfaceGraphics().GetImageSize(&group, &index, &width, &height);
    return windowWidth - width;
}
