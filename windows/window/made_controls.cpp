/*
 * Hands newly made controls to their window with font and texts, and can set those texts again
 * later by control index.
 */
#include "windows/window/made_controls.h"

#include "controls/base/selectable_control.h"
#include "lib/text/text_table.h"
#include "windows/window/window.h"

bool AddMadeControls(tWindow& window, const tMadeControl* made, u32 count, i32 font) {
    bool complete = true;
    for (u32 i = 0; i < count; ++i) {
        const tMadeControl& m = made[i];
        // The first failure clears complete, and from then on each remaining control is deleted
        // here, because the window has not taken ownership of it.
        if (!complete || !m.control) {
            delete m.control;
            complete = false;
            continue;
        }
        m.control->SetFont(font);
        if (m.text) m.control->SetText(TextString(window.language, m.text), 0);
        if (m.help) static_cast<tSelectableControl*>(m.control)->SetToolTipText(TextString(window.language, m.help));
        // AddControl deletes the control itself when it fails, so it must not be deleted again
        // here.
        if (window.AddControl(m.control) < 0) complete = false;
    }
    return complete;
}

void ShowControlTexts(tWindow& window, const tControlTexts* texts, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        tControl* control = window.Control(i32(i));
        if (!control) continue;
        if (texts[i].text) control->SetText(TextString(window.language, texts[i].text), 0);
        if (texts[i].help)
            static_cast<tSelectableControl*>(control)->SetToolTipText(TextString(window.language, texts[i].help));
    }
}
