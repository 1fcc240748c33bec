#include "windows/settings_menus/menu_question.h"

#include "windows/menus/menu_item_records.h"
#include "windows/popup_box/popup_box.h"

namespace {

// The owner of the question box: never shown, opened over the menu's owner only to hear
// the answer, and gone with the box that holds it.
class tMenuQuestionOwner : public tWindow {
public:
    tMenuQuestionOwner(tWindow& parent, u32 record) : tWindow(parent, parent.Identity(), 0, 0, 0, 0), record_(record) {}

    void OnPopupResult(u32 button) override {
        tMenuCall call;
        call.owner = Parent();
        call.code = button;
        RunMenuSlot(MenuRecordType(record_), 1, call);
    }

private:
    u32 record_;
};

} // namespace

bool AskMenuQuestion(tWindow& owner, u32 record, tTextId question) {
    const tMenuItemDef* def = MenuRecord(record);
    if (!def) return false;
    tMenuQuestionOwner* asker = new tMenuQuestionOwner(owner, record);
    if (!asker) return false;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(owner.language, kTextPopupYes);
    texts.labels[1] = TextString(owner.language, kTextPopupNo);
    const tString title(MenuRowText(def->title, owner.language));
    // The box holds the asker from here; when it could not be made nobody does.
    tWindowRef hold(asker);
    return tWndPopupBox::Open(*asker, title, TextString(owner.language, question), kPopupQuestionIcon, texts, 2);
}
