// NMEA 0183 sentences: checksums, fields and classification.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/nmea/nmea.h"
#include "lib/text/string.h"

namespace nmea_test {

namespace {

// Goes through a 256-byte stack buffer so that EXPECT_EQ can compare and print the text. The texts
// used here are well inside that size.
std::string Utf8(const tString& s) {
    char buf[256];
    s.ToUtf8(buf, sizeof buf);
    return buf;
}

struct Published {
    const char* sentence; // with its published checksum
    i32 type;
};

// Widely published example sentences and their checksums.
const Published kPublished[] = {
    {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", kNmeaGGA},
    {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", kNmeaRMC},
    {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n", kNmeaGSA},
    {"$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n", kNmeaGSV1},
    {"$GPWPL,4807.038,N,01131.000,E,WPTNME*5C\r\n", kNmeaWPL},
    {"$HCHDG,98.3,0.0,E,12.6,W*57\r\n", kNmeaHDG},
};

// Takes each sentence through the tString overload and the pointer-and-length overload, which must
// agree on the type.
TEST(NmeaTest, PublishedSentencesVerifyAndClassify) {
    for (const Published& p : kPublished) {
        const tString s(p.sentence);
        EXPECT_TRUE(NmeaVerifyChecksum(s)) << p.sentence;
        EXPECT_EQ(NmeaSentenceType(s), p.type) << p.sentence;
        EXPECT_EQ(NmeaSentenceType(p.sentence, static_cast<i32>(std::strlen(p.sentence))), p.type);
    }
}

// The bodies carry no checksum, so NmeaAppendChecksum has to complete each one first. "$GPXTE"
// gets a correct checksum too and still ends as kNmeaUnknown: a good checksum alone doesn't give a
// type.
TEST(NmeaTest, BuiltSentencesOfEveryTypeRoundTrip) {
    struct Case {
        const char* body;
        i32 type;
    };
    const Case cases[] = {
        {"$HCHDM,238,M", kNmeaHDM},   {"$GPWRE,1", kNmeaWRE},    {"$GPWRT,2", kNmeaWRT},
        {"$IIMRX,1", kNmeaMRX},       {"$PERF1,2", kNmeaRF1},    {"$GPGSV,4,4,13", kNmeaGSV4},
        {"$GPGSV,3,2,11", kNmeaGSV1 + 1}, {"$GPGSV,3,3,11", kNmeaGSV1 + 2},
        {"$CDDSC,20,3380400790,00,21,26,1423108312,2021,,,B,E", kNmeaDSC},
        {"$CDDSE,1,1,A,3380400790,00,60000000", kNmeaDSE},
        {"$CDDSI,1,1,3380400790,00,00", kNmeaDSI}, {"$CDDSR,1,1,A,3380400790,00,60000000", kNmeaDSR},
        {"$GPXTE,A,A,0.67,L,N", kNmeaUnknown}, {"$GPWII,1", kNmeaWII},
    };
    for (const Case& c : cases) {
        tString s(c.body);
        NmeaAppendChecksum(s);
        EXPECT_TRUE(NmeaVerifyChecksum(s)) << c.body;
        EXPECT_EQ(NmeaSentenceType(s), c.type) << c.body;
    }
    // Pins the exact suffix: "*", two upper-case hex digits, CR and LF. The digits are the XOR of
    // the characters between "$" and "*", which for "HCHDM,238,M" comes to 3E.
    tString hdm("$HCHDM,238,M");
    NmeaAppendChecksum(hdm);
    EXPECT_EQ(Utf8(hdm), "$HCHDM,238,M*3E\r\n");
}

TEST(NmeaTest, DamagedSentencesAreRefused) {
    const std::string good = kPublished[0].sentence;
    const std::string cases[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n", // wrong digit
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4\r\n",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",      // no CR LF
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n",
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n",    // no checksum
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",  // no "$"
        "$G1GGA,1*00\r\n", "$GPGGA", "$", "",
    };
    for (const std::string& c : cases) {
        EXPECT_FALSE(NmeaVerifyChecksum(tString(c.c_str()))) << c;
        EXPECT_EQ(NmeaSentenceType(tString(c.c_str())), kNmeaUnknown) << c;
        EXPECT_EQ(NmeaSentenceType(c.data(), static_cast<i32>(c.size())), kNmeaUnknown) << c;
    }
    // Lower-case hex digits: a sentence whose checksum has letters.
    const std::string lower = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n";
    // The same sentence with *6A passes in kPublished, so the case of that one digit is the whole
    // difference.
    EXPECT_FALSE(NmeaVerifyChecksum(tString(lower.c_str())));
    EXPECT_EQ(NmeaSentenceType(tString(lower.c_str())), kNmeaUnknown);
    // Anything after the LF is ignored.
    EXPECT_TRUE(NmeaVerifyChecksum(tString((good + "tail").c_str())));
    // "WII" needs no checksum.
    EXPECT_EQ(NmeaSentenceType(tString("$GPWII,bad*00\r\n")), kNmeaWII);
}

// The fields are the message total and the message number. The number has to lie between 1 and the
// total, so "3,5", "3,0" and "0,1" are unknown. It can't exceed 4 either: "6,4" gives kNmeaGSV4,
// while "6,5" is unknown although 5 is within 6.
TEST(NmeaTest, SatelliteMessageNumbers) {
    struct Case {
        const char* fields;
        i32 type;
    };
    const Case cases[] = {
        {"3,2", kNmeaGSV1 + 1}, {"3,5", kNmeaUnknown}, {"3,0", kNmeaUnknown}, {"6,4", kNmeaGSV4},
        {"6,5", kNmeaUnknown},  {"1,1", kNmeaGSV1},    {"0,1", kNmeaUnknown}, {"2,-1", kNmeaUnknown},
        {"x,1", kNmeaUnknown},  {"", kNmeaUnknown},
    };
    for (const Case& c : cases) {
        tString s(("$GPGSV," + std::string(c.fields)).c_str());
        // A correct checksum on every case leaves the two fields as the only reason for
        // kNmeaUnknown.
        NmeaAppendChecksum(s);
        EXPECT_EQ(NmeaSentenceType(s), c.type) << c.fields;
    }
}

// Each successful call cuts text off the front of s, so the results depend on the order of the
// calls. The first one skips the address "$GPGGA" and returns "1"; the gap between two commas
// counts as an empty field of its own.
TEST(NmeaTest, NextFieldWalksTheFields) {
    tString s("$GPGGA,1,,3*00\r\n");
    tString field("junk");
    NmeaNextField(field, s);
    EXPECT_EQ(Utf8(field), "1");
    NmeaNextField(field, s);
    EXPECT_EQ(Utf8(field), "");
    NmeaNextField(field, s);
    EXPECT_EQ(Utf8(field), "3");
    const std::string rest = Utf8(s);
    NmeaNextField(field, s);
    EXPECT_EQ(Utf8(field), "");
    EXPECT_EQ(Utf8(s), rest); // unchanged once no comma is left

    // "b" has no comma, "*" or CR behind it and so isn't returned: the field comes back empty and
    // ",b" stays in the text. In the last case below, the CR is what makes "last" readable.
    tString noEnd("$GPXXX,a,b");
    NmeaNextField(field, noEnd);
    EXPECT_EQ(Utf8(field), "a");
    NmeaNextField(field, noEnd);
    EXPECT_EQ(Utf8(field), "");
    EXPECT_EQ(Utf8(noEnd), ",b");
    tString trailing("$GPXXX,");
    NmeaNextField(field, trailing);
    EXPECT_EQ(Utf8(trailing), "$GPXXX,");
    tString cr("$GPXXX,last\r\n");
    NmeaNextField(field, cr);
    EXPECT_EQ(Utf8(field), "last");
}

} // namespace

// The buffer form: "*" and the checksum appended when the buffer holds them and the NUL;
// otherwise the text is left as it was.
TEST(NmeaTest, AppendNmeaChecksumNeedsRoomForThreeCharactersAndTheNul) {
    struct tCase {
        const char* text;
        size_t capacity;
        bool appended;
        const char* after;
    };
    // "PBRMKEY,5" has 9 characters, so 9 + 3 + 1 = 13 is the smallest capacity that works and 12
    // is refused; the empty text needs 4. No CR LF is added, unlike NmeaAppendChecksum.
    for (const tCase& c : {tCase{"PBRMKEY,5", 32, true, "PBRMKEY,5*43"},
                           tCase{"PBRMKEY,5", 13, true, "PBRMKEY,5*43"},
                           tCase{"PBRMKEY,5", 12, false, "PBRMKEY,5"},
                           tCase{"", 4, true, "*00"},
                           tCase{"", 3, false, ""}}) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.capacity);
        char buffer[32] = {};
        std::strcpy(buffer, c.text);
        // Fills what lies behind the NUL with "#" so that a write past the capacity shows up.
        // Starting one byte earlier would destroy the NUL that ends the text.
        std::memset(buffer + std::strlen(c.text) + 1, '#', sizeof buffer - std::strlen(c.text) - 1);
        EXPECT_EQ(AppendNmeaChecksum(buffer, c.capacity), c.appended);
        EXPECT_STREQ(buffer, c.after);
        // Nothing is written past the capacity.
        for (size_t i = c.capacity; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << i;
    }
    // A text without its NUL inside the capacity is left alone.
    char unterminated[4] = {'A', 'B', 'C', 'D'};
    EXPECT_FALSE(AppendNmeaChecksum(unterminated, sizeof unterminated));
    EXPECT_EQ(std::string(unterminated, 4), "ABCD");
    EXPECT_FALSE(AppendNmeaChecksum(nullptr, 8));
}

} // namespace nmea_test
