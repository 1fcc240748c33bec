/*
 * Draws the unit's software identity as a centred block of text. At each redraw SoftwareInfoLines
 * fetches the values from the Tests package and puts them in drawing order, and Draw measures the
 * name to get one line height for the whole block. SoftwareInfoFirstLineTop then places the block,
 * and the lines follow at equal steps.
 */
#include "factory/software_info/software_info_window.h"

#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"
#include "factory/tests_package/tests_package.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

namespace {

tString VersionText(const tVersionTriple& v) {
    return FormatVersionText(v.part[0], v.part[1], v.part[2]);
}

} // namespace

tSoftwareInfoLines SoftwareInfoLines(u32 language, bool withSerialLine) {
    tString name, build;
    u32 a = 0, b = 0;
    tVersionTriple system, product;
    tPackageTests().GetSoftwareInfo(&name, &a, &b, &system, &product, &build);
    tSoftwareInfoLines out;
    out.name = name;
    // Nothing checks the array's bound here. The serial line and the five below fill all six
    // places, so a further line needs a larger kSoftwareInfoMaxLines.
    auto add = [&out](const tString& line) { out.line[out.count++] = line; };
    if (withSerialLine)
        add(TextString(language, kTextSoftwareInfoSerial) +
            TextString(language, kTextSoftwareInfoSerialValue));
    add(name);
    add(TextString(language, kTextSoftwareInfoProduct) + VersionText(product));
    add(TextString(language, kTextSoftwareInfoSystem) + VersionText(system));
    add(TextString(language, kTextSoftwareInfoBuild));
    add(build);
    return out;
}

i32 SoftwareInfoFirstLineTop(i32 top, i32 bottom, i32 lineHeight, i32 margin) {
    // The result is an offset from the window's top, not a screen position. With top 0, bottom
    // 479, line height 20 and margin 5 it is (479 - 130) / 2 = 174.
    return (bottom - top - 2 * (3 * lineHeight + margin)) / 2;
}

tWndSoftwareInfo::tWndSoftwareInfo(tWindow& parent)
    : tTestStepWindow(parent, kSoftwareInfoWindow) {}

void tWndSoftwareInfo::OnOpen() {
    title = TextString(language, kTextSoftwareInfoTitle);
}

void tWndSoftwareInfo::Draw() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tSoftwareInfoLines lines = SoftwareInfoLines(language, GetProductSerialOption() != 0);
    i32 font = kSoftwareInfoFont;
    tTextSize size;
    // The name alone is measured, so the spacing does not depend on the other lines.
    tInterfaceGraphics().GetTextSize(&font, &lines.name, &size);
    const i32 lineHeight = size.height;
    tGraphicStream& s = *stream;
    // Font, clip and colour are changed below; the matching RestoreState must be reached on every
    // path from here.
    s.SaveState();
    s.SetFont(kSoftwareInfoFont);
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    s.SetSchemeColor(kSlotText, kColorText);
    i32 lineY = y + SoftwareInfoFirstLineTop(y, Bottom(), lineHeight, LayoutMetrics().margin);
    for (u32 i = 0; i < lines.count; ++i) {
        s.DrawText(kSoftwareInfoCentreX, lineY, kTextCentre, 0, lines.line[i]);
        lineY += lineHeight;
    }
    s.RestoreState();
}

bool OpenSoftwareInfoStep(tWndTestPage& page) {
    return OpenStepWindow<tWndSoftwareInfo>(page);
}
