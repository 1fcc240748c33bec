// The page chooser on a booted unit: the test window factory makes the panes and the
// other windows, the chooser's own maker makes (1, 1); pages are written to the layout
// store and the first group opened as the window factory does at start. Key flutters are
// counted through the GroupManager's hook.
#pragma once

#include "stored_pages.h"
#include "support/test_windows.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/page_chooser/stored_pages.h"
#include "windows/window/window_factory_port.h"

#include <atomic>
#include <string>
#include <vector>

class tChooserTestFactory : public tGmTestFactory {
public:
    using tGmTestFactory::tGmTestFactory;

    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (!(id == kPageChooserIdentity)) return tGmTestFactory::CreateWindow(id, parameters, window);
        tWindowMaking making;
        making.identity = id;
        making.ownerLock = GroupManager().OwnerLock();
        making.surface = GroupManager().Screen();
        making.factory = this;
        making.parameters = parameters;
        ++choosersMade;
        return HandOver(MakePageChooserWindow(making), window);
    }

    int choosersMade = 0;
};

inline std::atomic<int> gChooserFlutters{0};

class PageChooserTest : public ::testing::Test {
protected:
    void TearDown() override { unit.ShutDown(); }

    // A unit of the model with the pages stored and the first group open.
    void Boot(const std::vector<tStoredPageSpec>& pages, const char* model = "Fishfinder") {
        tHarnessOptions options;
        options.model = model;
        ASSERT_TRUE(unit.Boot(options));
        SetWindowFactory(&factory);
        tGroupManagerHooks hooks = GroupManagerHooks();
        hooks.keyFlutter = [](const tSoundOptionWords&) { ++gChooserFlutters; };
        SetGroupManagerHooks(hooks);
        gChooserFlutters = 0;
        bool stored = false;
        ASSERT_TRUE(unit.RunOnTask([&] { stored = StorePageSpecs(pages); }));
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
    // The group the unit shows and the index of its page.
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
