// tWndFile, "File Information": one file of a memory card, opened from the browse files
// window over it. The name (its base, before the first ".") is edited on the on-screen
// keyboard and renames the file; type, size and date are shown; the buttons replay or
// stop a sonar log, start an update, delete the file (after a question) or close.
//
// The window follows its file by id: the file-table index it is opened with may name
// another file once an erase or a remount has changed the table, and the window closes
// when its file is gone.
#pragma once

#include "controls/value_link/value_link.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "systemui/file_info/file_actions.h"
#include "storage/flash/interface_flash.h"
#include "windows/window/window.h"

class tWndFile : public tWindow {
public:
    // The controls, by index.
    enum : i32 {
        kNameEdit = 0,
        kActionButton = 1,
        kDeleteButton = 2,
        kCloseButton = 3,
        kTypeValue = 4,
        kTypeCaption = 5,
        kSizeValue = 6,
        kSizeCaption = 7,
        kDateValue = 8,
        kDateCaption = 9,
        kControlTotal = 10,
    };
    static constexpr u16 kWidth = 370;
    static constexpr i32 kMaxNameLength = 30;

    tWndFile(tWindow& browse, u16 fileIndex);

    void CreateControls() override;
    void OnOpen() override;
    // Event 51: the file read again and shown.
    void OnGroupEvent() override;
    void OnButtonPressed(i32 index) override;
    void OnPopupResult(u32 button) override;

    // What the last refresh read (file id 0xFFFFFFFF before the first).
    const tFlashFileInfo& File() const { return file_; }
    // The shown name split at its first ".".
    const tString& BaseName() const { return base_; }
    const tString& Extension() const { return extension_; }
    bool Playing() const { return playing_ != 0; }
    tString ControlText(i32 index) const;
    tString HelpText(i32 index) const;

private:
    // The name edit's end of editing with an accepted text.
    class tNameLink final : public tValueLink {
    public:
        explicit tNameLink(tWndFile& window) : window_(window) {}
        void SetEditing(u8) override {}
        void ApplyValue() override { window_.Rename(); }

    private:
        tWndFile& window_;
    };

    void Refresh();
    void ShowAction(const tFileActions& actions);
    void PressAction();
    void ToggleReplay();
    void StartUpdate();
    void AskDelete();
    void Erase();
    void Rename();
    void ShowError(u16 text);

    tNameLink nameLink_{*this};
    u16 fileIndex_;
    u32 fileId_ = 0xFFFFFFFF;
    tFlashFileInfo file_;
    tString base_;
    tString extension_;
    // The edit's text as the refresh left it: only a different text renames.
    tString shownBase_;
    u8 playing_ = 0;
    // The open box is the delete question (an error box's OK is answer 1 too).
    u8 askingDelete_ = 0;
};
