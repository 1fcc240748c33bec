// The sentences the SerialServer sends each second, exactly as they go out, and read back
// by python3-nmea2 as an independent reader.
#include "services/serial/nmea_output.h"
#include "services/serial/serial_port_settings.h"

#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace nmea_output_test {

namespace {

// Fixed readings go through BuildNmeaOutput with a mask and a talker choice, and the whole text is
// compared, which covers order, rounding, checksums and line ends at once. The sentences come out
// as DPT, DBT, MTW, VHW, and one that is masked out or has no valid reading leaves no gap. The
// last test hands the same text to a Python parser through a temporary file.
constexpr u32 kAll = kSerialOutputDPT | kSerialOutputDBT | kSerialOutputMTW | kSerialOutputVHW;

// The values are filled in even when their flag is false, so a missing sentence shows that the
// flag was obeyed.
tNmeaReadings Readings(bool depth = true, bool temperature = true, bool speed = true) {
    tNmeaReadings r;
    r.depthValid = depth;
    r.depthFeet = 12.0;
    r.temperatureValid = temperature;
    r.celsius = 10.0;
    r.speedValid = speed;
    r.knots = 5.2;
    return r;
}

std::string Output(const tNmeaReadings& readings, u32 mask, u16 talkers = kSerialTalkersBySentence) {
    char out[kNmeaOutputBytes];
    const i32 n = BuildNmeaOutput(readings, mask, talkers, out, i32(sizeof out));
    return std::string(out, size_t(n));
}

// 12 ft x 0.3048 = 3.66, sent as 3.7 m, and 12 / 6 = 2.0 fathoms. In VHW, 5.2 knots x 1.852 =
// 9.63, sent as 9.6 km/h.
const std::string kDpt = "$SDDPT,3.7,0.0*53\r\n";
const std::string kDbt = "$SDDBT,12.0,f,3.7,M,2.0,F*33\r\n";
const std::string kMtw = "$YXMTW,10.0,C*13\r\n";
const std::string kVhw = "$VWVHW,,T,,M,5.2,N,9.6,K*5C\r\n";

TEST(NmeaOutput, TwelveFeetTenDegreesAndFivePointTwoKnots) {
    EXPECT_EQ(Output(Readings(), kAll), kDpt + kDbt + kMtw + kVhw);
}

TEST(NmeaOutput, MaskAndValidityChooseTheSentences) {
    EXPECT_EQ(Output(Readings(), kSerialOutputDBT | kSerialOutputVHW), kDbt + kVhw);
    EXPECT_EQ(Output(Readings(false, true, true), kAll), kMtw + kVhw);
    EXPECT_EQ(Output(Readings(true, false, false), kAll), kDpt + kDbt);
    EXPECT_EQ(Output(Readings(false, false, false), kAll), "");
    EXPECT_EQ(Output(Readings(), 0), "");
    // Depth and speed are still flagged valid here, so it is their values alone that drop the
    // sentences, and MTW still goes out.
    tNmeaReadings nan = Readings();
    nan.depthFeet = 0.0 / 0.0;
    nan.knots = 1e300; // too long for a sentence
    EXPECT_EQ(Output(nan, kAll), kMtw);
}

// The depth read includes the keel offset; DPT and DBT give the depth below the
// transducer and DPT the offset in metres. A damaged offset counts as none.
TEST(NmeaOutput, DepthSentencesAreBelowTheTransducer) {
    struct tCase {
        const char* what;
        f64 depthFeet;
        f64 keelOffsetFeet;
        std::string sentences;
    };
    // The offset is subtracted first: 14.5 - 2.5 and 11.0 + 1.0 both give 12 ft, and 2.5 ft is
    // sent as 0.8 m. An offset that is not finite or is too large is ignored altogether, so the
    // last row sends the full 1012 ft with offset 0.0.
    const tCase cases[] = {
        {"no offset", 12.0, 0.0, kDpt + kDbt},
        {"transducer 2.5 ft below the water line", 14.5, 2.5, "$SDDPT,3.7,0.8*5B\r\n" + kDbt},
        {"keel 1 ft below the transducer", 11.0, -1.0, "$SDDPT,3.7,-0.3*7D\r\n" + kDbt},
        {"an offset that rounds to 0.0 m has no sign", 11.9, -0.1, kDpt + kDbt},
        {"not a number", 12.0, std::nan(""), kDpt + kDbt},
        {"infinite", 12.0, HUGE_VAL, kDpt + kDbt},
        {"beyond 100 ft", 1012.0, 1000.0, "$SDDPT,308.5,0.0*59\r\n$SDDBT,1012.0,f,308.5,M,168.7,F*32\r\n"},
    };
    for (const tCase& c : cases) {
        tNmeaReadings r = Readings(true, false, false);
        r.depthFeet = c.depthFeet;
        r.keelOffsetFeet = c.keelOffsetFeet;
        EXPECT_EQ(Output(r, kAll), c.sentences) << c.what;
    }
}

// Only the two talker letters and the checksum change. "S" ^ "D" is 0x17 and "I" ^ "I" is 0, so
// DPT's 53 becomes 44.
TEST(NmeaOutput, IntegratedTalkers) {
    EXPECT_EQ(Output(Readings(), kAll, kSerialTalkersIntegrated),
              "$IIDPT,3.7,0.0*44\r\n$IIDBT,12.0,f,3.7,M,2.0,F*24\r\n$IIMTW,10.0,C*12\r\n$IIVHW,,T,,M,5.2,N,9.6,K*5D\r\n");
}

TEST(NmeaOutput, SerialNumberAnswerAndWrapping) {
    char out[64];
    ASSERT_GT(BuildSerialNumberAnswer(0, out, i32(sizeof out)), 0);
    EXPECT_STREQ(out, "$PBRMSNUM,0*14\r\n");
    ASSERT_GT(BuildSerialNumberAnswer(18446744073709551615ull, out, i32(sizeof out)), 0);
    EXPECT_STREQ(out, "$PBRMSNUM,18446744073709551615*25\r\n");
    char small[8];
    // With "$", "*08" and CR LF the sentence needs 14 characters, so 8 bytes cannot hold it. The
    // result is 0 and an empty string, not a cut sentence.
    EXPECT_EQ(WrapNmeaSentence("PBRMSNUM", small, i32(sizeof small)), 0) << "does not fit";
    EXPECT_STREQ(small, "");
}

// python3-nmea2 parses each sentence with its checksum checked and reads the values.
TEST(NmeaOutput, Python3Nmea2ReadsTheSentences) {
    tTempFolder folder("ff-nmea-");
    const std::string file = folder / "sentences.txt";
    std::ofstream(file, std::ios::binary) << Output(Readings(), kAll);
    // newline='' stops Python from translating CR LF, so the split sees the real line ends; [:-1]
    // drops the empty piece after the last one.
    const std::string script =
        "import pynmea2, sys\n"
        "lines = open(sys.argv[1], newline='').read().split('\\r\\n')[:-1]\n"
        "for s in lines:\n"
        "    m = pynmea2.parse(s, check=True)\n"
        "    print(type(m).__name__, ' '.join(m.data))\n";
    const std::string scriptFile = folder / "read.py";
    std::ofstream(scriptFile) << script;
    const tRun run = RunCommand("/usr/bin/python3 " + scriptFile + " " + file + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    // The double spaces in VHW are its empty heading fields, kept by the join.
    EXPECT_EQ(run.output, "DPT 3.7 0.0\nDBT 12.0 f 3.7 M 2.0 F\nMTW 10.0 C\nVHW  T  M 5.2 N 9.6 K\n");
}

} // namespace

} // namespace nmea_output_test
