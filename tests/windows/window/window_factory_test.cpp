// Window creation through the factory port: identities without a class, handles, a window
// opened from another (what it takes from its parent, its registration), geometry.
#include "tests/windows/test_window_factory.h"
#include "tests/windows/window_fixture.h"

TEST_F(WindowTest, FactoryMakesKnownIdentitiesAndAnswersFourForOthers) {
    tTestWindowFactory factory(ownerLock, screen);
    factory.known = {{0, 5}};
    SetWindowFactory(&factory);

    tHandle none;
    EXPECT_EQ(WindowFactory()->CreateWindow({0, 6}, nullptr, none), kWindowNoClass);
    EXPECT_EQ(WindowOfHandle(none), nullptr);

    {
        tHandle made;
        ASSERT_EQ(WindowFactory()->CreateWindow({0, 5}, nullptr, made), kWindowCreated);
        tWindow* w = WindowOfHandle(made);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Identity(), (tWindowIdentity{0, 5}));
        EXPECT_EQ(w->HandleId().slot, 0);
        EXPECT_EQ(w->Factory(), &factory);
        EXPECT_EQ(w->OwnerLock(), ownerLock);
        EXPECT_EQ(made.Uses(), 1);
        // The last handle let go runs the release hook.
        static_cast<tTestWindow*>(w)->log.clear();
        tHandle copy = made;
        made.Release();
        EXPECT_TRUE(static_cast<tTestWindow*>(w)->log.empty());
        copy.Release();
    }
}

TEST_F(WindowTest, WindowOpenedFromAnotherTakesItsParentsPartsAndRegisters) {
    tTestWindowFactory factory(ownerLock, screen);
    tTestWindow* parent = new tTestWindow({0, 1}, 0, u32(kScreenWidth) | u32(kScreenHeight) << 16, 0, 0x00030002u,
                                          ownerLock, screen, &factory, 77);
    tWindowRef parentRef(parent);
    parent->language = 3;
    EXPECT_TRUE(parent->FullScreen());

    tWindowRef child(new tTestWindow(*parent, {1, 9}, 0, 100u | 40u << 16, 1, 1));
    tWindow& c = *child;
    EXPECT_EQ(c.Parent(), parent);
    EXPECT_EQ(c.SizePair(), 0x00030002u);
    EXPECT_EQ(c.CallerWord(), 77u);
    EXPECT_EQ(c.OwnerLock(), ownerLock);
    EXPECT_EQ(c.Factory(), &factory);
    EXPECT_EQ(c.language, 3u);
    EXPECT_EQ(c.HandleId().slot, 0);
    // Centred on the 240 x 160 surface.
    EXPECT_EQ(c.x, 70);
    EXPECT_EQ(c.y, 60);
    EXPECT_EQ(c.Right(), 169);
    EXPECT_EQ(c.Bottom(), 99);
    EXPECT_FALSE(c.FullScreen());
    EXPECT_EQ(requests.Take(), (std::vector<std::string>{"add 1/9 full 0"}));

    // Without the register flag: no handle, nothing posted.
    tWindowRef quiet(new tTestWindow(*parent, {1, 10}, 5u | 6u << 16, 10u | 10u << 16, 0, 0));
    EXPECT_EQ(quiet->HandleId().slot, -1);
    EXPECT_EQ(quiet->x, 5);
    EXPECT_EQ(quiet->y, 6);
    EXPECT_TRUE(requests.Take().empty());
    // The parent outlives its reference here through the child's.
    parentRef.Reset();
    EXPECT_EQ(child->Parent()->Identity(), (tWindowIdentity{0, 1}));
    // The registered child's handle goes while the factory that numbered it is there: its
    // release tells the factory.
    requests.added.clear();
}
