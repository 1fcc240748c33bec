// The custom range dialog on the unit: what it opens with, its help as the focus and the
// editing move, the error box and its two answers, and what an accepted range writes:
// record 7, record 5 when the automatic range goes off, and the chart told at once.
#include "limits_fixture.h"


namespace {

constexpr const char* kEditingHelp =
    "Press UP/DOWN to adjust digit.\nPress LEFT/RIGHT to move cursor.\n\nPress ENTER to accept value changes.";

TEST_F(LimitsWindowTest, OpensOnTheStoredRangeWithUpperFocused) {
    SetRecord7([](tSonarRecord7& r) {
        r.rangeStart = 10;
        r.rangeEnd = 12;
    });
    Open();
    tWndSonarLimits* w = Limits();
    EXPECT_EQ(w->x, 75);
    EXPECT_EQ(w->y, 120);
    EXPECT_EQ(w->w, 330);
    EXPECT_EQ(w->h, 240);
    EXPECT_EQ(w->ControlCount(), 5);
    EXPECT_EQ(Text(w->title), "Custom Range");
    // Narrower than 5 feet: the lower limit opens pushed down to upper + 5.
    EXPECT_EQ(w->UpperValue(), 10);
    EXPECT_EQ(w->LowerValue(), 15);
    EXPECT_EQ(w->FocusedIndex(), tWndSonarLimits::kUpper);
    // The model's 1000 feet: both edits stop at 999; the upper one is signed.
    const tNumberEdit* upper = w->Edit(tWndSonarLimits::kUpper);
    EXPECT_EQ(upper->rangeMax, 999);
    EXPECT_EQ(upper->isSigned, 1);
    EXPECT_EQ(w->Edit(tWndSonarLimits::kLower)->rangeMax, 999);
    EXPECT_EQ(w->Edit(tWndSonarLimits::kLower)->isSigned, 0);
}

// Each key moves the focus as the dialog's table says and the help follows the focus and
// the edit state.
TEST_F(LimitsWindowTest, HelpFollowsFocusAndEditing) {
    SetDepthUnit(kDepthFathoms);
    Open();
    struct Step {
        const char* key;
        i32 focus;
        const char* help;
    } steps[] = {
        {"DOWN", tWndSonarLimits::kLower, "Press ENTER to adjust the lower limit in fathoms."},
        {"ENTER", tWndSonarLimits::kLower, kEditingHelp},
        {"UP", tWndSonarLimits::kLower, kEditingHelp}, // a digit, not the focus
        {"ENTER", tWndSonarLimits::kLower, "Press ENTER to adjust the lower limit in fathoms."},
        {"DOWN", tWndSonarLimits::kOk, "Press ENTER to accept the currently displayed values."},
        {"RIGHT", tWndSonarLimits::kCancel, "Press ENTER to cancel upper/lower adjustment."},
        {"LEFT", tWndSonarLimits::kOk, "Press ENTER to accept the currently displayed values."},
        {"DOWN", tWndSonarLimits::kUpper, "Press ENTER to adjust the upper limit in fathoms."},
        {"UP", tWndSonarLimits::kCancel, "Press ENTER to cancel upper/lower adjustment."},
        {"UP", tWndSonarLimits::kLower, "Press ENTER to adjust the lower limit in fathoms."},
        {"UP", tWndSonarLimits::kUpper, "Press ENTER to adjust the upper limit in fathoms."},
        {"ENTER", tWndSonarLimits::kUpper, kEditingHelp},
        // EXIT ends the edit, not the dialog.
        {"EXIT", tWndSonarLimits::kUpper, "Press ENTER to adjust the upper limit in fathoms."},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Tap(s.key)) << s.key;
        ASSERT_NE(Limits(), nullptr) << s.key;
        EXPECT_EQ(Limits()->FocusedIndex(), s.focus) << s.key;
        EXPECT_EQ(Text(Limits()->HelpShown()), s.help) << s.key << " to " << s.focus;
    }
    // Up on the lower limit's first digit (of three: 1000 feet are 166 fathoms) raised it
    // by 100 fathoms (100 feet are 17).
    EXPECT_EQ(Limits()->LowerValue(), 117);
}

TEST_F(LimitsWindowTest, StoredValuesEnteredWriteNothing) {
    const tSonarRecord7 before = Record7();
    ASSERT_EQ(before.flag, 1);
    const size_t heard = RangeChangesHeard();
    Open();
    PressOk();
    EXPECT_EQ(Limits(), nullptr);
    EXPECT_EQ(Record7(), before);
    EXPECT_EQ(RangeChangesHeard(), heard);
}

TEST_F(LimitsWindowTest, CancelWritesNothing) {
    const tSonarRecord7 before = Record7();
    Open();
    Enter(10, 50);
    ASSERT_TRUE(Tap("UP")); // Cancel
    ASSERT_EQ(Limits()->FocusedIndex(), tWndSonarLimits::kCancel);
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(Limits(), nullptr);
    EXPECT_EQ(Record7(), before);
}

// Both errors, each answered with "Change" (back to the dialog, nothing written) and then
// "Cancel" (the dialog closes, nothing written).
TEST_F(LimitsWindow400Test, ErrorBoxChangeThenCancel) {
    SetKeelOffset(-2);
    const tSonarRecord7 before = Record7();
    struct Case {
        i32 upper, lower;
        const char* message;
    } cases[] = {
        {10, 12, "The lower limit must be at least 5 feet below the upper limit."},
        {0, 399, "The lower limit must not be greater than 400 feet."},
    };
    for (const Case& c : cases) {
        Open();
        Enter(c.upper, c.lower);
        PressOk();
        ASSERT_NE(Box(), nullptr) << c.message;
        EXPECT_EQ(Text(Box()->title), "Error");
        EXPECT_EQ(Text(Box()->Text()), c.message);
        ASSERT_EQ(Box()->Buttons().count, 2u);
        EXPECT_EQ(Text(Box()->Buttons().labels[0]), "Change");
        EXPECT_EQ(Text(Box()->Buttons().labels[1]), "Cancel");
        ASSERT_TRUE(Tap("ENTER")); // "Change": editing the lower limit
        ASSERT_NE(Limits(), nullptr) << c.message;
        EXPECT_FALSE(Limits()->ErrorOpen());
        EXPECT_EQ(Limits()->FocusedIndex(), tWndSonarLimits::kLower);
        EXPECT_TRUE(Limits()->EditMode());
        EXPECT_EQ(Text(Limits()->HelpShown()), kEditingHelp);
        EXPECT_EQ(Limits()->LowerValue(), c.lower);
        ASSERT_TRUE(Tap("ENTER")); // the value unchanged
        PressOk();                 // the same error again
        ASSERT_NE(Box(), nullptr) << c.message;
        ASSERT_TRUE(Tap("RIGHT"));
        ASSERT_TRUE(Tap("ENTER")); // "Cancel"
        EXPECT_EQ(Top() ? Top()->Identity().group : 99u, 0u) << c.message;
        EXPECT_EQ(Record7(), before) << c.message;
    }
}

// EXIT on the error box answers 0: the dialog closes as with "Cancel".
TEST_F(LimitsWindowTest, ExitOnTheErrorBoxCloses) {
    const tSonarRecord7 before = Record7();
    Open();
    Enter(10, 12);
    PressOk();
    ASSERT_NE(Box(), nullptr);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(Top() ? Top()->Identity().group : 99u, 0u);
    EXPECT_EQ(Record7(), before);
}

// The automatic range stays only for a range from the transducer whose window holds the
// depth; when it goes and the preset shows fish symbols (record 5's first flag), the
// symbols go too. Record 5 is left alone otherwise.
TEST_F(LimitsWindowTest, AutoRangeKeptOrCleared) {
    struct Case {
        const char* what;
        i32 upper, lower;
        f64 depth;
        u8 d, e;
        bool kept;
        u8 dAfter, eAfter;
    } cases[] = {
        {"around the depth", 0, 100, 70, 1, 1, true, 1, 1},
        {"depth too shallow", 0, 150, 70, 1, 1, false, 0, 0},
        {"not from the transducer", 5, 100, 70, 1, 1, false, 0, 0},
        {"no fish symbols", 0, 150, 70, 0, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SetRecord7([](tSonarRecord7& r) {
            r.rangeStart = 0;
            r.rangeEnd = 60;
            r.flag = 1;
        });
        SetRecord5([&](tSonarRecord5& r) {
            r.d = c.d;
            r.e = c.e;
        });
        SetDepth(c.depth);
        const size_t heard = RangeChangesHeard();
        Open();
        Enter(c.upper, c.lower);
        PressOk();
        ASSERT_EQ(Limits(), nullptr) << c.what;
        const tSonarRecord7 r7 = Record7();
        EXPECT_EQ(r7.rangeStart, f32(c.upper)) << c.what;
        EXPECT_EQ(r7.rangeEnd, f32(c.lower)) << c.what;
        EXPECT_EQ(r7.flag, c.kept ? 1 : 0) << c.what;
        const tSonarRecord5 r5 = Record5();
        EXPECT_EQ(r5.d, c.dAfter) << c.what;
        EXPECT_EQ(r5.e, c.eAfter) << c.what;
        // The chart heard the new range before anything else reached it.
        EXPECT_EQ(RangeChangesHeard(), heard + 1) << c.what;
        const std::string line = "SonarWin - RngChng Event " + std::to_string(c.lower);
        EXPECT_GE(unit.TraceCount(line), 1u) << c.what;
    }
}

// Metres with a 3-foot keel offset: the 0.9144 m of the keel leave the shown metres as
// they are, and the accepted ones come back as feet below the transducer.
TEST_F(LimitsWindowTest, MetresWithAThreeFootKeel) {
    SetDepthUnit(kDepthMetres);
    SetKeelOffset(3);
    SetRecord7([](tSonarRecord7& r) {
        r.rangeStart = 0;
        r.rangeEnd = 100;
    });
    Open();
    EXPECT_EQ(Limits()->UpperValue(), 0);
    EXPECT_EQ(Limits()->LowerValue(), 30);
    EXPECT_EQ(Text(Limits()->HelpShown()), "Press ENTER to adjust the upper limit in meters.");
    // 304 m is the 1000-foot model's deepest.
    EXPECT_EQ(Limits()->Edit(tWndSonarLimits::kLower)->rangeMax, 303);
    Enter(0, 40);
    PressOk();
    ASSERT_EQ(Limits(), nullptr);
    EXPECT_FLOAT_EQ(Record7().rangeEnd, f32(40 / 0.3048));
}

// A negative keel offset makes the lower edit signed too, and its range starts there.
TEST_F(LimitsWindow400Test, NegativeKeelSignsTheLowerEdit) {
    SetKeelOffset(-2);
    Open();
    const tNumberEdit* lower = Limits()->Edit(tWndSonarLimits::kLower);
    EXPECT_EQ(lower->isSigned, 1);
    EXPECT_EQ(lower->rangeMin, -2);
    EXPECT_EQ(lower->rangeMax, 399);
    EXPECT_EQ(Limits()->UpperValue(), -2);
    EXPECT_EQ(Limits()->LowerValue(), 98);
}

} // namespace

// MENU offers "OK" (applies the limits shown) and "Cancel" (closes, writing nothing);
// MENU in an edit only ends the edit.
TEST_F(LimitsWindowTest, WindowMenuAppliesOrCloses) {
    const tSonarRecord7 before = Record7();
    struct Case {
        int downs;
        bool applied;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        Open();
        Enter(0, 80);
        ASSERT_TRUE(Tap("ENTER")); // editing the upper limit
        ASSERT_TRUE(Tap("MENU"));
        ASSERT_NE(Limits(), nullptr);
        EXPECT_FALSE(Limits()->EditMode());
        EXPECT_EQ(MenuDepth(), 0);
        ASSERT_TRUE(Tap("MENU"));
        ASSERT_EQ(MenuDepth(), 1);
        EXPECT_EQ(Limits(), nullptr); // the menu has the keys
        for (int i = 0; i < c.downs; ++i) ASSERT_TRUE(Tap("DOWN"));
        ASSERT_TRUE(Tap("ENTER"));
        EXPECT_EQ(MenuDepth(), 0);
        EXPECT_EQ(Top() ? Top()->Identity().group : 99u, 0u) << "the dialog closed";
        if (c.applied) {
            EXPECT_EQ(Record7().rangeEnd, 80.0f);
        } else {
            EXPECT_EQ(Record7(), before);
        }
    }
}

// Records no menu writes (a depth unit word beyond metres, ranges and a keel offset no
// float of a depth holds) still open a dialog that checks, applies and closes.
TEST_F(LimitsWindowTest, HostileRecordsOpenAndApply) {
    const f32 nan = __builtin_nanf("");
    const f32 inf = __builtin_inff();
    struct Case {
        i32 depthUnit;
        f32 top, bottom, keel;
    } cases[] = {{99, nan, inf, 0}, {-1, -inf, 3e38f, -3e38f}, {kDepthMetres, 1e9f, -1e9f, nan}};
    for (const Case& c : cases) {
        SetDepthUnit(c.depthUnit);
        SetKeelOffset(c.keel);
        SetRecord7([&](tSonarRecord7& r) {
            r.rangeStart = c.top;
            r.rangeEnd = c.bottom;
        });
        Open();
        PressOk();
        if (Box()) {
            ASSERT_TRUE(Tap("EXIT"));
        }
        EXPECT_EQ(Top() ? Top()->Identity().group : 99u, 0u) << c.depthUnit;
    }
}
