// Received bytes into NMEA lines, and what each line means to the SerialServer.
#include "services/serial/nmea_input.h"
#include "services/serial/nmea_line_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two stages are tested apart: tNmeaLineBuilder cuts a byte stream into lines and hands them to a
// sink, and ClassifyNmeaLine decides what one finished line means. Lines runs a stream through a
// fresh builder in reads of a chosen size, while Classify passes one text straight to the second
// stage. The published sentence serves both, with its CR LF included because the classifier
// rejects a line without it.
const std::string kPublishedRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// A chunk of 0 means one read of everything. With empty bytes the chunk stays 0, but the loop is
// then never entered.
std::vector<std::string> Lines(const std::string& bytes, size_t chunk = 0) {
    std::vector<std::string> lines;
    tNmeaLineBuilder builder;
    // The lambda captures nothing, so the vector reaches it through the context pointer. Each line
    // is copied by its length, so it does not depend on the builder's memory afterwards.
    auto sink = [](void* context, const char* line, i32 length) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(line, size_t(length));
    };
    const u8* data = reinterpret_cast<const u8*>(bytes.data());
    if (chunk == 0) chunk = bytes.size();
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        builder.Feed(data + at, u32(std::min(chunk, bytes.size() - at)), sink, &lines);
    }
    return lines;
}

tNmeaLine Classify(const std::string& line) { return ClassifyNmeaLine(line.data(), i32(line.size())); }

TEST(NmeaLineBuilder, CutsLinesFromDollarToLineFeedWhateverTheReads) {
    // The explicit length 7 keeps the two leading zero bytes; taken as a C string, the literal
    // would be empty.
    const std::string stream = std::string("\0\0noise", 7) + kPublishedRmc + "junk" + kPublishedRmc;
    const std::vector<std::string> want = {kPublishedRmc, kPublishedRmc};
    EXPECT_EQ(Lines(stream), want);
    EXPECT_EQ(Lines(stream, 1), want) << "one byte per read";
    EXPECT_EQ(Lines(stream, 7), want);
}

TEST(NmeaLineBuilder, DollarRestartsAndOverlongLinesAreDropped) {
    // An unfinished line is dropped by the next "$".
    EXPECT_EQ(Lines("$GPRMC,1,2" + kPublishedRmc), std::vector<std::string>{kPublishedRmc});

    // 82 characters from "$" to LF pass; 83 do not, nor what follows up to the next "$".
    const std::string longest = "$" + std::string(79, 'A') + "\r\n";
    ASSERT_EQ(longest.size(), 82u);
    EXPECT_EQ(Lines(longest), std::vector<std::string>{longest});
    const std::string tooLong = "$" + std::string(80, 'A') + "\r\n";
    EXPECT_TRUE(Lines(tooLong).empty());

    // 300 bytes without a line end, then a good sentence: only the sentence.
    tNmeaLineBuilder builder;
    std::string flood = "$" + std::string(299, 'B');
    std::vector<std::string> lines;
    auto sink = [](void* context, const char* line, i32 length) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(line, size_t(length));
    };
    // The three Feed calls share one builder, so the flood's state carries over: the late CR LF
    // must not complete a line, and the next "$" must start a good one.
    builder.Feed(reinterpret_cast<const u8*>(flood.data()), u32(flood.size()), sink, &lines);
    builder.Feed(reinterpret_cast<const u8*>("\r\n"), 2, sink, &lines);
    builder.Feed(reinterpret_cast<const u8*>(kPublishedRmc.data()), u32(kPublishedRmc.size()), sink, &lines);
    EXPECT_EQ(lines, std::vector<std::string>{kPublishedRmc});
    // The dropped line counts once, not once per excess byte or per read.
    EXPECT_EQ(builder.Overlong(), 1u);
}

TEST(NmeaLineClassifier, PublishedRmcGivesItsSpeedOverGround) {
    const tNmeaLine line = Classify(kPublishedRmc);
    EXPECT_EQ(line.kind, tNmeaLineKind::kSpeedOverGround);
    EXPECT_EQ(line.knots, 22.4);
    const tNmeaLine second = Classify("$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n");
    EXPECT_EQ(second.kind, tNmeaLineKind::kSpeedOverGround);
    EXPECT_EQ(second.knots, 0.5);
}

TEST(NmeaLineClassifier, TableOfLines) {
    struct tCase {
        const char* name;
        std::string line;
        tNmeaLineKind kind;
    };
    // The checksum is the XOR of the characters between "$" and "*". Where a row changes the
    // content it carries a matching sum, so the content decides the result: status A to V flips
    // 0x41 ^ 0x56 = 0x17, and 6A becomes 7D.
    const tCase cases[] = {
        {"bad checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n",
         tNmeaLineKind::kRejected},
        {"lower-case hex", "$PBRMSNUM*0a\r\n", tNmeaLineKind::kRejected},
        {"no CR LF", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
         tNmeaLineKind::kRejected},
        {"LF only", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n",
         tNmeaLineKind::kRejected},
        {"no checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r\n",
         tNmeaLineKind::kRejected},
        {"status V", "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D\r\n",
         tNmeaLineKind::kIgnored},
        {"other sentence", "$GPGGA,1*4B\r\n", tNmeaLineKind::kIgnored},
        {"command", "$PBRMFOO*4B\r\n", tNmeaLineKind::kCommand},
        {"serial number", "$PBRMSNUM*08\r\n", tNmeaLineKind::kSerialNumberQuery},
        {"serial number with a field", "$PBRMSNUM,1*15\r\n", tNmeaLineKind::kSerialNumberQuery},
        {"longer command name", "$PBRMSNUMX*50\r\n", tNmeaLineKind::kCommand},
        {"empty", "", tNmeaLineKind::kRejected},
    };
    for (const tCase& c : cases) EXPECT_EQ(Classify(c.line).kind, c.kind) << c.name;
}

TEST(NmeaLineClassifier, RmcSpeedMustBeAPlainNumber) {
    // The same sentence with the speed field replaced, checksum recomputed.
    auto rmc = [](const std::string& speed) {
        std::string body = "GPRMC,123519,A,4807.038,N,01131.000,E," + speed + ",084.4,230394,003.1,W";
        u8 sum = 0;
        // The sum covers the body without "$" and "*", and is printed as two upper-case digits.
        // With a correct sum, only the speed field can decide the result.
        for (char c : body) sum ^= u8(c);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", unsigned(sum));
        return "$" + body + tail;
    };
    EXPECT_EQ(Classify(rmc("5.2")).knots, 5.2);
    EXPECT_EQ(Classify(rmc("12")).knots, 12.0);
    EXPECT_EQ(Classify(rmc(".5")).knots, 0.5);
    // Several of these would pass a strtod-style parser: "1e3", " 1" and "inf" in full, "1.2.3" up
    // to its second point. The sentence itself is well formed, so the result is ignored, not
    // rejected.
    for (const char* bad : {"", "-1.0", "1e3", "1.2.3", " 1", "inf", "."}) {
        EXPECT_EQ(Classify(rmc(bad)).kind, tNmeaLineKind::kIgnored) << "'" << bad << "'";
    }
}

} // namespace
