// The page chooser on a booted unit: the test window factory makes the panes and the
// other windows, the chooser's own maker makes (1, 1); pages are written to the layout
// store and the first group opened as the window factory does at start. Key flutters are
// counted through the GroupManager's hook.
#pragma once

#include "tests/windows/written_page_layouts.h"
#include "graphics/server/graphics_server.h"
#include "tests/support/test_windows.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/page_chooser/stored_pages.h"
#include "windows/window/window_factory_port.h"
#include "windows/window_factory/screen_window_making.h"

#include <atomic>
#include <string>
#include <vector>

class tChooserTestFactory : public tGmTestFactory {
public:
    using tGmTestFactory::tGmTestFactory;

    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (!(id == kPageChooserIdentity)) return tGmTestFactory::CreateWindow(id, parameters, window);
        ++choosersMade;
        return HandOver(MakePageChooserWindow(ScreenWindowMaking(id, this, parameters)), window);
    }

    int choosersMade = 0;
};

inline std::atomic<int> gChooserFlutters{0};

// What the open chooser shows, read on a task (its choices read the layout store).
struct tChooserView {
    bool open = false;
    u32 target[kChooserDirections] = {};  // the group id; kNoStoredPage: none
    tChooserBox box[kChooserDirections];
    u32 currentGroup = kNoStoredPage;
    u32 currentPage = kNoStoredPage;
    bool split = false;
    std::string help;
    std::string title;
    tRect area;
    tIntPoint centre;
};

class PageChooserTest : public ::testing::Test {
protected:
    void TearDown() override { unit.ShutDown(); }

    // A unit of the model with the pages stored and the first group open. By default a
    // model without the demo feature, whose sonar shows no "Simulating" in the status bar.
    void Boot(const std::vector<tStoredPageRow>& pages, const char* model = "FF210") {
        tHarnessOptions options;
        options.model = model;
        ASSERT_TRUE(unit.Boot(options));
        SetWindowFactory(&factory);
        tGroupManagerHooks hooks = GroupManagerHooks();
        hooks.keyFlutter = [](const tSoundOptionWords&) { ++gChooserFlutters; };
        SetGroupManagerHooks(hooks);
        gChooserFlutters = 0;
        bool stored = false;
        ASSERT_TRUE(unit.RunOnTask([&] { stored = StorePageRows(pages); }));
        ASSERT_TRUE(stored);
        ASSERT_EQ(unit.Post<tMsgGMOpenFirstGroup>(kGroupManagerPackageId), 0);
        ASSERT_TRUE(unit.Idle());
    }

    tGroupManagerCore* Core() const { return GroupManager().Core(); }
    // The chooser while it is open (null otherwise).
    tWndMode* Chooser() const {
        tWindow* w = Core() ? Core()->FocusedWindow() : nullptr;
        return w && w->Identity() == kPageChooserIdentity ? static_cast<tWndMode*>(w) : nullptr;
    }
    tChooserView View() {
        tChooserView v;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tWndMode* w = Chooser();
            if (!w) return;
            v.open = true;
            for (u8 d = 0; d < kChooserDirections; ++d) {
                tModeGroupRef g = w->Target(d);
                v.target[d] = g ? g->groupId : kNoStoredPage;
                v.box[d] = w->Box(d);
            }
            if (w->CurrentGroup()) v.currentGroup = w->CurrentGroup()->groupId;
            if (w->CurrentPage()) v.currentPage = w->CurrentPage()->pageId;
            v.split = w->SplitPage();
            v.help = Utf8(w->ControlCount() > 0 ? w->Control(0)->text : tString());
            v.title = Utf8(w->title);
            v.area = w->ChoiceArea();
            v.centre = w->CrossCentre();
        }));
        return v;
    }
    // The grey a colour id shows as (the graphics server takes its lock: on a task).
    u8 Grey(u32 colorId) {
        u8 grey = 0xFF;
        EXPECT_TRUE(unit.RunOnTask([&] { grey = GraphicsServer().GreyOfColorId(colorId); }));
        return grey;
    }
    static std::string Utf8(const tString& s) {
        char text[256];
        s.ToUtf8(text, sizeof text);
        return text;
    }

    // The group the unit shows and the id of its page.
    u32 ShownGroup() {
        u32 group = kNoStoredPage;
        EXPECT_TRUE(unit.RunOnTask([&] { group = StoredCurrentGroup(); }));
        return group;
    }
    u32 ShownPageId() {
        u32 page = kNoStoredPage;
        EXPECT_TRUE(unit.RunOnTask([&] { page = StoredLastPageId(StoredCurrentGroup()); }));
        return page;
    }
    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(unit.Click(name)) << name;
    }

    tUnitHarness unit;
    tEventLog log;
    tChooserTestFactory factory{log};
};
