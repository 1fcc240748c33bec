// Tests of the file information window on one unit booted for a whole suite: the window
// that has the keys, the Flash file table read by name, the file window opened on an entry
// over a window standing for the browse list (the system information), and typing on the
// on-screen keyboard as a user does.
#pragma once

#include "systemui/file_info/file_window.h"
#include "systemui/files/file_window_opener.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "tests/support/string_text.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/keyboard/keyboard.h"
#include "windows/popup_box/popup_box.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>

class FileWindowSuite : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        // Before the shut-down, whose fresh globals would otherwise make the slots again.
        SetSlotSpecOverride(nullptr);
        delete unit;
        unit = nullptr;
    }
    // Whatever a test left open goes, down to the page.
    void TearDown() override {
        for (int i = 0; i < 6 && Focused() && Focused()->Identity().group != 0; ++i) Tap("EXIT");
    }

    static tWindow* Focused() { return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr; }
    static tWndFile* File() {
        tWindow* w = Focused();
        return w && Utf8Of(w->title) == "File Information" ? static_cast<tWndFile*>(w) : nullptr;
    }
    static tWndPopupBox* Box() {
        tWindow* w = Focused();
        return w && w->Identity() == kPopupBoxIdentity ? static_cast<tWndPopupBox*>(w) : nullptr;
    }
    static tWndKeyboard* Keyboard() {
        tWindow* w = Focused();
        return w && w->Identity() == kKeyboardIdentity ? static_cast<tWndKeyboard*>(w) : nullptr;
    }
    // A key pressed and released at once.
    static bool Tap(const char* key) { return unit->Click(key, 0); }
    static bool Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (!Tap(k)) return false;
        return true;
    }

    static std::string Lower(std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // The file-table index of a file named `name` in any case (FAT display-cases its names,
    // a folder card names them by host path), on one card or any (-1 when there is none).
    static i32 IndexOf(const std::string& name, i16 slot = -1, tFlashFileInfo* found = nullptr) {
        const std::string wanted = Lower(name);
        i32 index = -1;
        EXPECT_TRUE(unit->RunOnTask([&] {
            tInterfaceFlash flash;
            u16 count = 0;
            flash.GetFileCount(&count);
            for (u16 i = 0; i < count && index < 0; ++i) {
                tFlashFileInfo info;
                if (flash.GetFileInfo(i, info) != 0 || (slot >= 0 && info.slot != slot)) continue;
                const std::string full = Lower(Utf8Of(info.name));
                const size_t n = wanted.size();
                if (full.size() < n || full.compare(full.size() - n, n, wanted) != 0) continue;
                if (full.size() > n && full[full.size() - n - 1] != '/') continue;
                index = i;
                if (found) *found = info;
            }
        }));
        return index;
    }
    static u32 IdOf(const std::string& name, i16 slot = -1) {
        tFlashFileInfo info;
        IndexOf(name, slot, &info);
        return info.fileId;
    }

    // The file window on a file, as Enter on its row in the browse list opens it.
    static tWndFile* OpenOn(const std::string& name, i16 slot = -1) {
        const i32 index = IndexOf(name, slot);
        if (index < 0) return nullptr;
        tWindow* parent = Focused();
        if (!parent || parent->Identity() != tWindowIdentity{1, 5}) {
            if (unit->OpenWindow(1, 5) != kHarnessWindowOpened || !unit->RunFor(100)) return nullptr;
            parent = Focused();
        }
        if (!parent) return nullptr;
        if (!unit->RunOnTask([&] {
                tOwnerLockGuard lock(parent->OwnerLock());
                OpenFileWindow(*parent, u16(index));
            }) ||
            !unit->RunFor(100))
            return nullptr;
        return File();
    }
    // Event 51 to every open window, as after an options change.
    static bool Refresh() {
        return unit->RunOnTask([] { tInterfaceGroupManager().OptionsChanged(); }) && unit->RunFor(100);
    }
    static std::string Text(i32 index) { return Utf8Of(File()->ControlText(index)); }
    static bool Enabled(i32 index) { return File()->Control(index)->IsEnabled() != 0; }

    // UP to the name, ENTER opens the keyboard.
    static bool EditName() { return Tap("UP") && Tap("ENTER") && Keyboard() != nullptr; }
    // Types on the keyboard: the highlight put on each key (shifting for the other case),
    // Enter pressed on it; Clear first, Accept last.
    static void TypeAndAccept(const std::string& text) {
        Command(kCommandClear);
        for (char c : text) {
            ASSERT_TRUE(PressCharacter(c) || (Command(kCommandShift), PressCharacter(c))) << c;
        }
        Command(kCommandAccept);
    }
    static void Command(u8 command) {
        tWndKeyboard* k = Keyboard();
        ASSERT_NE(k, nullptr);
        k->SetFocusedControl(k->CommandIndex(command));
        ASSERT_TRUE(Tap("ENTER"));
    }
    static bool PressCharacter(char c) {
        tWndKeyboard* k = Keyboard();
        if (!k) return false;
        for (i32 cell = 0; cell < kKeyGridCells; ++cell) {
            const i32 key = k->KeyIndexOfCell(cell);
            if (key < 0 || Utf8Of(k->Control(key)->text) != std::string(1, c)) continue;
            k->SetFocusedControl(key);
            return Tap("ENTER");
        }
        return false;
    }

    static inline tUnitHarness* unit = nullptr;
};
