// tCustomEdit: a masked edit whose owner gives the mask (type id 16).
#pragma once

#include "controls/masked_edit/mask_edit_control.h"

class tCustomEdit : public tMaskEditControl {
public:
    using tMaskEditControl::tMaskEditControl;
    u32 GetTypeId() const override { return kControlCustomEdit; }
};
