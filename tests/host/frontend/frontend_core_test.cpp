/*
 * Drives tFrontEndCore with mouse, PC key, menu and command events and compares the calls that
 * reach the unit with an expected list. A recording tUnitLink takes the unit's place: its key,
 * shutdown and copy functions go through Note, which appends a string to gCalls and expects to run
 * between Enter and Exit. The recorders are plain functions, so their state is global and SetUp
 * has to reset it before a test. Numbers in strings such as "down 6" are unit key codes, while
 * KeyPressed and the hit test work with row indexes of kSkinKeys. Two further tests check the
 * skin's hit areas and script names without a core.
 */
#include "host/frontend/front_end_core.h"
#include "host/frontend/pc_keys.h"
#include "host/frontend/skin_keys.h"
#include "host/frontend/unit_link.h"
#include "host/display/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call into the unit and checks that each one is inside an interrupt.
std::vector<std::string> gCalls;
// Depth of interrupt enters not yet matched by an exit. Note wants exactly 1, so a nested enter
// fails just as a missing one does.
int gNesting = 0;
void Enter() { ++gNesting; }
void Exit() { --gNesting; }
void Note(const std::string& s) {
    EXPECT_EQ(gNesting, 1) << s << " outside interrupt enter/exit";
    gCalls.push_back(s);
}
void Down(i32 k) { Note("down " + std::to_string(k)); }
void Up(i32 k) { Note("up " + std::to_string(k)); }
void ShutDown() { Note("shutdown"); }
void ScreenCopy() { Note("copy"); }

// The core starts with its window at 100, 50 and unstretched; the drag tests count from that
// position. As a member it is constructed before SetUp installs the link, so the link must be in
// place by the first event, not by construction.
class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        tUnitLink link;
        link.interruptEnter = &Enter;
        link.interruptExit = &Exit;
        link.keyDown = &Down;
        link.keyUp = &Up;
        link.shutDown = &ShutDown;
        link.screenCopy = &ScreenCopy;
        SetUnitLink(link);
        gCalls.clear();
        gNesting = 0;
        CreateScreenBuffer();
    }
    // Puts an empty link back so that the recording functions don't stay installed after the test.
    void TearDown() override { SetUnitLink(tUnitLink{}); }
    // An unknown name is reported here but the negative index is still returned, because EXPECT_GE
    // doesn't stop the test.
    static int Key(const char* name) {
        int k = FindPcKey(name);
        EXPECT_GE(k, 0) << name;
        return k;
    }
    using Calls = std::vector<std::string>;
    tFrontEndCore core{100, 50, false};
};

// Index of the named row in kSkinKeys. The fallback is -100 rather than -1 because
// SkinKeyByScriptName returns -1 for an unknown name, and a misspelt row must not match that by
// accident.
int Row(const char* name) {
    for (int i = 0; i < kSkinKeyCount; ++i) {
        if (std::string(kSkinKeys[i].name) == name) return i;
    }
    return -100;
}

// The left and top edges belong to a key, and the first pixel past its right edge doesn't: ENTER
// is hit from x = 820 to 923, and 924 is skin. MENU ends at 818, which leaves 819 as skin between
// the two. At y = 460, x = 715 gives MENU while 710 gives the product area.
TEST(SkinKeys, HitTestsAtKeyEdgesAndInProduct) {
    const struct {
        int x, y, expected;
    } cases[] = {
        {820, 384, Row("ENTER")},    {923, 461, Row("ENTER")},     {924, 400, kHitSkin},
        {818, 400, Row("MENU")},     {819, 400, kHitSkin},     {715, 384, Row("MENU")},      {714, 384, kHitSkin},
        {777, 78, Row("ZOUT")},      {857, 188, Row("ZOUT")},      {858, 100, kHitSkin},
        {859, 78, Row("ZIN")},       {715, 78, Row("PAGES")},      {776, 78, kHitSkin},
        {785, 190, Row("UPARROW")},  {785, 189, kHitSkin},         {785, 382, Row("DOWNARROW")},
        {714, 253, Row("LEFTARROW")}, {922, 317, Row("RIGHTARROW")}, {855, 622, Row("POWER")},
        {915, 680, Row("POWER")},    {916, 650, kHitSkin},
        {1, 1, Row("WAYPOINT")},     {2, 2, kHitSkin}, // the 1 x 1 buttons lie under the first row
        {715, 460, Row("MENU")},     {710, 460, kHitProduct},      {919, 624, kHitProduct},
        {854, 623, kHitProduct},     {920, 624, kHitSkin},         {800, 625, kHitSkin},
        {300, 300, kHitSkin},        {-5, 900, kHitSkin},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTestSkin(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Script names ignore case and differ from the row names for the arrows: UP finds the UPARROW row,
// but UPARROW itself is unknown.
TEST(SkinKeys, ScriptNames) {
    EXPECT_EQ(SkinKeyByScriptName("UP"), Row("UPARROW"));
    EXPECT_EQ(SkinKeyByScriptName("enter"), Row("ENTER"));
    EXPECT_EQ(SkinKeyByScriptName("WAYPOINT"), Row("WAYPOINT"));
    EXPECT_EQ(SkinKeyByScriptName("UPARROW"), -1);
    EXPECT_EQ(SkinKeyByScriptName("PRODUCT"), -1);
}

TEST_F(FrontEnd, MouseClickOnAKeyGivesOneDownAndOneUp) {
    core.MouseDown(850, 400);
    EXPECT_TRUE(core.KeyPressed(Row("ENTER")));
    core.MouseMove(923, 461); // still on the key, edges included
    // A fresh hit test at x = 924 gives kHitSkin, so the area that holds a captured key reaches
    // one pixel further right and down than the area that presses it.
    core.MouseMove(924, 462); // right and bottom edge of a captured button still hold it
    core.MouseUp(850, 400);
    EXPECT_EQ(gCalls, (Calls{"down 6", "up 6"}));
    EXPECT_FALSE(core.KeyPressed(Row("ENTER")));
}

TEST_F(FrontEnd, DraggingOffAKeyReleasesItAtOnce) {
    core.MouseDown(800, 100); // ZOUT
    // ZOUT begins at x = 777, so 776 is one pixel off its left edge. The up call is expected from
    // this move, before the mouse button is let go.
    core.MouseMove(776, 100);
    EXPECT_EQ(gCalls, (Calls{"down 9", "up 9"}));
    core.MouseMove(800, 100); // back on the key: it stays up
    core.MouseUp(800, 100);
    EXPECT_EQ(gCalls, (Calls{"down 9", "up 9"}));
    EXPECT_EQ(core.WindowX(), 100); // a key press never drags the window
}

// The product area swallows the click: no key call is made, and the move that follows leaves the
// window at 100, 50.
TEST_F(FrontEnd, ProductAreaPressesNothingAndDoesNotDrag) {
    core.MouseDown(800, 550);
    core.MouseMove(100, 100);
    core.MouseUp(100, 100);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(core.WindowX(), 100);
    EXPECT_EQ(core.WindowY(), 50);
}

TEST_F(FrontEnd, SkinDragsTheWindowAndDoubleClickToggles) {
    core.MouseDown(300, 300);
    EXPECT_TRUE(core.Dragging());
    // Mouse positions are relative to the window, so the distance from the grab point is added to
    // the window position: 100 + 10 = 110 and 50 - 5 = 45.
    core.MouseMove(310, 295); // 10 right, 5 up
    EXPECT_EQ(core.WindowX(), 110);
    EXPECT_EQ(core.WindowY(), 45);
    core.MouseUp(300, 300); // the window followed: the pointer is again 10 right of its start
    EXPECT_FALSE(core.Dragging());
    EXPECT_TRUE(gCalls.empty());

    u64 changes = core.ChangeCount();
    // The third argument is the click count. A value of 2 on bare skin toggles Stretch, and the
    // change count must rise with it.
    core.MouseDown(300, 300, 2);
    core.MouseUp(300, 300);
    EXPECT_TRUE(core.Stretch());
    EXPECT_GT(core.ChangeCount(), changes);
    // Keys still work in the stretched window (the window maps its pixels to the skin).
    core.MouseDown(850, 400);
    core.MouseUp(850, 400);
    core.MouseDown(300, 300, 2);
    core.MouseUp(300, 300);
    EXPECT_FALSE(core.Stretch());
    core.MouseDown(850, 400);
    core.MouseUp(850, 400);
    EXPECT_EQ(gCalls, (Calls{"down 6", "up 6", "down 6", "up 6"}));
}

TEST_F(FrontEnd, PcKeysPressTheirRows) {
    // Pairs a PC key with the unit code it must send. Several keys may share a code, as "A" and
    // "Keypad -" do with 9.
    const struct {
        const char* key;
        i32 code;
    } cases[] = {
        {"Keypad -", 9}, {"A", 9}, {"Keypad +", 10}, {"z", 10}, {"P", 8}, {"F1", 8},
        {"X", 12},       {"F3", 12}, {"M", 4},      {"F2", 4},  {"Escape", 5}, {"Return", 6},
        {"Keypad Enter", 6}, {"Q", 11}, {"End", 11}, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3},
    };
    for (const auto& c : cases) {
        gCalls.clear();
        core.PcKeyDown(Key(c.key));
        core.PcKeyUp(Key(c.key));
        std::string n = std::to_string(c.code);
        EXPECT_EQ(gCalls, (Calls{"down " + n, "up " + n})) << c.key;
    }
    // Keys without a row reach the unit with neither a down nor an up. "Keypad 8" is among them,
    // so the keypad digits don't double as arrows here.
    for (const char* inert : {"Space", "B", "Keypad 8", "F5", "Delete", "Left Shift"}) {
        gCalls.clear();
        core.PcKeyDown(Key(inert));
        core.PcKeyUp(Key(inert));
        EXPECT_TRUE(gCalls.empty()) << inert;
    }
}

// Code 9 ends up held by three sources: A, Keypad - and the mouse. The up call comes when the last
// of them lets go. A goes down three times but is released once, so its repeats must not count as
// extra holds, or the key would stay down.
TEST_F(FrontEnd, RepeatsAndSecondSourcesGiveOneDownAndOneUp) {
    core.PcKeyDown(Key("A"));
    core.PcKeyDown(Key("A"), true); // auto-repeat
    core.PcKeyDown(Key("A"));       // a repeat without the flag
    core.PcKeyDown(Key("Keypad -")); // the row's other key
    core.MouseDown(800, 100);        // and the mouse
    EXPECT_EQ(gCalls, (Calls{"down 9"}));
    core.PcKeyUp(Key("A"));
    core.MouseUp(800, 100);
    EXPECT_EQ(gCalls, (Calls{"down 9"}));
    core.PcKeyUp(Key("Keypad -"));
    EXPECT_EQ(gCalls, (Calls{"down 9", "up 9"}));
    core.PcKeyUp(Key("Keypad -")); // a stray release does nothing
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(FrontEnd, BothEnterKeysHoldOneUnitKey) {
    core.PcKeyDown(Key("Return"));
    core.PcKeyDown(Key("Keypad Enter"));
    core.PcKeyUp(Key("Return"));
    EXPECT_EQ(gCalls, (Calls{"down 6"}));
    core.PcKeyUp(Key("Keypad Enter"));
    EXPECT_EQ(gCalls, (Calls{"down 6", "up 6"}));
}

TEST_F(FrontEnd, LosingTheFocusReleasesEveryHeldKey) {
    core.PcKeyDown(Key("Up"));
    core.MouseDown(850, 400);
    core.FocusLost();
    // The order is part of the expectation: ENTER, held by the mouse, is released before the arrow
    // held by the PC key.
    EXPECT_EQ(gCalls, (Calls{"down 0", "down 6", "up 6", "up 0"}));
    EXPECT_FALSE(core.KeyPressed(Row("UPARROW")));
    core.PcKeyUp(Key("Up")); // the late release is not sent twice
    core.MouseUp(850, 400);
    EXPECT_EQ(gCalls.size(), 4u);
    core.PcKeyDown(Key("Up")); // and the key can be pressed again
    EXPECT_EQ(gCalls.back(), "down 0");
}

TEST_F(FrontEnd, CtrlCCopiesTheScreenAndAltCombinationsPressNothing) {
    core.PcKeyDown(Key("Left Ctrl"));
    core.PcKeyDown(Key("C"));
    core.PcKeyUp(Key("C"));
    core.PcKeyUp(Key("Left Ctrl"));
    EXPECT_EQ(gCalls, (Calls{"copy"}));
    // The link's copy function merely records its call in this test, so the pending clipboard copy
    // must be raised on the host side.
    EXPECT_TRUE(LcdClipboardCopyPending());

    gCalls.clear();
    // Q alone would send code 11; with Alt held, neither its down nor its up may reach the unit.
    core.PcKeyDown(Key("Right Alt"));
    core.PcKeyDown(Key("Q"));
    core.PcKeyUp(Key("Q"));
    core.PcKeyUp(Key("Right Alt"));
    EXPECT_TRUE(gCalls.empty());

    core.PcKeyDown(Key("Right Ctrl")); // Ctrl with a unit key still presses it
    core.PcKeyDown(Key("A"));
    core.PcKeyUp(Key("A"));
    core.PcKeyUp(Key("Right Ctrl"));
    EXPECT_EQ(gCalls, (Calls{"down 9", "up 9"}));
}

// The Exit command and RequestShutDown both end in the link's shutDown, one call for each.
TEST_F(FrontEnd, CommandsAndClose) {
    core.Command(kCommandExit);
    core.RequestShutDown();
    EXPECT_EQ(gCalls, (Calls{"shutdown", "shutdown"}));
    EXPECT_FALSE(core.HelpVisible());
    core.Command(kCommandKeys);
    EXPECT_TRUE(core.HelpVisible());
    // This point lies on ENTER, so without the open help it would send "down 6". The final count
    // of two calls proves that it didn't.
    core.MouseDown(850, 400); // the click closes the help and presses nothing
    core.MouseUp(850, 400);
    EXPECT_FALSE(core.HelpVisible());
    core.Command(40002); // inert
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(FrontEnd, RightClickMenuChoosesARowOrCloses) {
    // Vertical offset from the menu's top to the middle of row 0; adding n * kMenuRowHeight aims
    // at row n.
    const int row0 = 1 + kMenuRowHeight / 2;
    // Opened at 900, 760 the menu would run past the skin, so it is moved back until its right and
    // bottom edges meet those of the skin.
    core.OpenMenu(900, 760); // kept inside the skin
    EXPECT_EQ(core.MenuX(), kSkinWidth - kMenuWidth);
    EXPECT_EQ(core.MenuY(), kSkinHeight - kMenuHeight);

    core.OpenMenu(100, 100);
    core.MouseMove(110, 100 + row0 + 2 * kMenuRowHeight);
    EXPECT_EQ(core.MenuHover(), 2);
    core.MouseDown(110, 100 + row0 + 2 * kMenuRowHeight); // Exit
    core.MouseUp(110, 100 + row0 + 2 * kMenuRowHeight);
    EXPECT_FALSE(core.MenuOpen());
    // One shutdown for the whole click: the row acts on the mouse down, and the mouse up adds
    // nothing. The Screen Copy and Keys choices below are checked without a mouse up.
    EXPECT_EQ(gCalls, (Calls{"shutdown"}));

    core.OpenMenu(100, 100);
    core.MouseDown(110, 100 + row0); // Screen Copy
    EXPECT_EQ(gCalls.back(), "copy");
    core.OpenMenu(100, 100);
    core.MouseDown(110, 100 + row0 + kMenuRowHeight); // Keys
    EXPECT_TRUE(core.HelpVisible());
    core.MouseDown(5, 5);
    EXPECT_FALSE(core.HelpVisible());

    core.MouseDown(850, 400); // a key held by the mouse is let go when the menu opens
    // Opening the menu sends the "up 6" of the key pressed just before. The later mouse up at the
    // same point must not send a second one.
    core.OpenMenu(300, 300);
    core.MouseDown(850, 400); // beside the menu: closes it, presses nothing
    core.MouseUp(850, 400);
    EXPECT_FALSE(core.MenuOpen());
    EXPECT_EQ(gCalls, (Calls{"shutdown", "copy", "down 6", "up 6"}));
}

} // namespace
