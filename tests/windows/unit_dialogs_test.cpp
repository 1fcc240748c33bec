// The dialogs on a whole unit: a text edit typed through the on-screen keyboard (accepted
// and cancelled), and pop-up box answers reaching the window that opened the box, under
// its owner lock. The windows come from a factory of this test.
#include "controls/buttons/button.h"
#include "controls/text_edit/text_edit.h"
#include "tests/support/unit_harness.h"
#include "tests/support/unit_test_windows.h"
#include "windows/group_manager/group_manager.h"
#include "windows/keyboard/keyboard.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"

#include <string>
#include <vector>

namespace unit_dialogs_test {

namespace {

constexpr tWindowIdentity kEditHost{1, 50};
constexpr tWindowIdentity kAskingHost{1, 51};

// A dialog with a text edit (focused) and a button, or one button that opens a question box; it keeps
// the pop-up answers it hears and whether its owner lock was held then.
class tDialogHost : public tWindow {
public:
    tDialogHost(const tWindowIdentity& id, tWindowFactoryPort* factory)
        : tWindow(id, 40u | 60u << 16, 400u | 200u << 16, 0, 0, GroupManager().OwnerLock(), GroupManager().Screen(),
                  factory, 0) {}

    void CreateControls() override {
        tGraphicStream* s = Stream();
        if (!s) return;
        if (Identity() == kEditHost) {
            edit = AddNameEditAndButton(*this, *s);
        } else {
            AddControl(new tButton({60, 100}, {120, 30}, *s));
        }
        EnableNavigation();
        SetFocusedControl(0);
    }
    void OnButtonPressed(i32) override {

        tPopupBoxTexts texts;
        texts.labels[0] = tString("Yes");
        texts.labels[1] = tString("No");
        tWndPopupBox::Open(*this, tString("Question"), tString("Go on?"), kPopupQuestionIcon, texts, 2);
    }
    void OnPopupResult(u32 button) override {
        answers.push_back(button);
        lockHeld.push_back(OwnerLock() && OwnerLock()->owner != nullptr);
    }

    tTextEdit* edit = nullptr;
    std::vector<u32> answers;
    std::vector<bool> lockHeld;
};

// The test page's panes, and the two dialogs.
class tDialogsFactory : public tUnitTestWindowFactory {
public:
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (!(id == kEditHost) && !(id == kAskingHost)) return tUnitTestWindowFactory::CreateWindow(id, parameters, window);
        auto* made = new tDialogHost(id, this);
        last = made;
        return HandOver(made, window);
    }
    tDialogHost* last = nullptr;
};

std::string Utf8(const tString& s) {
    char out[128];
    s.ToUtf8(out, sizeof out);
    return out;
}

} // namespace

class UnitDialogsTest : public UnitHarnessTest {
protected:
    void SetUp() override {
        UnitHarnessTest::SetUp();
        SetWindowFactory(&factory);
        // Keys are served while a page is shown.
        bool stored = false;
        ASSERT_TRUE(unit.RunOnTask([&] { stored = StoreUnitTestPage(); }));
        ASSERT_TRUE(stored);
        ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, kUnitTestGroup, 0u), 0);
        ASSERT_TRUE(unit.Idle());
    }
    void TearDown() override {
        SetWindowFactory(nullptr);
        UnitHarnessTest::TearDown();
    }
    tDialogHost& Open(const tWindowIdentity& id) {
        EXPECT_EQ(unit.OpenWindow(id.group, id.type), kHarnessWindowOpened);
        return *factory.last;
    }
    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(unit.Click(name)) << name;
    }

    tDialogsFactory factory;
};

TEST_F(UnitDialogsTest, TextTypedOnTheKeyboardIsAcceptedIntoTheEdit) {
    tDialogHost& host = Open(kEditHost);
    ASSERT_NE(host.edit, nullptr);
    // Start-up installed the keyboard's sound broadcast.
    EXPECT_NE(WindowHooks().broadcastEvent, nullptr);
    // ENTER on the edit opens the keyboard, its highlight on the first letter ("A").
    Keys({"ENTER"});
    EXPECT_EQ(host.edit->editMode, 1);
    // Type "A", then MENU and ENTER on the question's "Accept".
    Keys({"ENTER", "MENU", "ENTER"});
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Utf8(host.edit->GetText()), "DockA");
    EXPECT_EQ(host.edit->editMode, 0);
    EXPECT_FALSE(host.EditMode());
    // The keyboard is gone: ENTER opens it again on the edit's new text, EXIT cancels.
    Keys({"ENTER", "ENTER", "ENTER", "EXIT"});
    EXPECT_EQ(Utf8(host.edit->GetText()), "DockA");
    EXPECT_EQ(host.edit->editMode, 0);
}

TEST_F(UnitDialogsTest, PopupAnswersReachTheOpenerUnderItsLock) {
    tDialogHost& host = Open(kAskingHost);
    // "No" (button 2) is focused first; LEFT moves to "Yes".
    Keys({"ENTER", "ENTER"});
    Keys({"ENTER", "LEFT", "ENTER"});
    Keys({"ENTER", "EXIT"});
    EXPECT_EQ(host.answers, (std::vector<u32>{2, 1, 0}));
    EXPECT_EQ(host.lockHeld, (std::vector<bool>{true, true, true}));
    // Every box closed: the next ENTER reaches the host's button again.
    Keys({"ENTER", "ENTER"});
    EXPECT_EQ(host.answers.size(), 4u);
}

} // namespace unit_dialogs_test
