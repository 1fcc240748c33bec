/*
 * Shows one card file's name, type, size and date, and lets the user rename it, delete it or start
 * what its type offers. A group event runs Refresh, which reads the file again, finds it by id
 * when the table has shifted and closes the window when the file is gone. Renaming, deleting and
 * replaying use the id that Refresh keeps in fileId_, so a refresh must come before them. Deleting
 * waits for the answer of a question box.
 */
#include "systemui/file_info/file_window.h"

#include "controls/base/control_cast.h"
#include "controls/buttons/button.h"
#include "controls/labels/label.h"
#include "controls/text_edit/text_edit.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "lib/settings/time_settings.h"
#include "systemui/file_info/file_date_text.h"
#include "systemui/file_info/file_name_parts.h"
#include "systemui/file_info/whole_file_read.h"
#include "systemui/files/card_file_name.h"
#include "systemui/files/card_size_text.h"
#include "systemui/files/file_window_opener.h"
#include "systemui/software_update/software_update_opener.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_records.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/window_menu.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/made_controls.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

namespace {

constexpr u16 kScreenHeight = 480;
// The id of a record that names no file; Refresh closes the window when it meets it.
constexpr u32 kNoFile = 0xFFFFFFFF;
constexpr i32 kFont = 7;
// The captions' column; the values stand to its right.
constexpr u16 kCaptionWidth = 90;
constexpr i32 kNameCaptionPercent = 25;
// The rename results that have their own box.
constexpr i32 kRenameRefused = 3;
constexpr i32 kRenameIllegal = 4;
constexpr i32 kRenameUsed = 6;
constexpr i32 kEraseReadOnly = 3;

// A title row, the four rows of name, type, size and date, and the button row.
u16 WindowHeight() { return LayoutHeight(1, 0, 4, 0); }

// x in the low and y in the high 16 bits: centred across the screen, with the window's lower edge
// on the bottom of the screen.
u32 PackedPosition() {
    return u32((480 - tWndFile::kWidth) / 2) | u32(kScreenHeight - WindowHeight()) << 16;
}
u32 PackedSize() { return u32(tWndFile::kWidth) | u32(WindowHeight()) << 16; }

// The model has a sonar to replay a log into.
bool ModelHasSonar() { return GetModelCapabilityByte(1) != 0; }

// Up and Down between the name and the buttons; Right action, Close, Delete and round,
// Left the other way; Left and Right stay on the name.
struct tMoves {
    i32 index;
    u16 up, down, left, right;
};
using W = tWndFile;
// Applied by control index, so the order of the entries is free; the labels have none.
constexpr tMoves kMoves[] = {
    {W::kNameEdit, W::kCloseButton, W::kCloseButton, W::kNameEdit, W::kNameEdit},
    {W::kActionButton, W::kNameEdit, W::kNameEdit, W::kDeleteButton, W::kCloseButton},
    {W::kDeleteButton, W::kNameEdit, W::kNameEdit, W::kCloseButton, W::kActionButton},
    {W::kCloseButton, W::kNameEdit, W::kNameEdit, W::kActionButton, W::kDeleteButton},
};

} // namespace

// The window takes over the browse window's identity and starts with the table index alone; the
// file's id is learned in Refresh.
tWndFile::tWndFile(tWindow& browse, u16 fileIndex)
    : tWindow(browse, browse.Identity(), PackedPosition(), PackedSize(), 0, 1), fileIndex_(fileIndex) {}

void tWndFile::CreateControls() {
    tGraphicStream* stream = Stream();
    // Without a stream no controls are made; Refresh and Rename check the control count and then
    // do nothing.
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const i16 left = i16(x + m.margin);
    const u16 width = u16(w - 2 * m.margin);
    const u16 row = m.controlRowHeight;
    // Row 0 stands one margin below the title row, and each further row is one row height plus one
    // spacing lower.
    auto rowTop = [&](i32 r) { return i16(y + m.titleRowHeight + m.margin + r * (row + m.spacing)); };
    auto button = [&](i32 column) -> tControl* {
        tRect place;
        if (!GetButtonRowRect(2 + column, place, w, h)) return nullptr;
        // The rectangle is relative to the window and includes both ends, hence the added x and y
        // and the + 1: left 10 to right 109 is 100 wide.
        return new tButton({i16(x + place.left), i16(y + place.top)},
                           {u16(place.right - place.left + 1), u16(place.bottom - place.top + 1)}, *stream);
    };
    auto label = [&](i32 r, bool value) -> tControl* {
        // A value starts after the caption column and one spacing and is narrower by the same
        // amount, so that it still ends at the right margin.
        const i16 at = value ? i16(left + kCaptionWidth + m.spacing) : left;
        const u16 wide = value ? u16(width - kCaptionWidth - m.spacing) : kCaptionWidth;
        tLabel* l = new tLabel({at, rowTop(r)}, {wide, row}, *stream);
        if (l) l->alignment = kLabelMiddleLeft;
        return l;
    };
    tTextEdit* edit = new tTextEdit({left, rowTop(0)}, {width, row}, *stream, &nameLink_, 1);
    // The entries stand in the order of the control indices, by which the other methods find them.
    // The column on screen is a separate matter: Delete is in column 0, the action button in 1 and
    // Close in 2. The action button and the value labels get their texts in Refresh.
    const tMadeControl made[kControlTotal] = {
        {edit, kTextFileInfoName, kTextFileInfoNameHelp},
        {button(1), 0, 0},
        {button(0), kTextFileInfoDelete, kTextFileInfoDeleteHelp},
        {button(2), kTextDialogClose, kTextFileInfoCloseHelp},
        {label(1, true), 0, 0},
        {label(1, false), kTextFileInfoType, 0},
        {label(2, true), 0, 0},
        {label(2, false), kTextFileInfoSize, 0},
        {label(3, true), 0, 0},
        {label(3, false), kTextFileInfoDate, 0},
    };
    // The lines below reach the controls through edit and by index, so they run only once the
    // whole set has been added.
    if (!AddMadeControls(*this, made, kControlTotal, kFont)) return;
    edit->SetCaptionWidth(kNameCaptionPercent);
    edit->SetLengthLimits(1, kMaxNameLength);
    edit->title = TextString(language, kTextFileInfoNameHelp);
    for (const tMoves& mv : kMoves) SetRectEntry(mv.index, mv.up, mv.down, mv.left, mv.right);
    // With the focus on Close, pressing the focused button right after opening only closes the
    // window.
    SetFocusedControl(kCloseButton);
}

void tWndFile::OnOpen() { title = TextString(language, kTextFileInfoTitle); }

tString tWndFile::ControlText(i32 index) const {
    // The cast relies on the full set of controls being in place; the edit is asked for its text,
    // while other controls give their text field.
    if (index == kNameEdit && ControlCount() == kControlTotal)
        return static_cast<tTextEdit*>(Control(kNameEdit))->GetText();
    const tControl* c = Control(index);
    return c ? c->text : tString();
}

tString tWndFile::HelpText(i32 index) const {
    const tSelectableControl* s = AsSelectable(Control(index));
    return s ? s->toolTip : tString();
}

void tWndFile::OnGroupEvent() {
    Refresh();
    RedrawWindow();
}

void tWndFile::Refresh() {
    // The controls are cast and used below without null checks, so the full set must exist.
    if (Closing() || ControlCount() != kControlTotal) return;
    tInterfaceFlash flash;
    // Say the window opened on index 3 with id 40: after an earlier file is deleted, index 3 may
    // hold id 41, and the lookup by id then fetches file 40 again.
    flash.GetFileInfo(fileIndex_, file_);
    // The index names the first refresh's file only until the table changes.
    if (fileId_ != kNoFile && file_.fileId != fileId_) flash.GetFileInfoById(fileId_, file_);
    if (file_.fileId == kNoFile) {
        Close();
        return;
    }
    // Set only after the check above, so a known id is not replaced by kNoFile.
    fileId_ = file_.fileId;
    // A folder card names its files by host path: the window shows and edits the part
    // under the card's folder.
    const tFileNameParts parts = SplitFileName(ShownCardFileName(file_));
    base_ = parts.base;
    extension_ = parts.extension;
    tTextEdit* edit = static_cast<tTextEdit*>(Control(kNameEdit));
    edit->SetLengthLimits(1, kMaxNameLength);
    edit->SetText(base_);
    // Read back from the edit and not copied from base_, because Rename compares it with what the
    // edit returns later.
    shownBase_ = edit->GetText();
    Control(kSizeValue)->SetText(tCardSizeText(language).Of(u32(file_.size)), 0);
    // Loaded on each refresh, so the date takes up changed clock settings.
    tClockSettings clock;
    LoadClockSettings(clock);
    Control(kDateValue)->SetText(FileDateText(file_.date, clock), 0);
    const tFileActions actions = FileActionsOf(file_.fileType);
    ShowAction(actions);
    // A card that refuses every rename and delete offers neither.
    tFlashDeviceInfo device;
    // The slot is tested before the cast, which would turn -1 into 65535. A file without a slot,
    // or whose device record cannot be read, counts as not fixed.
    const bool fixed = file_.slot >= 0 && flash.GetDeviceRecord(u16(file_.slot), device) == 0 && device.filesFixed;
    // Deleting depends on both the file type and the card, renaming on the card alone.
    Control(kDeleteButton)->SetEnabled(actions.deletable && !fixed ? 1 : 0);
    Control(kNameEdit)->SetEnabled(fixed ? 0 : 1);
    Control(kTypeValue)->SetText(TextString(language, FileTypeNameText(file_.fileType)), 0);
}

void tWndFile::ShowAction(const tFileActions& actions) {
    tSelectableControl* button = static_cast<tSelectableControl*>(Control(kActionButton));
    playing_ = 0;
    // Stays 0 when there is nothing to offer, as for a replay file on a model without sonar; the
    // button then ends up blank and disabled.
    u16 text = 0;
    switch (actions.action) {
    case tFileAction::kReplay: {
        if (!ModelHasSonar()) break;
        u8 simulate = 0, flag = 0;
        u32 replayed = 0;
        tInterfaceSonar::GetSimulation(&simulate, &replayed, &flag);
        // A running simulation is not enough: it may be replaying another file, and the button
        // must then offer Play for this one.
        playing_ = simulate && replayed == fileId_ ? 1 : 0;
        text = playing_ ? kTextFileInfoStop : kTextFileInfoPlay;
        break;
    }
    case tFileAction::kLoad: text = kTextFileInfoLoad; break;
    case tFileAction::kUpdate:
        text = kTextFileInfoUpdate;
        button->SetToolTipText(TextString(language, kTextFileInfoUpdateHelp));
        break;
    case tFileAction::kNone: break;
    }
    button->SetText(text ? TextString(language, text) : tString(), 0);
    button->SetEnabled(text ? 1 : 0);
}

void tWndFile::OnButtonPressed(i32 index) {
    switch (index) {
    case kActionButton: PressAction(); break;
    case kDeleteButton: AskDelete(); break;
    case kCloseButton: Close(); break;
    default: break;
    }
}

void tWndFile::PressAction() {
    switch (FileActionsOf(file_.fileType).action) {
    case tFileAction::kReplay: ToggleReplay(); break;
    case tFileAction::kUpdate: StartUpdate(); break;
    default: break;
    }
}

void tWndFile::ToggleReplay() {
    if (!ModelHasSonar()) return;
    u8 simulate = 0, flag = 0;
    u32 replayed = 0;
    // Asked again at the press, since the replay may have changed after the button got its text.
    tInterfaceSonar::GetSimulation(&simulate, &replayed, &flag);
    if (simulate && replayed == fileId_) {
        tInterfaceSonar::SetSimulation(0, replayed, flag);
    } else {
        // This also takes over from another file being replayed; the flag just read is passed back
        // unchanged.
        tInterfaceSonar::SetSimulation(1, fileId_, flag);
    }
    // Kept in the settings image, so that a restart goes on replaying the file.
    u32 record = kSonarSimulationRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
    tInterfaceGroupManager().OptionsChanged();
    Close();
    if (tWindow* browse = Parent()) browse->CloseLocked();
    // The chart shows what was started or stopped: no menu stays over it.
    CloseEveryMenu();
}

void tWndFile::StartUpdate() {
    const u32 size = u32(file_.size);
    // The result of the read goes straight to the opener with the same size, and nothing of it is
    // kept here. The opener is given this window, so Close comes after it.
    OpenSoftwareUpdateForFile(*this, ReadWholeFile(fileId_, size), size);
    Close();
}

void tWndFile::AskDelete() {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupYes);
    texts.labels[1] = TextString(language, kTextPopupNo);
    // Records whether the question really opened, because OnPopupResult also hears the OK of error
    // boxes, which must not count as Yes.
    askingDelete_ = tWndPopupBox::Open(*this, ShownCardFileName(file_),
                                       TextString(language, kTextFileInfoDeleteQuestion), kPopupQuestionIcon, texts, 2)
                        ? 1
                        : 0;
}

void tWndFile::OnPopupResult(u32 button) {
    const bool answeredDelete = askingDelete_ != 0;
    // Cleared before Erase, which on failure opens an error box that answers through this method
    // too.
    askingDelete_ = 0;
    if (answeredDelete && button == 1) Erase();
}

void tWndFile::Erase() {
    // The file is named by id and not by index, as the table may have shifted while the question
    // was open.
    const i32 result = tPackageFlash().EraseFile(fileId_);
    if (result == 0) {
        Close();
        return;
    }
    ShowError(result == kEraseReadOnly ? kTextFileInfoEraseReadOnly : kTextFileInfoEraseFailed);
}

// Gives the file the edited base name and puts its old extension back: "a.b.slg" with the base
// changed to "c" becomes "c.b.slg".
void tWndFile::Rename() {
    if (ControlCount() != kControlTotal || Closing()) return;
    const tString edited = static_cast<tTextEdit*>(Control(kNameEdit))->GetText();
    // The keyboard hands back at most the edit's length: a longer name left as it was
    // comes back cut.
    const bool unchanged = edited == shownBase_ ||
                           (shownBase_.Length() > kMaxNameLength && edited == shownBase_.Mid(0, kMaxNameLength - 1));
    // Without this return, opening and leaving the keyboard would cut a long name on the card. Mid
    // includes its last position, so kMaxNameLength - 1 keeps exactly kMaxNameLength characters.
    if (unchanged) return;
    const tString name = JoinFileName(edited, extension_);
    file_.name = name;
    const i32 result = tPackageFlash().RenameFile(fileId_, name);
    // The file as the card now has it: a refused name does not stay in the edit (nor in
    // the delete question).
    Refresh();
    switch (result) {
    case kRenameRefused: ShowError(kTextFileInfoCannotRename); break;
    case kRenameIllegal: ShowError(kTextFileInfoNameIllegal); break;
    case kRenameUsed: ShowError(kTextFileInfoNameUsed); break;
    default: break;
    }
}

// The box has OK alone; its answer reaches OnPopupResult, which ignores it because askingDelete_
// is 0.
void tWndFile::ShowError(u16 text) {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupOk);
    tWndPopupBox::Open(*this, TextString(language, kTextDialogError), TextString(language, text), kPopupErrorIcon,
                       texts);
    RedrawWindow();
}

void OpenFileWindow(tWindow& browse, u16 fileIndex) {
    // Registration happens during construction; a handle slot below 0 afterwards means that it
    // failed.
    tWndFile* window = new tWndFile(browse, fileIndex);
    // Registered, the GroupManager holds it from here; else nothing does.
    if (window && window->HandleId().slot < 0) DeleteResourceObject(window);
}
