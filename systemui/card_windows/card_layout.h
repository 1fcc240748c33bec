// The card windows' layouts: a layout table of the window system whose title and row
// texts are ids of the unit's text table, so that they follow the window's language.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_layout.h"

inline constexpr u16 kNoCardText = 0xFFFF;

struct tCardLayout {
    u16 titleId = kNoCardText;
    const tLayoutRow* rows = nullptr;
    // One per row; kNoCardText leaves the row without text.
    const u16* textIds = nullptr;
    u16 rowCount = 0;
    u8 navigation = 1;
    i16 focused = -1;
};

// BuildFrame, then the title and the rows' texts in the window's language. BuildFrame's
// result.
i32 BuildCardLayout(tWindow& window, const tCardLayout& layout);

// A text of the text table in the window's language.
tString CardText(const tWindow& window, u16 textId);
