#include "systemui/about/about_box.h"

#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "factory/software_info/software_info_window.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/popup_box/popup_box.h"

namespace {

constexpr u32 kAboutRecord = 1;
constexpr u32 kNoIcon = 0;

// The box's owner: never shown, opened over the menu's owner so that the box's answer
// reaches nobody's pop-up hook, and gone with the box that holds it.
class tAboutOwner : public tWindow {
public:
    explicit tAboutOwner(tWindow& parent) : tWindow(parent, parent.Identity(), 0, 0, 0, 0) {}
};

i32 OpenAbout(void*, tMenuCall& call) {
    if (!call.owner) return 0;
    tAboutOwner* owner = new tAboutOwner(*call.owner);
    if (!owner) return 0;
    tWindowRef hold(owner);
    const u32 language = call.owner->language;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupOk);
    if (!tWndPopupBox::Open(*owner, TextString(language, kTextMenuAbout), AboutText(language), kNoIcon, texts))
        return 0;
    // OK gives the focus back to the menu the row stands in.
    MenuState().KeepChosenLevel();
    return 1;
}

} // namespace

tString AboutText(u32 language) {
    const tSoftwareInfoLines lines = SoftwareInfoLines(language, GetProductSerialOption() != 0);
    tString text;
    for (u32 i = 0; i < lines.count; ++i) {
        if (i > 0) text += tString("\n");
        text += lines.line[i];
    }
    return text;
}

void InstallAboutEntry() { BindMenuRecordSlot(kAboutRecord, 0, tMenuCallback{&OpenAbout, nullptr}); }
