// Text edits: the embedded edit, length limits, the keyboard port (a fake keyboard that
// accepts or cancels), the companion told through the value link, and no keyboard.
#include "controls/text_edit/text_edit.h"
#include "kernel/ref.h"
#include "tests/support/trace_capture.h"
#include "tests/controls/masked_edit_support.h"


namespace text_edit_test {

namespace {

// Plays the keyboard's side of a text edit's round trip. SetEditMode(1) hands a request to the
// installed port; this fake records it and answers with `opens`. A test then acts as the user by
// calling Accept or Cancel on the recorded resultTarget, and checks the edit's text, its edit mode
// and what the companion link was told.
class tFakeKeyboard : public tKeyboardPort {
public:
    bool Open(const tKeyboardRequest& r) override {
        ++opened;
        request = r;
        return opens;
    }
    i32 opened = 0;
    bool opens = true;
    tKeyboardRequest request;
};

class TextEdit : public MaskedEditTest {
protected:
    void SetUp() override {
        MaskedEditTest::SetUp();
        InstallKeyboardPort(&keyboard);
    }
    void TearDown() override {
        // The port points at a member of this fixture, so it is taken out before that member is
        // destroyed.
        InstallKeyboardPort(nullptr);
        MaskedEditTest::TearDown();
    }
    tFakeKeyboard keyboard;
    tRecordingLink companion;
};

TEST_F(TextEdit, ConstructionAndLengthLimits) {
    tTextEdit edit({10, 10}, {150, 20}, *stream, &companion, 0);
    EXPECT_EQ(edit.GetTypeId(), u32(kControlTextEdit));
    EXPECT_EQ(edit.Edit().GetTypeId(), u32(kControlTextEditKeyboard));
    EXPECT_EQ(edit.maxLength, 10);
    EXPECT_EQ(edit.Edit().textFont, 7);
    EXPECT_EQ(edit.Edit().autoFill, 0);
    EXPECT_EQ(edit.Edit().blockCursor, 1);
    edit.SetText(tString("ab"));
    // The embedded edit pads its text to maxLength: "ab" and 8 blanks make 10. The text edit's own
    // GetText drops the padding again.
    EXPECT_EQ(edit.Edit().GetText().Length(), 10);
    edit.SetLengthLimits(3, 20);
    EXPECT_EQ(edit.maxLength, 20);
    // The lower limit becomes the length of field 0, while the upper one sets the padded length
    // checked below.
    EXPECT_EQ(edit.Edit().Field(0).length, 3);
    edit.SetText(tString("ab"));
    EXPECT_EQ(edit.Edit().GetText().Length(), 20);
    EXPECT_EQ(Utf8(edit.GetText()), "ab");
    edit.SetTextTrimmed(tString("name \t\r\n"));
    EXPECT_EQ(Utf8(edit.GetText()), "name");
    // The rectangle, focus and enabled state are the embedded edit's.
    edit.SetRect({0, 0}, {99, 29});
    tRect16 r;
    EXPECT_EQ(edit.Edit().GetRect(r), (tRect16{0, 0, 99, 29}));
    edit.SetFocus(1);
    EXPECT_EQ(edit.Edit().focused, 1);
    edit.SetEnabled(0);
    EXPECT_EQ(edit.IsEnabled(), 0);
    // An arrow that reaches the text edit is refused.
    EXPECT_EQ(edit.OnDownKey(1), 1);
    EXPECT_EQ(edit.OnRightKey(1), 1);
}

TEST_F(TextEdit, KeyboardAcceptsTheText) {
    tTextEdit edit({10, 10}, {150, 20}, *stream, &companion, 0);
    edit.SetLengthLimits(3, 20);
    edit.title = tString("Name");
    edit.SetText(tString("old"));
    EXPECT_EQ(edit.SetEditMode(1), 1);
    ASSERT_EQ(keyboard.opened, 1);
    EXPECT_EQ(keyboard.request.text.Length(), 20);
    // The request carries the padded text, "old" and 17 blanks, not the trimmed one.
    EXPECT_EQ(Utf8(keyboard.request.text), "old                 ");
    EXPECT_EQ(keyboard.request.maxLength, 20);
    EXPECT_EQ(Utf8(keyboard.request.title), "Name");
    EXPECT_EQ(keyboard.request.stream, stream.Get());
    EXPECT_EQ(keyboard.request.companion, &companion);
    ASSERT_NE(keyboard.request.resultTarget, nullptr);
    EXPECT_EQ(edit.editMode, 1);
    EXPECT_EQ(companion.editing, 1);

    keyboard.request.resultTarget->Accept(tString("ab  "));
    EXPECT_EQ(Utf8(edit.GetText()), "ab");
    // Trimming happens on the edit's side; the target keeps the text just as it was accepted.
    EXPECT_EQ(Utf8(keyboard.request.resultTarget->text), "ab  ");
    EXPECT_EQ(edit.editMode, 0);
    EXPECT_EQ(companion.editing, 0);
    EXPECT_EQ(companion.applied, 1);
}

TEST_F(TextEdit, KeyboardCancelsTheText) {
    tTextEdit edit({10, 10}, {150, 20}, *stream, &companion, 0);
    edit.SetText(tString("keep"));
    edit.SetEditMode(1);
    keyboard.request.resultTarget->Cancel();
    EXPECT_EQ(Utf8(edit.GetText()), "keep");
    EXPECT_EQ(edit.editMode, 0);
    EXPECT_EQ(companion.editing, 0);
    EXPECT_EQ(companion.applied, 0);
    // A keyboard that cannot open leaves edit mode too.
    keyboard.opens = false;
    // Open is called and answers false, so SetEditMode returns 0 and the companion is not left
    // editing.
    EXPECT_EQ(edit.SetEditMode(1), 0);
    EXPECT_EQ(edit.editMode, 0);
    EXPECT_EQ(companion.editing, 0);
}

TEST_F(TextEdit, WithoutAKeyboardEnterTracesOnceAndLeavesEditMode) {
    InstallKeyboardPort(nullptr);
    fftest::tTraceCapture trace;
    tTextEdit edit({10, 10}, {150, 20}, *stream, &companion, 0);
    EXPECT_EQ(edit.SetEditMode(1), 0);
    EXPECT_EQ(edit.editMode, 0);
    EXPECT_EQ(trace.CountHolding("keyboard"), 1);
    // With no port the companion is not told of editing at all, rather than told of a start and an
    // end.
    EXPECT_EQ(companion.editingCalls, 0);
    EXPECT_EQ(companion.applied, 0);
}

TEST_F(TextEdit, AResultTargetOutlivingItsEditReachesNothing) {
    // Taken before the edit exists, so the last check covers the edit, the result target and the
    // recorded request.
    const u32 baseline = HeapBytesInUse();
    tTextEditResult* target = nullptr;
    {
        auto* edit = new tTextEdit({10, 10}, {150, 20}, *stream, &companion, 0);
        ASSERT_NE(edit, nullptr);
        edit->SetEditMode(1);
        target = keyboard.request.resultTarget;
        // This reference keeps the target alive past the edit's deletion, so the late calls below
        // act on a live object.
        AddRef(target); // the keyboard window holds it
        delete edit;
    }
    target->Accept(tString("late"));
    target->Cancel();
    EXPECT_EQ(companion.applied, 0);
    ReleaseRef(target, &DeleteObject<tTextEditResult>);
    // Drops what the recorded request still holds, which would otherwise count against the
    // baseline.
    keyboard.request = tKeyboardRequest{};
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

} // namespace

} // namespace text_edit_test
