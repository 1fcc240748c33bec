/*
 * Checks ParseScript, which turns the text of a front end script into a list of tScriptStep or
 * into one error message. The tests cover a script that uses the step kinds, a table of faulty
 * scripts with their exact messages, and a script without steps. The fields a, b and text of a
 * step mean different things depending on its kind.
 */
#include "host/frontend/pc_keys.h"
#include "host/frontend/script.h"
#include "host/frontend/skin_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Script, ParsesEveryStep) {
    const char* text =
        "# a comment line\n"
        "\n"
        "wait 250   # trailing comment\n"
        "idle\n"
        "press ENTER\n"
        "release enter\n"
        "click ZOUT\n"
        "key down Keypad -\n"
        "key up Left Ctrl\n"
        "mouse down 850 400\n"
        "mouse move -3 12\n"
        "mouse up 1 2\n"
        "mouse double 300 300\n"
        "copy\n"
        "shot lcd out dir/lcd.png\n"
        "shot skin skin.png\n"
        "close\n"
        "quit\n";
    std::vector<tScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, "s.txt", steps, error)) << error;
    // The text has 18 lines; the comment line and the blank one yield no step. The ASSERT also
    // keeps the indexes below in range.
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps[0].kind, tStepKind::kWait);
    EXPECT_EQ(steps[0].a, 250);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[2].kind, tStepKind::kPress);
    // For skin key steps, a is a row of kSkinKeys, not the unit's key code.
    EXPECT_EQ(kSkinKeys[steps[2].a].keyCode, 6);
    EXPECT_EQ(steps[3].kind, tStepKind::kRelease);
    EXPECT_EQ(kSkinKeys[steps[4].a].keyCode, 9);
    EXPECT_EQ(steps[5].kind, tStepKind::kKeyDown);
    // For PC key steps, a is an index for PcKeyAt. The name runs to the end of the line, since
    // "Keypad -" contains a blank.
    EXPECT_EQ(PcKeyAt(steps[5].a).virtualKey, 109u);
    EXPECT_EQ(steps[6].kind, tStepKind::kKeyUp);
    EXPECT_EQ(steps[8].kind, tStepKind::kMouseMove);
    EXPECT_EQ(steps[8].a, -3);
    EXPECT_EQ(steps[8].b, 12);
    EXPECT_EQ(steps[10].kind, tStepKind::kMouseDouble);
    EXPECT_EQ(steps[12].kind, tStepKind::kShotLcd);
    // A file name may contain blanks as well, so the rest of the line is kept whole.
    EXPECT_EQ(steps[12].text, "out dir/lcd.png");
    EXPECT_EQ(steps[13].kind, tStepKind::kShotSkin);
    EXPECT_EQ(steps[15].kind, tStepKind::kQuit);
}

TEST(Script, ErrorsNameFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 10\nwiat 10\n", "t.scr:2: unknown step 'wiat'"},
        {"wait\n", "t.scr:1: 'wait' needs milliseconds from 0 to 3600000"},
        {"wait -1\n", "t.scr:1: 'wait' needs milliseconds from 0 to 3600000"},
        {"wait 3600001\n", "t.scr:1: 'wait' needs milliseconds from 0 to 3600000"},
        {"wait 1x\n", "t.scr:1: 'wait' needs milliseconds from 0 to 3600000"},
        {"\n\npress HOME\n", "t.scr:3: unknown key 'HOME' (one of UP DOWN LEFT RIGHT MENU EXIT ENTER PAGES ZOUT "
                             "ZIN POWER WAYPOINT)"},
        {"click\n", "t.scr:1: unknown key '' (one of UP DOWN LEFT RIGHT MENU EXIT ENTER PAGES ZOUT ZIN POWER "
                    "WAYPOINT)"},
        {"key press A\n", "t.scr:1: expected 'key down NAME' or 'key up NAME'"},
        {"key down Hyper\n", "t.scr:1: unknown PC key 'Hyper'"},
        {"mouse down 1\n", "t.scr:1: expected two integer coordinates X Y"},
        {"mouse drag 1 2\n", "t.scr:1: expected 'mouse down|move|up|double X Y'"},
        {"shot lcd\n", "t.scr:1: 'shot' needs a file name"},
        {"shot screen a.png\n", "t.scr:1: expected 'shot lcd FILE' or 'shot skin FILE'"},
        {"idle now\n", "t.scr:1: 'idle' takes no argument"},
        {"quit 0\n", "t.scr:1: 'quit' takes no argument"},
    };
    for (const auto& c : cases) {
        std::vector<tScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "t.scr", steps, error)) << c.text;
        EXPECT_EQ(error, c.error);
        // The first case has a valid "wait 10" before its error, so a failed parse must not hand
        // back the steps read so far.
        EXPECT_TRUE(steps.empty());
    }
}

// A script of comments and blank lines succeeds with an empty list, so an empty list alone doesn't
// signal an error.
TEST(Script, EmptyScriptIsValid) {
    std::vector<tScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript("# nothing\n\n", "-", steps, error));
    EXPECT_TRUE(steps.empty());
}

} // namespace
