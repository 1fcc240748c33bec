// tInterfaceGroupManager's posts: each method's message code and payload, the codes
// that have a message at all, and what the payload holds on to.
#include "tests/windows/group_manager_fixture.h"

#include "kernel/heap.h"
#include "windows/group_manager/interface_group_manager.h"

#include <functional>
#include <set>

namespace {

using Interface = tInterfaceGroupManager;

// The cast is unchecked and does not look at messageId, so T must be the type the post really
// created. The result refers into the message and is valid only while the caller's tMessageRef
// keeps that message alive.
template <class T> const T& As(const tMessage* m) {
    return *static_cast<const T*>(m);
}

constexpr tWindowIdent kWindow{3, 1005};

using GroupManagerPosts = GroupManagerMailboxTest;

// Every posting method: its code, and its payload as the GroupManager reads it.
TEST_F(GroupManagerPosts, EachMethodPostsItsCodeAndPayload) {
    // One row of the table: post makes a single call on a fresh interface, and check then reads
    // the message that call left in the queue. A null check marks a post with no payload to
    // compare, leaving only the package, the code and the request flag.
    struct Case {
        u16 code;
        std::function<void(Interface&)> post;
        std::function<void(const tMessage*)> check;
    };
    // Code 7 has two rows, one for the default spared window and one for a given one. Codes 18,
    // 23, 24 and 31 have no row; the next test reaches them through the four setters missing here.
    const Case cases[] = {
        {0, [](Interface& gm) { gm.OpenFirstGroup(); }, nullptr},
        {1, [](Interface& gm) { gm.OpenGroup(3, 5); },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMOpenGroup>(m).group, 3u);
             EXPECT_EQ(As<tMsgGMOpenGroup>(m).index, 5u);
         }},
        {2,
         [](Interface& gm) {
             gm.OpenWindow({1, 58});
         },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMOpenWindow>(m).window, (tWindowIdent{1, 58}));
             // The post names no parameters, so the message must hold an empty reference.
             EXPECT_FALSE(As<tMsgGMOpenWindow>(m).params);
         }},
        {3,
         [](Interface& gm) {
             // Only these two fields are set. Their values differ from a blank message's 9 and 4,
             // so an item lost on the way would show up in the check.
             tDeviceDataIdent item;
             item.data.datatype = 5;
             item.device.deviceclass = 0;
             gm.OpenDataWindow(kWindow, item);
         },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMOpenDataWindow>(m).window, kWindow);
             EXPECT_EQ(As<tMsgGMOpenDataWindow>(m).item.data.datatype, 5u);
             EXPECT_EQ(As<tMsgGMOpenDataWindow>(m).item.device.deviceclass, 0u);
         }},
        {5, [](Interface& gm) { gm.AddWindow(kWindow, tHandle(), 1); },
         [](const tMessage* m) {
             // The handle was posted empty and is not compared here;
             // PayloadHoldsTheWindowAndItsParameters follows a real one.
             EXPECT_EQ(As<tMsgGMAddWindow>(m).window, kWindow);
             EXPECT_EQ(As<tMsgGMAddWindow>(m).flag, 1);
         }},
        {6, [](Interface& gm) { gm.CloseWindow(kWindow); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMCloseWindow>(m).window, kWindow); }},
        {7, [](Interface& gm) { gm.CloseAllWindows(); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMCloseAllWindows>(m).spared, tWindowHandleId{}); }},
        {7, [](Interface& gm) { gm.CloseAllWindows(tWindowHandleId{4, 1, 9}); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMCloseAllWindows>(m).spared, (tWindowHandleId{4, 1, 9})); }},
        {8, [](Interface& gm) { gm.SetWindowVisible(kWindow, 1); },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMSetWindowVisible>(m).window, kWindow);
             EXPECT_EQ(As<tMsgGMSetWindowVisible>(m).visible, 1);
         }},
        {9, [](Interface& gm) { gm.SetAllWindowsVisible(0); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMSetAllWindowsVisible>(m).visible, 0); }},
        {10, [](Interface& gm) { gm.SelectFocusedWindow(); }, nullptr},
        {11, [](Interface& gm) { gm.SelectWindowForReprogram(2, 65535); },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMSelectWindowForReprogram>(m).first, 2);
             // 65535 needs all 16 bits unsigned: a signed 16-bit field would give back -1 and
             // fail.
             EXPECT_EQ(As<tMsgGMSelectWindowForReprogram>(m).second, 65535);
         }},
        {12, [](Interface& gm) { gm.RequestRedraw(kRedrawChangedWindows); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMRequestRedraw>(m).scope, 1u); }},
        {13,
         [](Interface& gm) {
             gm.SetSoundOptions({{0x0101, 0, 1024}});
         },
         [](const tMessage* m) {
             // The three words differ from one another, so a changed order would be noticed as
             // well as a lost word.
             const tSoundOptionWords& o = As<tMsgGMSetSoundOptions>(m).options;
             EXPECT_EQ(o.words[0], 0x0101u);
             EXPECT_EQ(o.words[1], 0u);
             EXPECT_EQ(o.words[2], 1024u);
         }},
        {14, [](Interface& gm) { gm.KeyFlutter(); }, nullptr},
        {15, [](Interface& gm) { gm.OptionsChanged(); }, nullptr},
        {16, [](Interface& gm) { gm.SetKeyRepeat(kWindow, 3, 1, 200); },
         [](const tMessage* m) {
             const auto& r = As<tMsgGMSetKeyRepeat>(m);
             EXPECT_EQ(r.window, kWindow);
             // Key, enable and repeat time are posted as 3, 1 and 200; distinct values reveal
             // swapped arguments.
             EXPECT_EQ(r.key, 3u);
             EXPECT_EQ(r.enable, 1);
             EXPECT_EQ(r.repeatMs, 200u);
         }},
        {17, [](Interface& gm) { gm.AllowDiagonalKeys(kWindow, 1); },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMAllowDiagonalKeys>(m).window, kWindow);
             EXPECT_EQ(As<tMsgGMAllowDiagonalKeys>(m).allow, 1);
         }},
        {19, [](Interface& gm) { gm.ProcessKeyCommand(0x1234); },
         [](const tMessage* m) { EXPECT_EQ(As<tMsgGMProcessKeyCommand>(m).command, 0x1234u); }},
        {20, [](Interface& gm) { gm.ShutDown(); }, nullptr},
        {21, [](Interface& gm) { gm.EnterStandby(); }, nullptr},
        {22, [](Interface& gm) { gm.ExitStandby(); }, nullptr},
        {25, [](Interface& gm) { gm.KeyBeep(); }, nullptr},
        {26, [](Interface& gm) { gm.CycleFocusedWindow(); }, nullptr},
        {27,
         [](Interface& gm) {
             gm.RedrawWindow({7, 1, 0x55}, kRedrawWholeScreen);
         },
         [](const tMessage* m) {
             EXPECT_EQ(As<tMsgGMRedrawWindow>(m).window, (tWindowResourceId{7, 1, 0x55}));
             // The literal pins the value of kRedrawWholeScreen at 2, as the RequestRedraw row
             // pins kRedrawChangedWindows at 1.
             EXPECT_EQ(As<tMsgGMRedrawWindow>(m).scope, 2u);
         }},
        {28, [](Interface& gm) { gm.SendBuildContextMenuWindowCommand(); }, nullptr},
        {29, [](Interface& gm) { gm.UpdateSystemStatus(tString("Simulating"), 9); },
         [](const tMessage* m) {
             // The tString given to the post was a temporary and is gone by now, so the message
             // must keep the text alive by itself.
             EXPECT_EQ(Utf8(As<tMsgGMUpdateSystemStatus>(m).text), "Simulating");
             EXPECT_EQ(As<tMsgGMUpdateSystemStatus>(m).value, 9u);
         }},
        {30, [](Interface& gm) { gm.RemoveSystemStatusMessage(tString("Simulating")); },
         [](const tMessage* m) {
             EXPECT_EQ(Utf8(As<tMsgGMRemoveSystemStatusMessage>(m).text), "Simulating");
         }},
    };
    // Read after the table is built, so anything the rows hold counts in both readings and only
    // the messages can make a difference.
    const u32 heapBefore = HeapBytesInUse();
    for (const Case& c : cases) {
        {
            // The interface is destroyed before the queue is read, so a posted message must not
            // depend on it.
            Interface gm;
            c.post(gm);
        }
        // Each call must post exactly one message. Stopping here also keeps an empty reference
        // from being used below.
        ASSERT_EQ(Queued(), 1) << "code " << c.code;
        tMessageRef<> m = Next();
        EXPECT_EQ(m->packageId, kGroupManagerPackageId) << "code " << c.code;
        EXPECT_EQ(m->messageId, c.code);
        EXPECT_FALSE(m->IsRequest());
        // Calling an empty std::function throws, so rows without a check are skipped.
        if (c.check) c.check(m.Get());
    }
    EXPECT_EQ(HeapBytesInUse(), heapBefore)
        << "posted messages are freed with their last reference";
}

// The codes the methods and the settings setters post are exactly those with a message:
// 0 to 31 without 4.
TEST_F(GroupManagerPosts, CodesWithAMessage) {
    {
        // Blank arguments are enough, as only the codes are collected. The 31 calls have to yield
        // 31 different codes, so no two methods may share one.
        Interface gm;
        gm.OpenFirstGroup();
        gm.OpenGroup(0, 0);
        gm.OpenWindow({});
        gm.OpenDataWindow({}, {});
        gm.AddWindow({}, tHandle(), 0);
        gm.CloseWindow({});
        gm.CloseAllWindows();
        gm.SetWindowVisible({}, 0);
        gm.SetAllWindowsVisible(0);
        gm.SelectFocusedWindow();
        gm.SelectWindowForReprogram(0, 0);
        gm.RequestRedraw(0);
        gm.SetSoundOptions({});
        gm.KeyFlutter();
        gm.OptionsChanged();
        gm.SetKeyRepeat({}, 0, 0, 0);
        gm.AllowDiagonalKeys({}, 0);
        gm.SetToolTipOptions(1);
        gm.ProcessKeyCommand(0);
        gm.ShutDown();
        gm.EnterStandby();
        gm.ExitStandby();
        gm.SetLanguage(0);
        gm.SetInitialSetupComplete(0);
        gm.KeyBeep();
        gm.CycleFocusedWindow();
        gm.RedrawWindow({}, 0);
        gm.SendBuildContextMenuWindowCommand();
        gm.UpdateSystemStatus(tString(), 0);
        gm.RemoveSystemStatusMessage(tString());
        gm.SetVoiceFile(tString());
    }
    std::set<u16> posted;
    // Next gives an empty reference once the queue is drained, which ends the loop.
    while (tMessageRef<> m = Next())
        posted.insert(m->messageId);
    // Running on to 60 shows that the codes just above 31 are neither posted nor recognised.
    for (u32 code = 0; code <= 60; ++code) {
        // For example 3, 5 and 31 exist, while 4 and 32 do not.
        const bool exists = code < 32 && code != 4;
        EXPECT_EQ(posted.count(u16(code)) == 1, exists) << "code " << code;
        EXPECT_EQ(IsGroupManagerMessageCode(code), exists) << "code " << code;
    }
    // The largest u32 would be -1 in a signed comparison and pass a plain "below 32" test.
    EXPECT_FALSE(IsGroupManagerMessageCode(0xFFFFFFFF));
}

TEST_F(GroupManagerPosts, ADataWindowMessageMadeBlankNamesNoItem) {
    tMessageRef<tMsgGMOpenDataWindow> m;
    // Made directly instead of through the interface, so the fields show the message's own
    // defaults.
    ASSERT_TRUE(NewMessage(m));
    const tDeviceDataIdent& item = m->item;
    EXPECT_EQ(item.device.deviceclass, 4u);
    EXPECT_EQ(item.device.devicetype, 14u);
    EXPECT_TRUE(item.device.devicename.IsNone());
    EXPECT_EQ(item.device.address, 0xFF);
    EXPECT_EQ(item.data.datatype, 9u);
    EXPECT_EQ(m->window, (tWindowIdent{0, 0}));
    tMessageRef<tMsgGMRedrawWindow> redraw;
    ASSERT_TRUE(NewMessage(redraw));
    // Zero does not mean blank for a resource id, although the blank window identity above is {0,
    // 0}.
    EXPECT_EQ(redraw->window.id, 0xFFFF) << "blank resource id";
}

// Counts its living instances in an int owned by the test, which can still be read after the
// object is gone and therefore must outlive it.
class CountedParams : public tWindowParams {
public:
    explicit CountedParams(int* alive) : alive_(alive) { ++*alive_; }
    ~CountedParams() override { --*alive_; }

private:
    int* alive_;
};

// The message holds its own use of the window handle and its own reference to the
// creation parameters until the GroupManager releases it.
TEST_F(GroupManagerPosts, PayloadHoldsTheWindowAndItsParameters) {
    tHandle window;
    ASSERT_TRUE(window.Make());
    int alive = 0;
    tWindowParamsRef params(new CountedParams(&alive));
    ASSERT_EQ(alive, 1);
    {
        Interface gm;
        gm.AddWindow(kWindow, window, 0);
        gm.OpenWindow(kWindow, params);
    }
    // One use is the test's own handle and the other is the queued message's; the interface is
    // already gone.
    EXPECT_EQ(window.Uses(), 2);
    params.Reset();
    EXPECT_EQ(alive, 1) << "the queued message keeps the parameters";

    tMessageRef<> add = Next();
    // Taking the message off the queue adds no use: the count is still 2. The cast relies on
    // messages arriving in posting order, AddWindow first.
    EXPECT_EQ(As<tMsgGMAddWindow>(add.Get()).handle.Uses(), 2);
    add.Reset();
    EXPECT_EQ(window.Uses(), 1);
    tMessageRef<> open = Next();
    open.Reset();
    // The test gave up its reference earlier, so releasing the message drops the last one and
    // destroys the parameters.
    EXPECT_EQ(alive, 0);
}

TEST_F(GroupManagerPosts, WithoutAGroupManagerPostsAreDropped) {
    // Done before the interface is made, so that it finds no GroupManager, and before the heap is
    // read, so that memory freed by unregistering does not count.
    Unregister();
    const u32 heapBefore = HeapBytesInUse();
    {
        Interface gm;
        EXPECT_FALSE(gm.IsAvailable());
        gm.OptionsChanged();
        // This post carries a text, so the heap comparison below also covers the payload of a
        // dropped message.
        gm.UpdateSystemStatus(tString("Standby"), 0);
    }
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(HeapBytesInUse(), heapBefore);
}

} // namespace
