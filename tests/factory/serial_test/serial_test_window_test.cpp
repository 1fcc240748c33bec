// The serial port test on a unit booted by the unit harness: its lines by the model's
// port enables, the supply check of units without sonar, its keys and the port 0
// evidence of a command the serial command channel received.
#include "factory/serial_test/serial_test_window.h"

#include "graphics/interface/interface_graphics.h"
#include "host/identity/board.h"
#include "lib/text/text_table.h"
#include "factory/software_info/software_info_window.h"
#include "factory/test_page/test_steps.h"
#include "services/event_generator/package_event_generator.h"
#include "tests/support/lcd_ink_box.h"
#include "tests/support/string_text.h"
#include "tests/support/test_step_windows.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/popup_box/popup_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SerialTestSupply, LimitsAreExcludedAndTheBoxRoundsTenthsHalfAway) {
    const struct {
        i32 hundredths;
        bool inSpecification;
        const char* boxNumber;
    } cases[] = {
        {1284, false, "128"},  {1285, false, "129"}, {1286, true, nullptr}, {1350, true, nullptr},
        {1414, true, nullptr}, {1415, false, "142"}, {1170, false, "117"},  {0, false, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SupplyInSpecification(c.hundredths), c.inSpecification) << c.hundredths;
        if (c.boxNumber) {
            EXPECT_EQ(Utf8Of(SupplyOutOfSpecificationText(0, c.hundredths)),
                      std::string("Voltage out of spec\n") + c.boxNumber);
        }
    }
}

class SerialTestWindow : public TestStepWindowTest {
protected:
    void TearDown() override {
        TestStepWindowTest::TearDown();
        SetBoardSupplyVoltage(kBoardSupplyVoltage);
        tPackageEventGenerator::SetSerialCommandReceived(false);
    }

    // Boots the model with the board's supply at `hundredths` and opens the serial test
    // from the test page.
    tWndSerialTest* Open(const char* model, i32 hundredths = kBoardSupplyVoltage) {
        SetBoardSupplyVoltage(hundredths);
        if (!BootAndOpenStep(model, &OpenSerialTestStep)) return nullptr;
        return Window();
    }
    static tWndSerialTest* Window() { return Find<tWndSerialTest>(kSerialTestWindow); }
    static std::string Line(tWndSerialTest* w, i32 line) { return Utf8Of(w->LineText(line)); }
};

TEST_F(SerialTestWindow, PortLinesFollowTheModelsEnables) {
    // FF140: no serial option, port 0 tested. FF270: a serial option without the serial
    // flag, port 0 not tested. FF280: with the flag, tested again.
    const struct {
        const char* model;
        bool port0Tested;
    } cases[] = {{"FF140", true}, {"FF270", false}, {"FF280", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        tWndSerialTest* w = Open(c.model);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->LineEnabled(kSerialTestPort0Line), c.port0Tested);
        EXPECT_EQ(Line(w, kSerialTestPort0Line), c.port0Tested ? "Port 0 Failed" : "Port 0 Passed");
        EXPECT_EQ(unit.TraceCount("SerPort 0: Failed"), c.port0Tested ? 1u : 0u);
        // Port 1 is always tested (its port is closed here), port 2 never.
        EXPECT_TRUE(w->LineEnabled(kSerialTestPort1Line));
        EXPECT_EQ(Line(w, kSerialTestPort1Line), "Port 1 Failed");
        EXPECT_EQ(unit.TraceCount("SerPort 1: Failed"), 1u);
        EXPECT_FALSE(w->LineEnabled(kSerialTestPort2Line));
        EXPECT_EQ(Line(w, kSerialTestPort2Line), "Port 2 Passed");
        EXPECT_EQ(unit.TraceCount("SerPort 2"), 0u);
        EXPECT_EQ(Line(w, kSerialTestHintLine), "Press menu to start serial test");
        EXPECT_EQ(Utf8Of(w->title), "Serial Port Test");
        EXPECT_FALSE(w->Passed());
        unit.ShutDown();
    }
}

TEST_F(SerialTestWindow, AUnitWithoutSonarChecksItsSupplyOncePerOpening) {
    // The line the redraws keep writing reads the voltage without a space.
    const struct {
        i32 hundredths;
        const char* line;
        const char* box; // null: no box
    } cases[] = {
        {kBoardSupplyVoltage, "Voltage13.50", nullptr},
        {1285, "Voltage12.85", "Voltage out of spec\n129"},
        {1415, "Voltage14.15", "Voltage out of spec\n142"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        tWndSerialTest* w = Open("FF100", c.hundredths);
        if (c.box) {
            tWndPopupBox* box = FocusedPopupBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Utf8Of(box->title), "Error");
            EXPECT_EQ(Utf8Of(box->Text()), c.box);
            ASSERT_EQ(box->Buttons().count, 1u);
            EXPECT_EQ(Utf8Of(box->Buttons().labels[0]), "OK");
            ASSERT_TRUE(unit.Click("ENTER"));
            w = Window();
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Line(w, kSerialTestVoltageLine), c.line);
        // A run and its redraws read the voltage again (the EventGenerator reads it once a
        // second) and raise no further box.
        SetBoardSupplyVoltage(1300);
        ASSERT_TRUE(unit.RunFor(1100));
        ASSERT_TRUE(unit.Click("MENU"));
        EXPECT_EQ(FocusedPopupBox(), nullptr);
        EXPECT_EQ(Line(w, kSerialTestVoltageLine), "Voltage13.00");
        unit.ShutDown();
    }
}

TEST_F(SerialTestWindow, AUnitWithSonarNeitherReadsNorChecksTheSupply) {
    tWndSerialTest* w = Open("FF140", 1000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(FocusedPopupBox(), nullptr);
    ASSERT_TRUE(unit.Click("MENU"));
    EXPECT_EQ(Line(w, kSerialTestVoltageLine), "Voltage");
}

TEST_F(SerialTestWindow, UpDownAndMenuRunTheTestAgain) {
    tWndSerialTest* w = Open("FF140");
    ASSERT_NE(w, nullptr);
    // Up and Down on their press, Menu on its release.
    const struct {
        const char* key;
        bool onPress;
    } keys[] = {{"UP", true}, {"DOWN", true}, {"MENU", false}};
    size_t runs = unit.TraceCount("SerPort 1: Failed");
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        unit.Press(k.key);
        ASSERT_TRUE(unit.RunFor(100));
        EXPECT_EQ(unit.TraceCount("SerPort 1: Failed"), runs + (k.onPress ? 1 : 0));
        unit.Release(k.key);
        ASSERT_TRUE(unit.RunFor(100));
        EXPECT_EQ(unit.TraceCount("SerPort 1: Failed"), ++runs);
    }
    EXPECT_EQ(Window(), w);
}

TEST_F(SerialTestWindow, ZoomOutFlipsTheInversionOnItsRelease) {
    ASSERT_NE(Open("FF140"), nullptr);
    const tGoldenPicture plain = unit.Lcd();
    unit.Press("ZOUT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(unit.Lcd().rgb, plain.rgb);
    unit.Release("ZOUT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_NE(unit.Lcd().rgb, plain.rgb);
    ASSERT_TRUE(unit.Click("ZOUT"));
    EXPECT_EQ(unit.Lcd().rgb, plain.rgb);
}

TEST_F(SerialTestWindow, AReceivedCommandIsPort0sEvidence) {
    // FF140 tests port 0 (which fails here): the evidence goes into the port 1 line and
    // the test stays failed. FF270 does not test port 0: its line passed, so the test
    // passes.
    const struct {
        const char* model;
        bool passes;
    } cases[] = {{"FF140", false}, {"FF270", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        tWndSerialTest* w = Open(c.model);
        ASSERT_NE(w, nullptr);
        tPackageEventGenerator::SetSerialCommandReceived(true);
        ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().RequestRedraw(2); }));
        EXPECT_EQ(Line(w, kSerialTestPort1Line), "Port 0 Passed");
        EXPECT_EQ(w->Passed(), c.passes);
        // A run takes the evidence away again.
        ASSERT_TRUE(unit.Click("MENU"));
        EXPECT_FALSE(tPackageEventGenerator::SerialCommandReceived());
        EXPECT_EQ(Line(w, kSerialTestPort1Line), "Port 1 Failed");
        unit.ShutDown();
    }
}

TEST_F(SerialTestWindow, ThePicture) {
    ASSERT_NE(Open("FF140"), nullptr);
    const u8 face = unit.LcdPixel(2, 470);
    // The hint centred in rows 60-83; the four lines from x 40 in rows 120 + 40 i.
    const tDifferingBox hint = InkBox(unit, face, 0, 26, 479, 110);
    EXPECT_GE(hint.top, 60);
    EXPECT_LE(hint.bottom, 83);
    EXPECT_LE(std::abs((hint.left + hint.right) / 2 - 240), 2);
    for (int line = 0; line < 4; ++line) {
        const tDifferingBox box = InkBox(unit, face, 0, 120 + 40 * line, 479, 143 + 40 * line);
        EXPECT_FALSE(box.Empty()) << line;
        EXPECT_GE(box.left, 40) << line;
    }
    EXPECT_TRUE(InkBox(unit, face, 0, 264, 479, 479).Empty());
    // The untested port's line is engraved: lighter than the ink of the tested ones.
    const u8 ink = DarkestGrey(unit, 40, 120, 439, 143);
    EXPECT_EQ(DarkestGrey(unit, 40, 160, 439, 183), ink);
    EXPECT_GT(DarkestGrey(unit, 40, 200, 439, 223), ink);
    EXPECT_TRUE(unit.LcdMatchesGolden("serial_test"));
}

} // namespace
