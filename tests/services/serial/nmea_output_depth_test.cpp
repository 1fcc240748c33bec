// The depth the NMEA output reads: the unit's own sonar stores it with the keel offset of
// the installation record added, which the sentences take off again; another device's
// depth goes out as it came.
#include "tests/services/event_generator_fixture.h"

#include "host/identity/model.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"
#include "services/serial/nmea_output.h"
#include "services/serial/serial_data_values.h"
#include "services/serial/serial_port_settings.h"
#include "storage/settings/interface_data_storage.h"

#include <cmath>
#include <string>

namespace {

class NmeaOutputDepth : public ::testing::Test {
protected:
    void SetUp() override {
        ClearKernelRunningForTests();
        UseVirtualClock();
        SelectProductModel();
        ClearDataValues();
        UseTestSettingsImage();
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
    }
    void TearDown() override {
        ClearDataValues();
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
        VirtualClockResetForTests();
    }

    static std::string DepthSentences() {
        char out[kNmeaOutputBytes];
        const i32 n = BuildNmeaOutput(ReadSerialOutputReadings(), kSerialOutputDPT | kSerialOutputDBT,
                                      kSerialTalkersBySentence, out, i32(sizeof out));
        return std::string(out, size_t(n));
    }
};

const std::string kDbt = "$SDDBT,12.0,f,3.7,M,2.0,F*33\r\n";
const std::string kAsItCame = "$SDDPT,3.7,0.0*53\r\n" + kDbt;

// 12 feet below the transducer, stored as the sonar stores it: with the keel offset
// added unless that is not a number.
TEST_F(NmeaOutputDepth, OwnSonarDepthLessTheKeelOffsetOtherDevicesAsTheyCame) {
    struct tCase {
        f32 keelOffset;
        std::string own;
    };
    const tCase cases[] = {
        {0.0f, kAsItCame},
        {2.5f, "$SDDPT,3.7,0.8*5B\r\n" + kDbt},
        {-1.0f, "$SDDPT,3.7,-0.3*7D\r\n" + kDbt},
        {std::nanf(""), kAsItCame},
    };
    tDeviceDataIdent other = DeviceDataIdentWithModifier(kDataDepth, 0);
    other.device = DeviceIdentOfClass(kSourceOtherDevice);
    for (const tCase& c : cases) {
        const std::string what = "keel offset " + std::to_string(c.keelOffset);
        tSonarInstallation installation;
        installation.keelOffset = c.keelOffset;
        tPackageEventGenerator::SetSonarInstallation(installation);

        ClearDataValues();
        const f64 added = std::isfinite(c.keelOffset) ? f64(c.keelOffset) : 0.0;
        ASSERT_TRUE(StoreDataValue(DeviceDataIdentWithModifier(kDataDepth, 0), 12.0 + added));
        EXPECT_EQ(DepthSentences(), c.own) << what << ", own sonar";

        ClearDataValues();
        ASSERT_TRUE(StoreDataValue(other, 12.0));
        EXPECT_EQ(DepthSentences(), kAsItCame) << what << ", another device";
    }
}

} // namespace
