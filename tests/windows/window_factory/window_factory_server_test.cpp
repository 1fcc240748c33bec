// The window factory server on its own: the identity-to-class table, building windows
// (out of memory, a window refused its handle), handle numbers and CallWindow.
#include "tests/windows/window_factory/heap_exhauster.h"
#include "tests/windows/window_fixture.h"

#include "kernel/heap.h"
#include "windows/group_manager/layout_item_parameters.h"
#include "windows/menus/menu_row_parameters.h"
#include "windows/window_factory/placeholder_window.h"
#include "windows/window_factory/window_classes.h"
#include "windows/window_factory/window_factory_server.h"

#include <cstring>

namespace {

// A placeholder that counts the events it is handed and its destruction.
int gGroupEvents = 0;
// Raised in the destructor, so it follows the window object itself. Tests read it to tell a window
// that was really deleted from one that merely lost its handle.
int gDestroyed = 0;

class tCountingWindow : public tWndPlaceholder {
public:
    using tWndPlaceholder::tWndPlaceholder;
    ~tCountingWindow() override { ++gDestroyed; }
    void OnGroupEvent() override { ++gGroupEvents; }
};

// Has the maker signature that a class row stores, so it can stand in a table row or be passed as
// an override.
tWindow* MakeCountingWindow(const tWindowMaking& m) { return new tCountingWindow(m); }

// Builds its window, then leaves the heap without room for the window's handle.
tHeapExhauster* gExhaustAfterBuilding = nullptr;
// The order matters: the window must get its memory first, so that the next allocation, the one
// for its handle, is the one that fails. With gExhaustAfterBuilding null this makes a plain
// counting window.
tWindow* MakeWindowThenExhaust(const tWindowMaking& m) {
    tWindow* w = new tCountingWindow(m);
    if (gExhaustAfterBuilding) gExhaustAfterBuilding->Exhaust();
    return w;
}

// Each row reads group, first type, last type, name, maker. Both ranges here are one type wide, so
// 7/0 builds normally and 7/1 runs into the full heap.
constexpr tWindowClassRow kTestRows[] = {
    {7, 0, 0, "tCounting", &MakeCountingWindow},
    {7, 1, 1, "tRefused", &MakeWindowThenExhaust},
};
// The 2 is the number of rows in kTestRows and has to change along with it.
constexpr tWindowClassTable kTestClasses{kTestRows, 2};

class WindowFactoryServerTest : public WindowTest {
protected:
    // The counters are globals and keep their values from one test to the next, so they go back to
    // zero here, after the base has built its screen and images.
    void SetUp() override {
        WindowTest::SetUp();
        gGroupEvents = gDestroyed = 0;
    }
};

} // namespace

// Each case takes two routes, the table lookup and a real CreateWindow, and both must agree. Many
// cases sit on the edges of a range: 0/1006 still gives tWndSonarFlasher while 0/1007 has no
// class, and 2/0xFFFFFFFF shows that group 2 reaches up to the largest type.
TEST_F(WindowFactoryServerTest, EveryIdentityGivesItsClassOrFour) {
    struct tCase {
        tWindowIdentity identity;
        const char* className; // null: no class, result 4
    };
    const tCase cases[] = {
        {{0, 0}, "tWndHatch"},
        {{0, 1}, "tWndTestPage"},
        {{0, 2}, "tWndSoftwareUpdate"},
        {{0, 3}, nullptr},
        {{0, 4}, "tWndEMITest"},
        {{0, 5}, "tWndBurnInTest"},
        {{0, 6}, nullptr},
        {{0, 999}, nullptr},
        {{0, 1000}, "tWndSonarSonar"},
        {{0, 1001}, "tWndSonarSonar"},
        {{0, 1004}, "tWndSonarSonar"},
        {{0, 1005}, "tWndSonarFlasher"},
        {{0, 1006}, "tWndSonarFlasher"},
        {{0, 1007}, nullptr},
        {{0, 2000}, "tWndDigitalData"},
        {{0, 2003}, "tWndDigitalData"},
        {{0, 2004}, nullptr},
        {{1, 0}, "tWndMenu"},
        {{1, 1}, "tWndMode"},
        {{1, 2}, nullptr},
        {{1, 5}, "tWndInternalSystemInformation"},
        {{1, 7}, "tWndBrowseFiles"},
        {{1, 10}, "tWndLanguage"},
        {{1, 13}, "tWndDisplayTest"},
        {{1, 21}, "tWndUnknownFormat"},
        {{1, 22}, "tWndChartDataOptions"},
        {{1, 23}, "tWndDataView"},
        {{1, 58}, "tWndPower"},
        {{1, 60}, "tWndStartupWizard"},
        {{1, 63}, "tWndCharacterMap"},
        {{1, 1000}, "tWndSonarLimits"},
        {{1, 1001}, nullptr},
        {{1, 1002}, nullptr},
        {{1, 1003}, nullptr},
        {{1, 1004}, "tWndSonarDebug"},
        {{1, 1005}, "tWndSonarTest"},
        {{1, 1006}, nullptr},
        {{1, 1007}, "tWndSonarAdjustSonar"},
        {{1, 1008}, "tWndSonarInstallation"},
        {{2, 0}, "tWndAlarm"},
        {{2, 77}, "tWndAlarm"},
        {{2, 0xFFFFFFFFu}, "tWndAlarm"},
        {{3, 0}, nullptr},
        {{4, 35}, "tWndMenuItem"},
        {{4, 5082}, "tWndMenuItem"},
        {{5, 0}, nullptr},
        {{0xFFFFFFFFu, 0}, nullptr},
    };
    tWindowFactoryServer server(1);
    for (const tCase& c : cases) {
        // The cases share the same assertion lines, so a failure message needs the identity to
        // show which one broke.
        SCOPED_TRACE(testing::Message() << c.identity.group << "/" << c.identity.type);
        const tWindowClassRow* row = FindWindowClass(UnitWindowClasses(), c.identity);
        // Once this holds, a case with a class name has a non-null row, which the name check
        // further down dereferences. A mismatch ends the whole test, not just this case.
        ASSERT_EQ(row != nullptr, c.className != nullptr);
        // Declared inside the loop so that it lets its window go at the end of each round. The
        // zero count after the loop depends on that.
        tHandle made;
        const u32 result = server.CreateWindow(c.identity, nullptr, made);
        if (!c.className) {
            EXPECT_EQ(result, kWindowNoClass);
            EXPECT_EQ(WindowOfHandle(made), nullptr);
            continue;
        }
        EXPECT_STREQ(row->name, c.className);
        ASSERT_EQ(result, kWindowCreated);
        tWindow* w = WindowOfHandle(made);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Identity(), c.identity);
        // A stand-in shows its class name (the classes built show their own titles).
        if (WindowClassMaker(*row) == &MakePlaceholderWindow) {
            EXPECT_EQ(w->title, tString(c.className));
        }
        EXPECT_EQ(w->Factory(), &server);
    }
    // Every window made was let go again.
    EXPECT_EQ(server.NumberedWindowCount(), 0u);
}

TEST_F(WindowFactoryServerTest, AnOverriddenRowMakesItsWindowsWithTheOverridesMaker) {
    // Only a row's first type names it; another table's rows keep their own makers.
    EXPECT_FALSE(OverrideWindowClassMaker(0, 1001, &MakeCountingWindow));
    // The row starting at 1000 also serves 1001 and 1003, so this one call changes the maker for
    // its whole range, though 1001 was refused as a name for it.
    ASSERT_TRUE(OverrideWindowClassMaker(0, 1000, &MakeCountingWindow));
    const tWindowClassRow* row = FindWindowClass(UnitWindowClasses(), {0, 1003});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(WindowClassMaker(*row), &MakeCountingWindow);
    // The copy has the same group, types and name, yet keeps the placeholder maker: an override
    // belongs to the row object in the unit's table, not to the values in it.
    const tWindowClassRow copy = *row;
    EXPECT_EQ(WindowClassMaker(copy), &MakePlaceholderWindow);

    tWindowFactoryServer server(1);
    gDestroyed = 0;
    {
        tHandle made;
        ASSERT_EQ(server.CreateWindow({0, 1003}, nullptr, made), kWindowCreated);
        EXPECT_EQ(WindowOfHandle(made)->title, tString("tWndSonarSonar"));
    }
    // The title could not show this, since the counting class inherits the placeholder's
    // constructor and gets the same title. The destructor count is what tells the two apart.
    EXPECT_EQ(gDestroyed, 1);  // it was the override's class

    // Null takes the override off. It was set through a free function and not on the server, so it
    // does not end with the server and would otherwise reach later tests.
    ASSERT_TRUE(OverrideWindowClassMaker(0, 1000, nullptr));
    EXPECT_EQ(WindowClassMaker(*row), &MakePlaceholderWindow);
}

// Group 0 takes its rectangle from the layout item, or 480 x 480 at the origin without one; the
// group 1 dialog has a fixed size. The fixture's screen is 240 x 160, so the 480 does not come
// from that canvas.
TEST_F(WindowFactoryServerTest, PlaceholdersStandWhereTheirGroupPutsThem) {
    tWindowFactoryServer server(1);
    tLayoutItemParameters item;
    item.x = 320;
    item.w = 160;
    item.h = 480;
    tHandle pane, paneWithoutItem, dialog;
    ASSERT_EQ(server.CreateWindow({0, 1000}, &item, pane), kWindowCreated);
    ASSERT_EQ(server.CreateWindow({0, 1001}, nullptr, paneWithoutItem), kWindowCreated);
    ASSERT_EQ(server.CreateWindow({1, 22}, nullptr, dialog), kWindowCreated);
    const tWindow* p = WindowOfHandle(pane);
    EXPECT_EQ((std::vector<int>{p->x, p->y, p->w, p->h}), (std::vector<int>{320, 0, 160, 480}));
    const tWindow* full = WindowOfHandle(paneWithoutItem);
    EXPECT_EQ((std::vector<int>{full->x, full->y, full->w, full->h}), (std::vector<int>{0, 0, 480, 480}));
    const tWindow* d = WindowOfHandle(dialog);
    EXPECT_EQ(d->w, tWndPlaceholder::kDialogWidth);
    EXPECT_EQ(d->h, tWndPlaceholder::kDialogHeight);
}

// Both kinds of parameters arrive through the same pointer argument, so the window has to tell
// them apart. The two rectangles share no number: a pane that misread the row would show 10, 20,
// 30, 40 instead of 0, 0, 480, 480.
TEST_F(WindowFactoryServerTest, CreationParametersOfAnotherKindAreNotTakenForAWindowsOwn) {
    tWindowFactoryServer server(1);
    tLayoutItemParameters item;
    item.group = 6;
    item.x = 100;
    item.y = 120;
    item.w = 200;
    item.h = 30;
    tMenuRowParameters row;
    row.menu = nullptr;
    row.x = 10;
    row.y = 20;
    row.w = 30;
    row.h = 40;
    // A stored page may name any identity for a pane: a menu row stands at its item's
    // place, with no menu around it; a pane handed a menu row's parameters stands as one
    // handed none.
    tHandle menuRowPane, paneWithRow;
    ASSERT_EQ(server.CreateWindow({4, 5036}, &item, menuRowPane), kWindowCreated);
    ASSERT_EQ(server.CreateWindow({0, 1000}, &row, paneWithRow), kWindowCreated);
    tWindow* r = WindowOfHandle(menuRowPane);
    ASSERT_EQ((std::vector<int>{r->x, r->y, r->w, r->h}), (std::vector<int>{100, 120, 200, 30}));
    const tWindow* p = WindowOfHandle(paneWithRow);
    EXPECT_EQ((std::vector<int>{p->x, p->y, p->w, p->h}), (std::vector<int>{0, 0, 480, 480}));

    // Its keys redraw the row itself.
    requests.Take();
    // Each key owns two consecutive event numbers, one for press and one for release, hence the
    // factor 2.
    EXPECT_TRUE(server.CallWindow(r->HandleId(), kEventFirstKey + 2 * kWindowKeyUp, 0, 0));
    // The recorder writes just the slot, which windows of a factory server share. The line
    // therefore proves a single-window redraw, and comparing the whole list proves that nothing
    // else was requested.
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"redraw window " + std::to_string(r->HandleId().slot)}));
}

TEST_F(WindowFactoryServerTest, HandleNumbersAreTheServersPairAndARisingSerial) {
    tWindowFactoryServer first(1), second(0);
    tHandle a, b, c;
    ASSERT_EQ(first.CreateWindow({1, 5}, nullptr, a), kWindowCreated);
    ASSERT_EQ(first.CreateWindow({1, 5}, nullptr, b), kWindowCreated);
    ASSERT_EQ(second.CreateWindow({1, 5}, nullptr, c), kWindowCreated);
    const tWindowHandleId ia = WindowOfHandle(a)->HandleId(), ib = WindowOfHandle(b)->HandleId(),
                          ic = WindowOfHandle(c)->HandleId();
    EXPECT_EQ(ia.slot, tWindowFactoryServer::kHandleSlot);
    EXPECT_EQ(ib.slot, ia.slot);
    EXPECT_EQ(ib.server, ia.server);
    EXPECT_EQ(ib.serial, ia.serial + 1);
    EXPECT_NE(ic.server, ia.server);
    // One use, the caller's own: the server keeps the window's number without holding the window
    // alive.
    EXPECT_EQ(a.Uses(), 1);
}

TEST_F(WindowFactoryServerTest, OutOfMemoryWhileBuildingGivesFourAndLeavesNothing) {
    tWindowFactoryServer server(1);
    // The first exhaustion makes the caches give their blocks back: the baseline after it.
    tHeapExhauster().Exhaust();
    // Blocks held by an exhauster count as in use. The one above is a temporary, gone at the end
    // of its statement, so this figure leaves its blocks out.
    const u32 before = HeapBytesInUse();
    for (tWindowIdentity id : {tWindowIdentity{0, 1001}, tWindowIdentity{1, 1}, tWindowIdentity{4, 5001}}) {
        tHeapExhauster heap;
        heap.Exhaust();
        tHandle made;
        // Running out of memory while building gives the same result as an unknown identity, so a
        // caller cannot tell the two apart by the code.
        EXPECT_EQ(server.CreateWindow(id, nullptr, made), kWindowNoClass);
        EXPECT_EQ(WindowOfHandle(made), nullptr);
        // Must come before the measurement, or the exhauster's own blocks would hide whether the
        // failed build left anything behind.
        heap.Free();
        EXPECT_EQ(HeapBytesInUse(), before);
    }
    // The heap back, it builds again.
    tHandle made;
    EXPECT_EQ(server.CreateWindow({0, 1001}, nullptr, made), kWindowCreated);
}

TEST_F(WindowFactoryServerTest, AWindowRefusedAHandleIsReleasedAndTheCallerGetsNone) {
    tWindowFactoryServer server(1, kTestClasses);
    tHeapExhauster().Exhaust();
    const u32 before = HeapBytesInUse();
    tHeapExhauster heap;
    gExhaustAfterBuilding = &heap;
    tHandle made;
    // The maker builds the window and fills the heap, then the server finds no room for the
    // handle. It must delete the finished window, which gDestroyed shows happened exactly once,
    // and forget its number.
    const u32 result = server.CreateWindow({7, 1}, nullptr, made);
    // Cleared at once because the global points at a local of this test.
    gExhaustAfterBuilding = nullptr;
    heap.Free();
    EXPECT_EQ(result, kWindowNoHandle);
    EXPECT_EQ(WindowOfHandle(made), nullptr);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(server.NumberedWindowCount(), 0u);
    made.Release();
    EXPECT_EQ(HeapBytesInUse(), before);
}

TEST_F(WindowFactoryServerTest, CallWindowReachesALiveWindowAndNothingOnceItIsReleased) {
    tWindowFactoryServer server(1, kTestClasses);
    tHandle made;
    ASSERT_EQ(server.CreateWindow({7, 0}, nullptr, made), kWindowCreated);
    // A copy of the number, not a reference into the window, so it can still be used after the
    // window is gone.
    const tWindowHandleId id = WindowOfHandle(made)->HandleId();
    EXPECT_TRUE(server.CallWindow(id, kEventGroupEvent, 0, 0));
    EXPECT_EQ(gGroupEvents, 1);
    // A number never given, and one of another server.
    EXPECT_FALSE(server.CallWindow({id.slot, id.server, id.serial + 1}, kEventGroupEvent, 0, 0));
    // Here and in the call above one field differs from the live number, so each must be compared.
    // The cast is needed because the sum is an int, which braces refuse to narrow.
    EXPECT_FALSE(server.CallWindow({id.slot, u16(id.server + 1), id.serial}, kEventGroupEvent, 0, 0));
    EXPECT_FALSE(server.CallWindow({}, kEventGroupEvent, 0, 0));

    made.Release();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(server.NumberedWindowCount(), 0u);
    EXPECT_FALSE(server.CallWindow(id, kEventGroupEvent, 0, 0));
    // Still 1: none of the failed calls reached the window's hook.
    EXPECT_EQ(gGroupEvents, 1);
}

TEST_F(WindowFactoryServerTest, AWindowOpenedFromAnotherRegistersThroughTheServer) {
    tWindowFactoryServer server(1, kTestClasses);
    tHandle made;
    ASSERT_EQ(server.CreateWindow({7, 0}, nullptr, made), kWindowCreated);
    // The size packs width in the low 16 bits and height in the high 16, here 100 x 40. Building
    // the window from another one is enough to register it; CreateWindow is not called for it.
    tWindowRef child(new tTestWindow(*WindowOfHandle(made), {1, 9}, 0, 100u | 40u << 16, 1, 1));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->HandleId().slot, tWindowFactoryServer::kHandleSlot);
    EXPECT_EQ(child->HandleId().serial, WindowOfHandle(made)->HandleId().serial + 1);
    EXPECT_EQ(server.NumberedWindowCount(), 2u);
    // The request carried the child's only handle: released, the number is forgotten.
    requests.added.clear();
    // The child reference is still in scope, so it is the handle kept by the recorder that held
    // the number. The remaining window is the one behind made.
    EXPECT_EQ(server.NumberedWindowCount(), 1u);
}

TEST_F(WindowFactoryServerTest, LoadingTheImagesAgainAtGraphicsReadyReplacesThemInPlace) {
    // The fixture loaded them once, as the initializer list does before the unit runs.
    const u32 before = HeapBytesInUse();
    tWindowFactoryServer server(1);
    server.OnComponentReady(kReadyGraphics);
    EXPECT_TRUE(server.GraphicsReady());
    // Equal byte counts mean the new images took the place of the old; a second set beside the
    // first would raise the figure.
    EXPECT_EQ(HeapBytesInUse(), before);
    EXPECT_EQ(LoadBuiltInImages(), 0u);
    EXPECT_EQ(HeapBytesInUse(), before);
}
