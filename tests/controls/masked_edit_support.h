// Shared pieces of the masked-edit tests: a fixture with the character sets built as at
// start-up, a key string driver, and a value link that records what it is told.
#pragma once

#include "control_fixture.h"
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/mask_edit_control.h"
#include "controls/value_link/value_link.h"

#include <string>
#include <vector>

class MaskedEditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        BuildMaskCharSets();
    }
};

// Keys as the window hands them to a control in edit mode: each arrow letter is a
// key-down (down 1) then a key-up (down 0) of slots 14-17 (D, U, L, R); E is Enter
// (SetEditMode toggling), X is Exit (CancelEdit); blanks are ignored. The results of the
// arrow key-downs, in order ('0' taken, '1' refused).
inline std::string Drive(tMaskEditControl& edit, const char* keys) {
    std::string results;
    for (const char* k = keys; *k; ++k) {
        u8 r = 0;
        switch (*k) {
        case 'D': r = edit.OnDownKey(1); edit.OnDownKey(0); break;
        case 'U': r = edit.OnUpKey(1); edit.OnUpKey(0); break;
        case 'L': r = edit.OnLeftKey(1); edit.OnLeftKey(0); break;
        case 'R': r = edit.OnRightKey(1); edit.OnRightKey(0); break;
        case 'E': edit.SetEditMode(edit.editMode ? 0 : 1); continue;
        case 'X': edit.CancelEdit(); continue;
        default: continue;
        }
        results += char('0' + r);
    }
    return results;
}

inline std::string Utf8(const tString& s) {
    char buf[1024];
    s.ToUtf8(buf, sizeof buf);
    return buf;
}

class tRecordingLink : public tValueLink {
public:
    void SetEditing(u8 on) override {
        editing = on;
        ++editingCalls;
    }
    void ApplyValue() override {
        ++applied;
        if (onApply) onApply();
    }
    u8 editing = 0;
    i32 editingCalls = 0;
    i32 applied = 0;
    void (*onApply)() = nullptr;
};

inline tMaskField Field(u32 kind, i16 length, i32 maximum = 0, u16 character = 0, i32 minimum = 0) {
    return tMaskField{kind, length, 0, minimum, maximum, character, 0};
}
