/*
 * Overwrites chosen fields of the stored sound, sonar and installation settings, and replaces the
 * units settings with a default-built set. Apart from the units, each record is read, changed and
 * written back whole, so the fields not named here keep their stored values. The current preset is
 * fetched once and selects the record 7, record 5 and colour table that change.
 */
#include "factory/test_page/factory_state.h"

#include "host/identity/model.h"
#include "lib/settings/units.h"
#include "services/audio/audio_package.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"

void WriteFactoryTestSettings() {
    // Sound on with key beeps, the first alarm style, half level: written last, after the
    // sonar and installation records.
    tSoundOptions sound;
    tPackageAudio::GetSoundOptions(&sound);
    sound.soundOn = 1;
    sound.keyBeep = 1;
    sound.alarmStyle = 0;
    sound.level = 1024;

    // Starts at 0, so preset 0 is used if the read leaves the variable alone.
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);

    tSonarRecord7 chart;
    tInterfaceSonar::GetRecord7(preset, &chart);
    chart.sonarOn = 0;
    chart.chartSpeed = 8;
    chart.rangeStart = 0.0f;
    chart.rangeEnd = 60.0f;
    chart.flag = 0;
    chart.pingSpeed = 0.0f;
    tInterfaceSonar::SetRecord7(preset, chart, 0);

    tSonarRecord16 flags;
    tInterfaceSonar::GetRecord16(&flags);
    for (int i = 0; i < 6; ++i) flags.member[i] = 0;
    tInterfaceSonar::SetRecord16(flags);

    tSonarRecord5 transducer;
    tInterfaceSonar::GetRecord5(preset, &transducer);
    transducer.a = 0;
    transducer.d = 0;
    transducer.e = 0;
    const bool downLooking = HasProductDownLookingSonar();
    transducer.b = downLooking ? 3 : 0;
    transducer.c = downLooking ? 4 : 1;
    tInterfaceSonar::SetRecord5(preset, transducer, 0);

    tSonarInstallation installation;
    tPackageEventGenerator::GetSonarInstallation(&installation);
    installation.keelOffset = 0.0f;
    installation.speedCalibration = 0;
    installation.temperatureCalibration = 0.0f;
    tPackageEventGenerator::SetSonarInstallation(installation);

    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(preset, &colours);
    colours.a[0] = 0;
    colours.b[0] = 1;
    tInterfaceSonar::SetColourTable(preset, colours);

    tPackageAudio::SetSoundOptions(sound);
    // Nothing is read first here, so no earlier choice of units survives.
    SaveUnitsSettings(UnitsSettings{});
}
