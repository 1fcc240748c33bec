// The value link between an edit and the control whose value it edits (a spinner's
// number edit, a text edit's companion): while the edit is in edit mode the linked
// control's editing flag is set, and when the edit ends it is cleared and the linked
// control applies the value it holds.
#pragma once

#include "kernel/types.h"

class tValueLink {
public:
    virtual void SetEditing(u8 on) = 0;
    virtual void ApplyValue() = 0;

protected:
    ~tValueLink() = default;
};
