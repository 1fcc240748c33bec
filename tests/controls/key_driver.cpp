/*
 * Feeds keys to whichever control of a pretend window has the focus and reports what became of
 * each. Send is the single way in: it turns the edge into a down flag and picks Arrow, Enter or
 * Exit, while Press and Hold are only sequences of Send. They share the control list and the
 * focused index, so a control has to be added before Focus can reach it, and its pointer must stay
 * valid as long as the driver is used.
 */
#include "key_driver.h"

#include "controls/base/control_cast.h"

i32 tKeyDriver::Add(tControl* control) {
    controls_.push_back(control);
    return i32(controls_.size()) - 1;
}

void tKeyDriver::Focus(i32 index) {
    // The old control loses its flag before the index changes, since Focused() reads that index.
    // Focusing the same index again therefore gives SetFocus(0), then SetFocus(1).
    if (tSelectableControl* old = AsSelectable(Focused())) old->SetFocus(0);
    // An index out of range ends as -1, which is why Focused() can index the list after testing
    // the sign alone.
    focused_ = index >= 0 && index < i32(controls_.size()) ? index : -1;
    if (tSelectableControl* now = AsSelectable(Focused())) now->SetFocus(1);
}

tControl* tKeyDriver::Focused() const { return focused_ >= 0 ? controls_[size_t(focused_)] : nullptr; }

tKeyResult tKeyDriver::Send(tKey key, tKeyEdge edge) {
    const u8 down = edge == tKeyEdge::Up ? 0 : 1;
    switch (key) {
    case tKey::Enter:
        return Enter(down);
    case tKey::Exit:
        return Exit(down);
    default:
        return Arrow(key, down);
    }
}

tKeyResult tKeyDriver::Press(tKey key) {
    const tKeyResult first = Send(key, tKeyEdge::Down);
    const tKeyResult second = Send(key, tKeyEdge::Up);
    const bool actsOnDown = key != tKey::Enter && key != tKey::Exit;
    return actsOnDown ? first : second;
}

std::vector<tKeyResult> tKeyDriver::Hold(tKey key, i32 repeats) {
    std::vector<tKeyResult> results{Send(key, tKeyEdge::Down)};
    for (i32 i = 0; i < repeats; ++i) results.push_back(Send(key, tKeyEdge::Repeat));
    results.push_back(Send(key, tKeyEdge::Up));
    return results;
}

tKeyResult tKeyDriver::Arrow(tKey key, u8 down) {
    tEnterableControl* c = AsEnterable(Focused());
    if (!c) return tKeyResult::kNotForControl;
    const bool sideways = key == tKey::Left || key == tKey::Right;
    if (!c->editMode && !(sideways && c->GetTypeId() == kControlSlider)) return tKeyResult::kNotForControl;
    u8 refused = 1;
    switch (key) {
    case tKey::Down:
        refused = c->OnDownKey(down);
        break;
    case tKey::Up:
        refused = c->OnUpKey(down);
        break;
    case tKey::Left:
        refused = c->OnLeftKey(down);
        break;
    default:
        refused = c->OnRightKey(down);
        break;
    }
    return refused ? tKeyResult::kRefused : tKeyResult::kTaken;
}

tKeyResult tKeyDriver::Enter(u8 down) {
    tControl* focused = Focused();
    tSelectableControl* s = AsSelectable(focused);
    if (!s) return tKeyResult::kNotForControl;
    // Tested before the halves are told apart, so an inactive control refuses key-down as well as
    // key-up.
    if (!s->active) return tKeyResult::kRefused;
    if (tEnterableControl* e = AsEnterable(focused)) {
        if (down || !e->enterTogglesEdit) return tKeyResult::kNotForControl;
        if (e->IsSubmenu()) {
            e->Press(0);
        } else {
            e->SetEditMode(e->editMode ? 0 : 1);
        }
        return tKeyResult::kTaken;
    }
    if (s->group < 0) {
        s->Press(down);
    } else {
        // The focused control is in the list too, so it gets its own press here, in the order of
        // adding.
        for (tControl* c : controls_)
            if (tSelectableControl* member = AsSelectable(c); member && member->group == s->group) member->Press(down);
    }
    return tKeyResult::kTaken;
}

tKeyResult tKeyDriver::Exit(u8 down) {
    tEnterableControl* e = AsEnterable(Focused());
    if (!e || down || !e->editMode) return tKeyResult::kNotForControl;
    e->CancelEdit();
    return tKeyResult::kTaken;
}
