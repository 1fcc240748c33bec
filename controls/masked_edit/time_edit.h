// tTimeEdit: a masked edit of a time of day or a duration (type id 19), in one of three
// prepared masks: 0 hh:mm:ss (24-hour), 1 hh:mm:ss with A/P and "M" (12-hour),
// 2 hh:mm:ss of a duration up to 99 hours.
#pragma once

#include "controls/masked_edit/mask_edit_control.h"

class tTimeEdit : public tMaskEditControl {
public:
    static constexpr u32 kFormatCount = 3;

    // Format 0, showing 00:00:00.
    tTimeEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);

    u32 GetTypeId() const override { return kControlTimeEdit; }

    // Installs the format's mask and shows its start text; false (nothing changed) for a
    // format outside 0..2.
    bool SetFormat(u32 n);

    u32 format = 0;
};
