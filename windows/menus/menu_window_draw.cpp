// Drawing the menu: frame and title, the help line, the rows shown, a row whose drop-down
// is open last (its list may cover the rows next to it).
#include "controls/labels/help_text.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"

void tWndMenu::Redraw() {
    if (!Visible() || !Stream() || w == 0 || h == 0) return;
    // Run on the GroupManager's task (or where it runs none).
    const tGroupManagerCore* screen = GroupManager().Core();
    if (screen && screen->FocusedWindow() != this) return;
    DrawFrame();
    Draw();
}

void tWndMenu::Draw() {
    tWndMenuItem* open = nullptr;
    const u32 end = firstShown_ + kMenuVisibleRows < rowCount_ ? firstShown_ + kMenuVisibleRows : rowCount_;
    for (u32 i = firstShown_; i < end; ++i) {
        if (rows_[i]->Editing()) {
            open = rows_[i];
            continue;
        }
        rows_[i]->Redraw();
    }
    if (help_) help_->Draw(0);
    if (open) open->Redraw();
}
