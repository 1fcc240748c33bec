/*
 * Builds a card window from a layout table and then fills in its title and control texts by text
 * id.
 */
#include "systemui/card_windows/card_layout.h"

#include "lib/text/text_table.h"

tString CardText(const tWindow& window, u16 textId) { return TextString(window.language, textId); }

i32 BuildCardLayout(tWindow& window, const tCardLayout& layout) {
    const i32 built = window.BuildFrame({{}, layout.rows, layout.rowCount, layout.navigation, layout.focused});
    // A failed build returns before any text is set, so the caller must check the result.
    if (built != 0) return built;
    if (layout.titleId != kNoCardText) window.title = CardText(window, layout.titleId);
    for (u16 i = 0; i < layout.rowCount; ++i) {
        tControl* c = window.Control(i);
        if (c && layout.textIds && layout.textIds[i] != kNoCardText) c->SetText(CardText(window, layout.textIds[i]), 0);
    }
    return 0;
}
