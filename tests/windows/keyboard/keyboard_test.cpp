// The on-screen keyboard: its key grid in the four modes, the highlight's moves, typing,
// the allowed-character filter, accepting (cut to the maximum length) and cancelling into
// a text edit with the sound events, the MENU question, and both layouts as pictures.
#include "controls/masked_edit/char_sets.h"
#include "controls/text_edit/text_edit.h"
#include "graphics/colors/color_ids.h"
#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/golden.h"
#include "tests/windows/test_window_factory.h"
#include "tests/windows/window_fixture.h"
#include "windows/keyboard/keyboard.h"
#include "windows/keyboard/keyboard_geometry.h"
#include "windows/keyboard/keyboard_navigation.h"
#include "windows/popup_box/popup_box.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace keyboard_test {

namespace {

std::vector<u32> gBroadcast;

std::string Utf8(const tString& s) {
    char out[256];
    s.ToUtf8(out, sizeof out);
    return out;
}

} // namespace

TEST(KeyGridTest, TheFiftyCellsInTheFourModes) {
    // Each row as the four modes' strings (blank cells as blanks).
    const char* const rows[kKeyGridRows][4] = {
        {"   ,.*-+  ", "   ,.*-+  ", "   ,.*-+  ", "   ,.*-+  "},
        {"1234567890", "1234567890", "1234567890", "1234567890"},
        {"QWERTYUIOP", "qwertyuiop", "ABCDEFGHIJ", "abcdefghij"},
        {"ASDFGHJKL ", "asdfghjkl ", "KLMNOPQRS ", "klmnopqrs "},
        {"ZXCVBNM   ", "zxcvbnm   ", "TUVWXYZ   ", "tuvwxyz   "},
    };
    for (i32 r = 0; r < kKeyGridRows; ++r)
        for (u8 mode = 0; mode < 4; ++mode)
            for (i32 c = 0; c < kKeyGridColumns; ++c)
                EXPECT_EQ(KeyCharacter(r * kKeyGridColumns + c, mode), rows[r][mode][c])
                    << "row " << r << " mode " << int(mode) << " column " << c;
    // The masks, row by row (blank cells 0).
    const u8 masks[kKeyGridCells] = {0,  0,  0,  10, 11, 11, 11, 9,  0,  0,  11, 11, 15, 15, 15, 15, 15,
                                     15, 11, 11, 15, 15, 15, 15, 15, 15, 15, 15, 15, 7,  15, 15, 15, 15,
                                     15, 15, 15, 15, 7,  0,  6,  7,  15, 7,  7,  7,  5,  0,  0,  0};
    for (i32 cell = 0; cell < kKeyGridCells; ++cell) {
        EXPECT_EQ(KeyGrid()[cell].border, masks[cell]) << cell;
        EXPECT_EQ(KeyGrid()[cell].word4, 0xFFFF);
        EXPECT_EQ(KeyGrid()[cell].words[3], 0xFFFF);
    }
    EXPECT_EQ(KeyMode(1, 1), kModeAlphaUpper);
    EXPECT_EQ(KeyMode(1, 0), kModeQwertyUpper);
    EXPECT_EQ(KeyMode(0, 1), kModeAlphaLower);
    EXPECT_EQ(KeyMode(0, 0), kModeQwertyLower);
}

// Every key and command slot with where Up, Down, Left and Right take the highlight (-1:
// it stays). Left and Right wrap round a grid row; Down from the last row goes to the
// command key below; Up from the top row stays.
TEST(KeyGridTest, TheArrowsFromEveryKeyInEveryDirection) {
    constexpr i32 C = kFirstCommandSlot, X = kNoKeyMove;
    const i32 shift = C + kCommandShift, space = C + kCommandSpace, back = C + kCommandBackspace,
              clear = C + kCommandClear, left = C + kCommandCursorLeft, right = C + kCommandCursorRight,
              layout = C + kCommandLayout, accept = C + kCommandAccept, cancel = C + kCommandCancel;
    struct tCase {
        i32 from;
        i32 up, down, left, right;
    };
    const tCase cases[] = {
        // Punctuation row.
        {3, X, 13, 7, 4}, {4, X, 14, 3, 5}, {5, X, 15, 4, 6}, {6, X, 16, 5, 7}, {7, X, 17, 6, 3},
        // Digits: up to the nearest punctuation key (the left one on a tie).
        {10, 3, 20, 19, 11}, {11, 3, 21, 10, 12}, {12, 3, 22, 11, 13}, {13, 3, 23, 12, 14},
        {14, 4, 24, 13, 15}, {15, 5, 25, 14, 16}, {16, 6, 26, 15, 17}, {17, 7, 27, 16, 18},
        {18, 7, 28, 17, 19}, {19, 7, 29, 18, 10},
        // Row 3: its last key goes down to the nearest key of row 4.
        {20, 10, 30, 29, 21}, {21, 11, 31, 20, 22}, {22, 12, 32, 21, 23}, {23, 13, 33, 22, 24},
        {24, 14, 34, 23, 25}, {25, 15, 35, 24, 26}, {26, 16, 36, 25, 27}, {27, 17, 37, 26, 28},
        {28, 18, 38, 27, 29}, {29, 19, 38, 28, 20},
        // Row 4: the keys past the end of row 5 go down to its last key.
        {30, 20, 40, 38, 31}, {31, 21, 41, 30, 32}, {32, 22, 42, 31, 33}, {33, 23, 43, 32, 34},
        {34, 24, 44, 33, 35}, {35, 25, 45, 34, 36}, {36, 26, 46, 35, 37}, {37, 27, 46, 36, 38},
        {38, 28, 46, 37, 30},
        // Row 5 (alphabetic T..Z: "U" is cell 41): every key goes down to the command key
        // below it.
        {40, 30, shift, 46, 41}, {41, 31, shift, 40, 42}, {42, 32, space, 41, 43}, {43, 33, space, 42, 44},
        {44, 34, space, 43, 45}, {45, 35, back, 44, 46}, {46, 36, back, 45, 40},
        // The command rows.
        {shift, 40, left, X, space}, {space, 42, layout, shift, back}, {back, 45, accept, space, clear},
        {clear, 46, cancel, back, X}, {left, shift, X, X, right}, {right, shift, X, left, layout},
        {layout, space, X, right, accept}, {accept, space, X, layout, cancel}, {cancel, back, X, accept, X},
    };
    i32 keys = 0;
    for (i32 cell = 0; cell < kKeyGridCells; ++cell) keys += CellHasKey(cell);
    ASSERT_EQ(std::size(cases), size_t(keys + kCommandCount)) << "every key and command has its row";
    for (const tCase& c : cases) {
        const i32 to[4] = {c.up, c.down, c.left, c.right};
        for (u8 d = 0; d < 4; ++d) EXPECT_EQ(KeyMove(c.from, d), to[d]) << "from " << c.from << " direction " << int(d);
    }
    // Blank cells have no key to leave.
    for (i32 cell : {0, 1, 2, 8, 9, 39, 47, 48, 49})
        for (u8 d = 0; d < 4; ++d) EXPECT_EQ(KeyMove(cell, d), X) << cell;
    // From every key the arrows reach every other.
    for (const tCase& start : cases) {
        std::vector<i32> seen{start.from}, todo{start.from};
        while (!todo.empty()) {
            const i32 at = todo.back();
            todo.pop_back();
            for (u8 d = 0; d < 4; ++d) {
                const i32 to = KeyMove(at, d);
                if (to == X || std::find(seen.begin(), seen.end(), to) != seen.end()) continue;
                seen.push_back(to);
                todo.push_back(to);
            }
        }
        EXPECT_EQ(seen.size(), std::size(cases)) << "from " << start.from;
    }
}

class KeyboardTest : public FullScreenWindowTest {
protected:
    void SetUp() override {
        FullScreenWindowTest::SetUp();
        // The edit's text field finds its padding blank in the character sets.
        BuildMaskCharSets();
        stream.AttachCanvas(screen);
        edit = new tTextEdit({20, 20}, {200, 24}, stream, nullptr, 0);
        gBroadcast.clear();
        tWindowHooks hooks = WindowHooks();
        hooks.broadcastEvent = [](u32 id) { gBroadcast.push_back(id); };
        SetWindowHooks(hooks);
        DeleteLayoutRecord();
    }
    static void DeleteLayoutRecord() {
        u32 id = kKeyboardLayoutRecord;
        tInterfaceDataStorage().DeleteRecord(&id);
    }
    // Record 155's bytes, or {0xEE} when it is missing.
    static std::vector<u8> LayoutRecord() {
        u32 id = kKeyboardLayoutRecord;
        tPackedOptions p;
        if (tInterfaceDataStorage().ReadItem(&id, 0, p) != 0) return {0xEE};
        return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
    }
    void TearDown() override {
        DeleteLayoutRecord();
        keyboardRef.Reset();
        requests.added.clear();
        delete edit;
        FullScreenWindowTest::TearDown();
    }

    // The keyboard over the edit (its text `text`, at most maxLength characters), opened
    // through the edit's own Enter as a window would, then activated.
    tWndKeyboard& OpenKeyboard(const char* text, i16 maxLength) {
        edit->SetLengthLimits(1, maxLength);
        edit->title = tString("Waypoint name");
        edit->SetText(tString(text));
        struct tPort final : tKeyboardPort {
            KeyboardTest* test;
            bool Open(const tKeyboardRequest& r) override {
                return tWndKeyboard::Open(r, test->ownerLock, test->screen, test->factory.get());
            }
        } port;
        port.test = this;
        InstallKeyboardPort(&port);
        EXPECT_EQ(edit->SetEditMode(1), 1);
        InstallKeyboardPort(nullptr);
        EXPECT_FALSE(requests.added.empty());
        keyboardRef.Assign(static_cast<tWndKeyboard*>(WindowOfHandle(requests.added.back())));
        keyboardRef->HandleEvent(kEventActivate, 0, 0);
        requests.Take();
        return *keyboardRef;
    }
    void Click(tWindow& w, u32 key) {
        w.HandleEvent(KeyPressEvent(key), 0, 0);
        w.HandleEvent(KeyReleaseEvent(key), 0, 0);
    }
    // Highlights a control and presses Enter on it.
    void Press(tWndKeyboard& k, i32 index) {
        k.SetFocusedControl(index);
        Click(k, kWindowKeyEnter);
    }
    void PressCell(tWndKeyboard& k, i32 cell) { Press(k, k.KeyIndexOfCell(cell)); }
    void PressCommand(tWndKeyboard& k, u8 command) { Press(k, k.CommandIndex(command)); }

    tGraphicStream stream;
    tTextEdit* edit = nullptr;
    tCountedRef<tWndKeyboard, &DeleteResourceObject> keyboardRef;
};

TEST_F(KeyboardTest, BlankCellsHaveNoKeyAndTheLabelsFollowCaseAndLayout) {
    tWndKeyboard& k = OpenKeyboard("", 10);
    i32 keys = 0;
    for (i32 cell = 0; cell < kKeyGridCells; ++cell) {
        EXPECT_EQ(k.KeyIndexOfCell(cell) >= 0, KeyCharacter(cell, 0) != ' ') << cell;
        keys += k.KeyIndexOfCell(cell) >= 0;
    }
    EXPECT_EQ(keys, 41);
    // Missing record 155: alphabetic, upper case; nothing written by opening.
    EXPECT_EQ(k.Alphabetic(), 1);
    EXPECT_EQ(LayoutRecord(), (std::vector<u8>{0xEE}));
    EXPECT_EQ(k.UpperCase(), 1);
    auto label = [&](i32 index) { return Utf8(k.Control(index)->text); };
    EXPECT_EQ(label(k.KeyIndexOfCell(20)), "A");
    EXPECT_EQ(label(k.CommandIndex(kCommandShift)), "SHIFT");
    EXPECT_EQ(label(k.CommandIndex(kCommandLayout)), "QWERTY");
    PressCommand(k, kCommandShift);
    EXPECT_EQ(label(k.KeyIndexOfCell(20)), "a");
    EXPECT_EQ(label(k.CommandIndex(kCommandShift)), "shift");
    PressCommand(k, kCommandLayout);
    EXPECT_EQ(k.Alphabetic(), 0);
    EXPECT_EQ(label(k.KeyIndexOfCell(20)), "q");
    EXPECT_EQ(label(k.CommandIndex(kCommandLayout)), "ALPHA");
    // The switch is stored, and the next keyboard opens in that layout.
    EXPECT_EQ(LayoutRecord(), (std::vector<u8>{0}));
    Click(k, kWindowKeyExit);
    tWndKeyboard& next = OpenKeyboard("", 10);
    EXPECT_EQ(next.Alphabetic(), 0);
    EXPECT_EQ(next.UpperCase(), 1);
    EXPECT_EQ(Utf8(next.Control(next.KeyIndexOfCell(20))->text), "Q");
    // Digits and punctuation stay.
    EXPECT_EQ(Utf8(next.Control(next.KeyIndexOfCell(10))->text), "1");
    EXPECT_EQ(Utf8(next.Control(next.KeyIndexOfCell(3))->text), ",");
}

TEST_F(KeyboardTest, TypingEditsAtTheCursorAndTheHelpFollowsTheHighlight) {
    tWndKeyboard& k = OpenKeyboard("AB", 5);
    // The edit's padding is not part of the text; the cursor stands at its end.
    EXPECT_EQ(Utf8(k.Text()), "AB");
    EXPECT_EQ(k.Cursor(), 2);
    PressCell(k, 22);  // C
    PressCommand(k, kCommandCursorLeft);
    PressCommand(k, kCommandCursorLeft);
    PressCommand(k, kCommandSpace);
    EXPECT_EQ(Utf8(k.Text()), "A BC");
    PressCommand(k, kCommandBackspace);
    EXPECT_EQ(Utf8(k.Text()), "ABC");
    EXPECT_EQ(k.Cursor(), 1);
    PressCell(k, 10);
    PressCell(k, 11);
    EXPECT_EQ(Utf8(k.Text()), "A12BC");
    requests.Take();
    PressCell(k, 12);  // the sixth character is refused
    EXPECT_EQ(Utf8(k.Text()), "A12BC");
    EXPECT_EQ(requests.Count("flutter"), 1);
    PressCommand(k, kCommandClear);
    EXPECT_EQ(Utf8(k.Text()), "");
    requests.Take();
    PressCommand(k, kCommandBackspace);
    EXPECT_EQ(requests.Count("flutter"), 1);

    const std::string move = "Press UP/DOWN/LEFT/RIGHT to move the highlight on the screen.\n\n";
    const std::string menu = "\nPress MENU for additional options.";
    k.SetFocusedControl(k.KeyIndexOfCell(20));
    EXPECT_EQ(Utf8(k.HelpText()), move + "Press ENTER to insert the currently highlighted character." + menu);
    struct tHelp {
        u8 command;
        const char* line;
    };
    const tHelp help[] = {
        {kCommandShift, "Press ENTER to show the lower case keyboard."},
        {kCommandSpace, "Press ENTER to insert a SPACE into the text."},
        {kCommandBackspace, "Press ENTER to remove the character to the left of the text cursor."},
        {kCommandClear, "Press ENTER to clear the text."},
        {kCommandCursorLeft, "Press ENTER to move the text cursor to the left."},
        {kCommandCursorRight, "Press ENTER to move the text cursor to the right."},
        {kCommandLayout, "Press ENTER to change to a QWERTY keyboard."},
        {kCommandAccept, "Press ENTER to accept the currently displayed text."},
        {kCommandCancel, "Press ENTER to reject the currently displayed text."},
    };
    for (const tHelp& h : help) {
        k.SetFocusedControl(k.CommandIndex(h.command));
        EXPECT_EQ(Utf8(k.HelpText()), move + h.line + menu) << int(h.command);
    }
    PressCommand(k, kCommandShift);
    EXPECT_EQ(Utf8(k.HelpText()), move + "Press ENTER to show the upper case keyboard." + menu);
    PressCommand(k, kCommandLayout);
    EXPECT_EQ(Utf8(k.HelpText()), move + "Press ENTER to change to an Alphabetic keyboard." + menu);
    // The arrows move the highlight as the masks say, and the help goes with it.
    k.SetFocusedControl(k.KeyIndexOfCell(42));
    Click(k, kWindowKeyDown);
    EXPECT_EQ(k.FocusedIndex(), k.CommandIndex(kCommandSpace));
    EXPECT_EQ(Utf8(k.HelpText()), move + "Press ENTER to insert a SPACE into the text." + menu);
}

TEST_F(KeyboardTest, AcceptCutsToTheMaximumAndHandsTheTextToTheEdit) {
    tWndKeyboard& k = OpenKeyboard("", 4);
    // A text longer than the maximum (set by its owner): accept keeps the first four.
    edit->SetText(tString("unchanged"));
    keyboardRef.Reset();
    tKeyboardRequest request;
    request.text = tString("ABCDEFG");
    request.maxLength = 4;
    request.resultTarget = edit->resultTarget.Get();
    ASSERT_TRUE(tWndKeyboard::Open(request, ownerLock, screen, factory.get()));
    keyboardRef.Assign(static_cast<tWndKeyboard*>(WindowOfHandle(requests.added.back())));
    tWndKeyboard& longer = *keyboardRef;
    longer.HandleEvent(kEventActivate, 0, 0);
    requests.Take();
    edit->editMode = 1;
    PressCommand(longer, kCommandAccept);
    EXPECT_EQ(Utf8(edit->GetText()), "ABCD");
    EXPECT_EQ(edit->editMode, 0);
    EXPECT_EQ(gBroadcast, (std::vector<u32>{79}));
    EXPECT_EQ(requests.Count("close 1/3"), 1);
    // Nothing more once finished.
    PressCommand(longer, kCommandCancel);
    EXPECT_EQ(gBroadcast.size(), 1u);
    (void)k;
}

TEST_F(KeyboardTest, ExitCancelsAndLeavesTheEditAsItWas) {
    tWndKeyboard& k = OpenKeyboard("Old", 8);
    const std::string before = Utf8(edit->GetText());
    EXPECT_EQ(edit->editMode, 1);
    PressCell(k, 20);
    Click(k, kWindowKeyExit);
    EXPECT_EQ(Utf8(edit->GetText()), before);
    EXPECT_EQ(edit->editMode, 0);
    EXPECT_EQ(gBroadcast, (std::vector<u32>{78}));
    EXPECT_EQ(requests.Count("close 1/3"), 1);
}

TEST_F(KeyboardTest, MenuAsksInAQuestionBoxWhoseAnswerAcceptsOrRejects) {
    tWndKeyboard& k = OpenKeyboard("Old", 8);
    PressCommand(k, kCommandClear);
    PressCell(k, 21);  // B
    // (The recorded handles stand for the GroupManager's: they stay.)
    size_t added = requests.added.size();
    Click(k, kWindowKeyMenu);
    ASSERT_EQ(requests.added.size(), added + 1);
    tWindowRef box(WindowOfHandle(requests.added.back()));
    ASSERT_EQ(box->Identity(), kPopupBoxIdentity);
    box->HandleEvent(kEventActivate, 0, 0);
    // Exit on the box: back to typing.
    Click(*box, kWindowKeyExit);
    EXPECT_EQ(edit->editMode, 1);
    EXPECT_TRUE(gBroadcast.empty());
    // Asked again, "Accept" (button 1) accepts.
    added = requests.added.size();
    Click(k, kWindowKeyMenu);
    ASSERT_EQ(requests.added.size(), added + 1);
    tWindowRef second(WindowOfHandle(requests.added.back()));
    second->HandleEvent(kEventActivate, 0, 0);
    Click(*second, kWindowKeyEnter);
    EXPECT_EQ(Utf8(edit->GetText()), "B");
    EXPECT_EQ(edit->editMode, 0);
    EXPECT_EQ(gBroadcast, (std::vector<u32>{79}));
}

TEST_F(KeyboardTest, FilteredKeysLookEngravedAndAreRefused) {
    tWndKeyboard& k = OpenKeyboard("", 8);
    k.SetAllowedCharacters(tString("ab1"));
    EXPECT_TRUE(k.FilterOn());
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(20))->active, 1);  // A
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(22))->active, 0);  // C
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(10))->active, 1);  // 1
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(11))->active, 0);  // 2
    requests.Take();
    PressCell(k, 22);
    EXPECT_EQ(Utf8(k.Text()), "");
    EXPECT_EQ(requests.Count("flutter"), 1);
    PressCell(k, 20);
    // Case-blind: lower case "b" is allowed too.
    PressCommand(k, kCommandShift);
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(21))->active, 1);
    PressCell(k, 21);
    EXPECT_EQ(Utf8(k.Text()), "Ab");
    // A list of 56 characters or more turns the filter off.
    k.SetAllowedCharacters(tString("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    EXPECT_FALSE(k.FilterOn());
    EXPECT_EQ(k.Control(k.KeyIndexOfCell(22))->active, 1);
}

TEST_F(KeyboardTest, BothLayoutsLookRight) {
    using namespace keyboard_geometry;
    tWndKeyboard& k = OpenKeyboard("Lake 7", 12);
    k.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "keyboard_alphabetic"));
    // Centred: (5, 20) for 470 x 440; the outline, the highlighted "A" key's focus frame
    // and the face of an unhighlighted key.
    EXPECT_EQ(k.x, 5);
    EXPECT_EQ(k.y, 20);
    EXPECT_EQ(Pixel(k.x, k.y + 100), Grey(kColorInk));
    const tControl* a = k.Control(k.KeyIndexOfCell(20));
    EXPECT_EQ(a->left, k.x + kInset);
    EXPECT_EQ(a->top, k.y + kGridTop + 2 * kCellHeight);
    EXPECT_EQ(Pixel(a->left - 2, (a->top + a->bottom) / 2), Grey(kColorFocus));
    const tControl* f = k.Control(k.KeyIndexOfCell(25));
    EXPECT_EQ(Pixel(f->left - 2, (f->top + f->bottom) / 2), Grey(kColorWindowBack));

    PressCommand(k, kCommandLayout);
    k.SetFocusedControl(k.KeyIndexOfCell(20));
    k.OnFocusChanged();
    k.AfterDraw();
    EXPECT_TRUE(MatchesGolden(*canvas, "keyboard_qwerty"));
    EXPECT_EQ(Pixel(a->left - 2, (a->top + a->bottom) / 2), Grey(kColorFocus));
}

} // namespace keyboard_test
