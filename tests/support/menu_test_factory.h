// A window factory for menu tests on a booted unit: panes of group 0 that end their
// context menu with the standard entries and log the menu answers they get, the menu
// window (1, 0) and its rows (4, any). It keeps the last menu window it made.
#pragma once

#include "tests/support/numbering_window_factory.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"
#include "windows/menus/window_menu.h"
#include "windows/window/window_making.h"
#include "windows/window_factory/screen_window_making.h"

#include <vector>

struct tDialogAnswer {
    u32 item;
    u32 code;
    i16 depthThen;
    bool operator==(const tDialogAnswer&) const = default;
};

class tMenuTestPane : public tWindow {
public:
    tMenuTestPane(const tWindowMaking& m, std::vector<tDialogAnswer>& answers)
        : tWindow(m.identity, m.position, m.size, 0, 0, m.ownerLock, m.surface, m.factory, 0), answers_(answers) {
        title = tString("Test pane");
    }
    void OpenContextMenu() override { AddStandardContextMenuEntries(); }
    void OnDialogResult(u32 item, u32 code) override {
        answers_.push_back({item, code, MenuState().GetDepth()});
        tWindow::OnDialogResult(item, code);
    }

private:
    std::vector<tDialogAnswer>& answers_;
};

class tMenuTestFactory : public tNumberingWindowFactory {
public:
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        const tWindowMaking m = ScreenWindowMaking(id, this, parameters);
        if (id.group == 0) {
            lastPane = new tMenuTestPane(m, answers);
            return HandOver(lastPane, window);
        }
        if (id == kMenuWindowIdentity) {
            tWindow* made = MakeMenuWindow(m);
            lastMenu = static_cast<tWndMenu*>(made);
            ++menusMade;
            return HandOver(made, window);
        }
        if (id.group == 4) return HandOver(MakeMenuItemWindow(m), window);
        return kWindowNoClass;
    }

    std::vector<tDialogAnswer> answers;
    tWndMenu* lastMenu = nullptr;
    tWindow* lastPane = nullptr;
    int menusMade = 0;
};

