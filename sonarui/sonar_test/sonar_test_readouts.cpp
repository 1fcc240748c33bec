// The digital page's read-outs, taken on every broadcast the window hears (events 1 and
// 3): depth, water speed and the two temperatures in the user's units, the supply voltage
// and the channel's latest column; and the digital test over them.
#include "controls/text_edit/text_edit.h"
#include "host/identity/model.h"
#include "kernel/trace.h"
#include "lib/text/text_table.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_value_format.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/sonar_test/sonar_test_window.h"
#include "windows/popup_box/popup_box.h"

namespace {

constexpr u8 kTemperature2Instance = 11;

// One row ties a data value to the edit that shows it and, by member pointer, to the reading that
// keeps it, so a single loop serves all four; a new read-out needs a row here and a field in
// tDigitalReadings.
struct tReadout {
    u32 type;
    u8 modifier;
    u8 instance;
    i32 control;
    f32 tDigitalReadings::*field;
    bool degrees;
};
constexpr tReadout kReadouts[] = {
    {kDataDepth, 0, 0, kSonarTestDepthEdit, &tDigitalReadings::depth, false},
    {kDataSpeed, kSpeedWater, 0, kSonarTestSpeedEdit, &tDigitalReadings::speed, false},
    {kDataTemperature, kTemperatureWater, 0, kSonarTestTemp1Edit, &tDigitalReadings::temp1, true},
    {kDataTemperature, kTemperatureWater, kTemperature2Instance, kSonarTestTemp2Edit, &tDigitalReadings::temp2, true},
};

// The cast keeps a null pointer null, so a control that was never created is skipped.
void ShowReadout(tControl* control, const tString& value) {
    if (tTextEdit* edit = static_cast<tTextEdit*>(control)) edit->SetText(value);
}

} // namespace

// Both listened events are handled alike, so neither the event id nor the word is looked at.
void tWndSonarTest::OnCommand(u32, u32) { UpdateReadouts(); }

void tWndSonarTest::UpdateReadouts() {
    tSonarSourceStatus& status = SonarSource().Status();
    const bool overridden = status.Override() != 0;
    for (const tReadout& r : kReadouts) {
        tDeviceDataIdent ident;
        ident.data.datatype = r.type;
        ident.data.datamodifier = r.modifier;
        ident.data.datainstance = r.instance;
        ident.device = DeviceIdentOfClass(SourceClassOf(ident.data));
        tDataValue value;
        GetDataValue(value, ident, kDataAnyDevice);
        // Without the override an invalid value leaves the previous reading and its text standing;
        // with the override it is shown all the same.
        if (!overridden && !value.IsValid()) continue;
        // Under the override an invalid value gets this far, so it is marked valid before it is
        // formatted.
        value.ident.dataflags |= kDataFlagValid;
        // Stored after conversion: readings_ holds the user's units, and that is what the digital
        // test is given.
        readings_.*r.field = f32(DisplayValue(r.type, value.value, units_));
        tDataValueText text;
        FormatDataValue(value, units_, language, text);
        // Temperatures carry their degree sign in the unit ("°F").
        if (!r.degrees) text.value += tString(" ");
        text.value += text.unit;
        ShowReadout(Control(r.control), text.value);
    }
    status.ReadChannel(channel_, samples_);
    // The status counts in hundredths: 1250 is stored as 12.5.
    readings_.voltage = f32(status.SupplyVoltage()) / 100.0f;
    tString voltage(f64(readings_.voltage), 2);
    voltage += tString(" ");
    voltage += DisplayUnitText(kDataVoltage, units_, language);
    ShowReadout(Control(kSonarTestVoltageEdit), voltage);
}

// Judges readings_ as the last broadcast left them, without taking new ones. A pass leaves only a
// trace line; a failure opens an error box with the message of the result.
void tWndSonarTest::RunDigitalTestNow() {
    const tDigitalTestResult result = RunDigitalTest(readings_, testModel_, language);
    if (result.passed) {
        DbgPrintf("Digital Test Passed");
        return;
    }
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupOk);
    tWndPopupBox::Open(*this, TextString(language, kTextDialogError), result.message, kPopupErrorIcon, texts);
}
