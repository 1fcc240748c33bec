/*
 * Judges one set of read-outs against fixed windows and builds the text that reports a failure.
 * All checks are made first; a full pass returns at once with an empty message. Otherwise one
 * failure line is chosen by priority and every reading that applies to the model is listed below
 * it.
 */
#include "sonarui/sonar_test/digital_test.h"

#include "lib/math/math_round.h"
#include "lib/text/text_table.h"

namespace {

// Both ends are excluded, unlike the depth check, which accepts exactly 49 and 51.
bool Between(f32 low, f32 value, f32 high) { return low < value && value < high; }

void AddReading(tString& message, f32 value, const char* name) {
    // Times ten keeps one decimal in an integer: 13.5 V is listed as 135.
    message += tString(RoundToInt(value * 10.0f), false);
    message += tString(name);
}

} // namespace

tDigitalTestResult RunDigitalTest(const tDigitalReadings& r, const tDigitalTestModel& model, u32 language) {
    const bool twoTemperatures = model.optionLevel > 1;
    const bool depthOk = 49.0f <= r.depth && r.depth <= 51.0f;
    const bool speedOk = Between(59.0f, r.speed, 61.0f);
    const bool voltageOk = Between(12.85f, r.voltage, 14.15f);
    bool temp1Ok = false;
    // Stays true where no second temperature is checked, so that it cannot fail the test.
    bool temp2Ok = true;
    if (model.sonarVariant == 0) {
        const f32 t1 = f32(model.temp1Tolerance);
        const f32 t2 = f32(model.temp2Tolerance);
        temp1Ok = Between(99.0f - t1, r.temp1, 99.0f + t1);
        temp2Ok = !twoTemperatures || Between(10.0f - t2, r.temp2, 10.0f + t2);
    } else {
        temp1Ok = Between(50.0f, r.temp1, 100.0f);
    }
    tDigitalTestResult result;
    if (depthOk && speedOk && voltageOk && temp1Ok && temp2Ok) {
        result.passed = true;
        return result;
    }
    // The last failure that applies names the message.
    tTextId failure = kTextIdCount;
    if (twoTemperatures) {
        if (!temp1Ok && !temp2Ok)
            failure = kTextSonarTestTempBothOut;
        else if (!temp1Ok)
            failure = kTextSonarTestTemp1Out;
        else if (!temp2Ok)
            failure = kTextSonarTestTemp2Out;
    } else if (!temp1Ok) {
        failure = kTextSonarTestTemp1Out;
    }
    // Later checks overwrite earlier ones, so voltage outranks depth, depth outranks speed and
    // speed outranks the temperatures.
    if (!speedOk) failure = kTextSonarTestSpeedOut;
    if (!depthOk) failure = kTextSonarTestDepthOut;
    if (!voltageOk) failure = kTextSonarTestVoltageOut;
    if (failure != kTextIdCount) result.message = TextString(language, failure);
    result.message += tString("\n");
    AddReading(result.message, r.depth, " Depth\n");
    AddReading(result.message, r.speed, " Speed\n");
    AddReading(result.message, r.voltage, " Voltage\n");
    if (model.sonarVariant == 0 && twoTemperatures) {
        AddReading(result.message, r.temp1, " Temp1\n");
        AddReading(result.message, r.temp2, " Temp2");
    } else {
        AddReading(result.message, r.temp1, " Temp");
    }
    return result;
}
