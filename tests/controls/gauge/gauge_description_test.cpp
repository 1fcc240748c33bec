// Gauge descriptions: the record's defaults, the XML tag tree's value rules, the writer
// (escaping, the element limit, files on a FAT card read back by us and by mtools) and
// the stream form.
#include "controls/gauge/gauge_description.h"
#include "controls/gauge/gauge_presets.h"
#include "controls/gauge/gauge_xml_reader.h"
#include "controls/gauge/gauge_xml_writer.h"
#include "lib/serialize/serialize.h"
#include "storage/fat/fat.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace gauge_description_test {

namespace {

// The copy takes its length from the buffer, so it needs no terminator, and it is made while b
// still holds the bytes.
std::string Utf8(const tString& s) {
    const tByteBuffer b = s.ToUtf8();
    return std::string(reinterpret_cast<const char*>(b.Data()), b.Length());
}

// The sink handed to WriteGaugeXml. The context must be the std::string to fill. Each call
// appends, so a document delivered in several pieces comes out whole.
bool ToString(const void* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), length);
    return true;
}

// A failed write is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The caller then gets whatever reached the sink.
std::string WriteToString(const tGaugeDescription& d) {
    std::string out;
    EXPECT_TRUE(WriteGaugeXml(d, ToString, &out));
    return out;
}

// The record is taken by value, so the caller's start stays as it was and can serve many reads. A
// field the reader leaves alone comes back with start's value, which is how the tests tell "left"
// from "set".
tGaugeDescription Read(const std::string& doc, tGaugeDescription start = tGaugeDescription()) {
    EXPECT_TRUE(ReadGaugeXml(doc.data(), i32(doc.size()), start)) << doc;
    return start;
}

std::string Doc(const std::string& body) { return "<dialinfo>\n" + body + "\n</dialinfo>\n"; }

// The fields the XML form carries (the geometry fields and the kind are not written).
void ExpectSameXmlFields(const tGaugeDescription& a, const tGaugeDescription& b) {
    // Both copies get the same values in the fields the XML does not carry, and whole records are
    // then compared. A field added to the record is therefore checked as soon as operator== covers
    // it; one that the writer omits has to be levelled here too, or the round trips fail.
    tGaugeDescription x = a, y = b;
    for (tGaugeDescription* r : {&x, &y}) {
        r->kind = kGaugeKindDefault;
        r->dialWidth = r->dialHeight = r->needleX = r->needleY = 0;
        r->bezelThickness = r->minorTickRadius = r->majorTickRadius = r->needleLength = 0;
    }
    EXPECT_TRUE(x == y) << Utf8(a.dialText) << " / " << Utf8(b.dialText);
}

// A stream over a fixed block of memory, made either from bytes to be read or with an amount of
// room to write into. The base class works directly on the vector's storage, so the vector must
// not be resized after construction.
class tBytes : public tSerialize {
public:
    // Attach is called in the body because the base class is constructed before bytes_, whose
    // storage does not exist until then.
    explicit tBytes(std::vector<u8> bytes) : bytes_(std::move(bytes)) { Attach(bytes_.data(), i32(bytes_.size())); }
    explicit tBytes(i32 room) : bytes_(size_t(room)) { Attach(bytes_.data(), room); }
    // Only the part up to the write position is returned, so the unused room does not show in size
    // checks.
    std::vector<u8> Written() const { return {bytes_.begin(), bytes_.begin() + WritePosition()}; }

protected:
    // With no refill and no flush the block is all there is: reading past its end makes the stream
    // report ReadShort, which the cut test relies on.
    bool Refill(u8*) override { return false; }
    bool Flush() override { return false; }

private:
    std::vector<u8> bytes_;
};

// The index must lie in 0..GaugePresetCount() - 1, because GaugePreset gives null outside that
// range and the result is dereferenced here. The kind 100 + i keeps the records apart from the
// default kind, which the stream form writes without its fields.
tGaugeDescription Preset(i32 i) { return tGaugeDescription(u16(100 + i), *GaugePreset(i)); }

} // namespace

TEST(GaugeDescription, DefaultRecordHasEveryFieldSet) {
    const tGaugeDescription d;
    EXPECT_EQ(d.kind, kGaugeKindDefault);
    EXPECT_EQ(d.showTicks, 1);
    EXPECT_EQ(d.showUnits, 1);
    EXPECT_EQ(d.showBezel, 0);
    // Or-ing the values gives 0 only if each of them is 0, negative ones included, so one check
    // covers all six.
    EXPECT_EQ(d.angleStart | d.angleEnd | d.valueMinimum | d.valueMaximum | d.tickSpacing | d.majorTickSpacing, 0);
    EXPECT_EQ(d.tickStyle | d.needleDirection | d.needleType | d.dialStyle | d.transparency | d.colorScheme |
                  d.textPlacement,
              0);
    EXPECT_TRUE(d.lower == tGaugeThresholds());
    EXPECT_TRUE(d.upper == tGaugeThresholds());
}

TEST(GaugeDescription, PresetsCoverEveryStyle) {
    // Each vector has one slot per style the presets are expected to use, and the style value is
    // the index. The sizes have to grow with the presets: the reader accepts needle direction 2,
    // for example, but there are slots only for 0 and 1.
    std::vector<bool> tickStyles(5), needles(2), directions(2), dialStyles(2), schemes(2);
    bool transparent = false, thousands = false;
    for (i32 i = 0; i < GaugePresetCount(); ++i) {
        const tGaugeDescription d = Preset(i);
        EXPECT_EQ(d.kind, 100 + i);
        EXPECT_EQ(d.showBezel & d.showTicks & d.showUnits, 1);
        EXPECT_EQ(d.textPlacement, 1);
        EXPECT_LT(d.valueMinimum, d.valueMaximum) << GaugePreset(i)->name;
        tickStyles[size_t(d.tickStyle)] = needles[size_t(d.needleType)] = true;
        directions[size_t(d.needleDirection)] = dialStyles[size_t(d.dialStyle)] = true;
        schemes[size_t(d.colorScheme)] = true;
        transparent |= d.transparency > 0;
        thousands |= d.majorTickSpacing >= 1000;
    }
    for (const auto* seen : {&tickStyles, &needles, &directions, &dialStyles, &schemes})
        for (bool b : *seen) EXPECT_TRUE(b);
    EXPECT_TRUE(transparent);
    EXPECT_TRUE(thousands);
    EXPECT_EQ(GaugePreset(GaugePresetCount()), nullptr);
    EXPECT_EQ(GaugePreset(-1), nullptr);
}

TEST(GaugeXmlReader, ValueRules) {
    // The starting values differ from what a default record or a parsed 0 would give, so a field
    // that was left alone can be told from one that was reset.
    tGaugeDescription start;
    start.needleType = 1;
    start.transparency = 7;
    start.tickStyle = start.needleDirection = start.dialStyle = start.colorScheme = start.textPlacement = 1;
    start.angleStart = start.angleEnd = 5;
    start.lower.minimum[0] = 9;

    // Range-limited elements: a value beyond the limit or below 0 leaves the field.
    struct Limited {
        const char* tag;
        // A pointer to member lets one loop body test all the limited fields.
        i32 tGaugeDescription::*field;
        i32 limit;
    } const limited[] = {
        {"tickstyle", &tGaugeDescription::tickStyle, 4},       {"needledir", &tGaugeDescription::needleDirection, 2},
        {"needletype", &tGaugeDescription::needleType, 1},     {"dialstyle", &tGaugeDescription::dialStyle, 1},
        {"transparency", &tGaugeDescription::transparency, 100}, {"colorscheme", &tGaugeDescription::colorScheme, 1},
        {"textplacement", &tGaugeDescription::textPlacement, 3},
    };
    for (const Limited& l : limited) {
        SCOPED_TRACE(l.tag);
        const std::string tag = l.tag;
        auto element = [&](const std::string& v) { return Doc("<" + tag + ">" + v + "</" + tag + ">"); };
        // For transparency, with limit 100 and a start of 7, the four reads give 100, 7, 7 and 0.
        // Where the limit is 1 the start is already 1, so it is the last read, of 0, that shows
        // the element is stored at all.
        EXPECT_EQ(Read(element(std::to_string(l.limit)), start).*l.field, l.limit);
        EXPECT_EQ(Read(element(std::to_string(l.limit + 1)), start).*l.field, start.*l.field);
        EXPECT_EQ(Read(element("-1"), start).*l.field, start.*l.field);
        EXPECT_EQ(Read(element("0"), start).*l.field, 0);
    }
    EXPECT_EQ(Read(Doc("<needletype>2</needletype>"), start).needleType, 1);
    EXPECT_EQ(Read(Doc("<transparency>100</transparency>"), start).transparency, 100);
    EXPECT_EQ(Read(Doc("<transparency>101</transparency>"), start).transparency, 7);

    // Booleans: only "false", in any case, is 0.
    const std::pair<const char*, u8> booleans[] = {{"FALSE", 0}, {"false", 0}, {"False", 0}, {"0", 1},
                                                   {"", 1},      {"no", 1},    {"true", 1},  {"falsely", 1}};
    for (const auto& [text, want] : booleans) {
        SCOPED_TRACE(text);
        // The two elements have opposite defaults, bezel 0 and ticks 1. Between them they show
        // that a true value raises a 0 and a false one clears a 1, not merely that the default
        // survives.
        const tGaugeDescription d =
            Read(Doc(std::string("<showbezel>") + text + "</showbezel><showticks>" + text + "</showticks>"));
        EXPECT_EQ(d.showBezel, want);
        EXPECT_EQ(d.showTicks, want);
    }

    // Pairs and triples are zero unless complete.
    tGaugeDescription d = Read(Doc("<anglerange>30</anglerange>"), start);
    // The start had 5 in both angles. One number out of two yields neither 30 nor the old 5: the
    // whole pair becomes 0.
    EXPECT_EQ(d.angleStart, 0);
    EXPECT_EQ(d.angleEnd, 0);
    d = Read(Doc("<anglerange>-45,225</anglerange><valuerange>3,x</valuerange>"), start);
    EXPECT_EQ(d.angleStart, -45);
    EXPECT_EQ(d.angleEnd, 225);
    EXPECT_EQ(d.valueMinimum | d.valueMaximum, 0);
    d = Read(Doc("<threshmin><threshminlower>1,2</threshminlower><threshminupper>4,5,6</threshminupper></threshmin>"),
             start);
    // The lower triple has two of its three numbers, so all three become 0, including the 9 that
    // start had in the first. The complete upper triple beside it is stored as usual.
    EXPECT_TRUE(d.lower.minimum[0] == 0 && d.lower.minimum[1] == 0 && d.lower.minimum[2] == 0);
    EXPECT_TRUE(d.upper.minimum[0] == 4 && d.upper.minimum[1] == 5 && d.upper.minimum[2] == 6);
    d = Read(Doc("<showthresh><showthreshlower>0,7,-1</showthreshlower></showthresh>"));
    // The shown flags are reduced to 0 or 1: 0,7,-1 is read as 0,1,1.
    EXPECT_TRUE(d.lower.shown[0] == 0 && d.lower.shown[1] == 1 && d.lower.shown[2] == 1);

    // Decimals: leading blanks, sign, the rest ignored, 0 without digits; the elements
    // the writer leaves out are read; unknown elements are skipped with their content.
    d = Read(Doc("<bezelthickness>  -12px</bezelthickness><minortickradius>abc</minortickradius>"
                 "<majortickradius>+40</majortickradius><needlelength>33</needlelength>"
                 "<unknown><tickstyle>3</tickstyle></unknown><dialsize>120,80</dialsize>"
                 "<needlecenter>60,41</needlecenter>"),
             start);
    EXPECT_EQ(d.bezelThickness, -12);
    EXPECT_EQ(d.minorTickRadius, 0);
    EXPECT_EQ(d.majorTickRadius, 40);
    EXPECT_EQ(d.needleLength, 33);
    // 3 is a valid tick style, so the start's 1 can remain only because the element sits inside an
    // unknown one.
    EXPECT_EQ(d.tickStyle, 1);
    EXPECT_EQ(d.dialWidth, 120);
    EXPECT_EQ(d.dialHeight, 80);
    EXPECT_EQ(d.needleX, 60);
    EXPECT_EQ(d.needleY, 41);
}

TEST(GaugeXmlReader, DocumentsWithAndWithoutDeclarationReadAlike) {
    const std::string body = Doc("<dialtext>Speed &amp; &lt;log&gt; &quot;</dialtext><tickstyle>2</tickstyle>");
    const tGaugeDescription bare = Read(body);
    const tGaugeDescription declared = Read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    EXPECT_TRUE(bare == declared);
    // The reader turns the entities for ampersand, less-than and greater-than back into
    // characters, but leaves the one for the quotation mark as written. The writer does not escape
    // quotation marks, so texts containing them still read back equal.
    EXPECT_EQ(Utf8(bare.dialText), "Speed & <log> &quot;");
    EXPECT_EQ(bare.tickStyle, 2);
    tGaugeDescription d;
    EXPECT_FALSE(ReadGaugeXml("", 0, d));
    EXPECT_FALSE(ReadGaugeXml(nullptr, 4, d));
}

TEST(GaugeXmlWriter, OneRecordByteForByte) {
    // The same record is written to a card in gauge_card_test.cpp and compared with the same
    // committed engine.xml, so a change to these values has to be made in both tests and in the
    // file. The kind differs between the two tests, which does not matter because the XML does not
    // carry it.
    tGaugeDescription d = Preset(6);
    d.dialText = tString("RPM <x> & co");
    d.unitsText = tString("\xCE\xBB/min");
    d.imageName = tString("engine.bmp");
    d.showBezel = 0;
    const std::vector<u8> file = fattest::ReadFile(std::string(FF_GOLDEN_DIR) + "/../../controls/gauge/gauge_files/engine.xml");
    const std::string expected(file.begin(), file.end());
    // Without this check an empty file would be compared with the writer's output and hide the
    // real cause of the failure.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(WriteToString(d), expected);
}

TEST(GaugeXmlWriter, EscapesAndCutsTextsAtTheElementLimit) {
    struct Case {
        std::string text;
        std::string escaped;
    } const cases[] = {
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"&lt;", "&amp;lt;"},
        {"tab\there\nline", "tab here line"},
        {"\xCE\xB1\xE4\xB8\xAD", "\xCE\xB1\xE4\xB8\xAD"},
    };
    // The ampersand of a text that already looks like an entity is escaped again, so the reader
    // gives back the text as typed. Tabs and newlines become spaces and do not come back, but the
    // text stays on one line.
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(std::string(out, size_t(EscapeGaugeText(tString(c.text.c_str()), out, 64))), c.escaped);
    }
    // Cuts fall between whole characters and entities.
    char out[16];
    // The escaped text needs 2 + 5 = 7 bytes before the c. With room for 6 the entity is dropped
    // whole and the c, which would fit, is not pulled forward. With 7 the entity fills the room
    // exactly, so no byte is set aside for a terminator.
    EXPECT_EQ(std::string(out, size_t(EscapeGaugeText(tString("ab&c"), out, 6))), "ab");
    EXPECT_EQ(std::string(out, size_t(EscapeGaugeText(tString("ab&c"), out, 7))), "ab&amp;");
    EXPECT_EQ(std::string(out, size_t(EscapeGaugeText(tString("a\xE4\xB8\xAD"), out, 3))), "a");

    // A long text keeps its line within the limit and reads back as its whole-entity prefix.
    for (const char* unit : {"&", "\xE4\xB8\xAD", "ab<"}) {
        SCOPED_TRACE(unit);
        // The 6000 bytes must stay longer than kGaugeElementLimit, or nothing is cut and the lower
        // bound below fails.
        std::string text;
        while (text.size() < 6000) text += unit;
        tGaugeDescription d;
        d.dialText = tString(text.c_str());
        const std::string doc = WriteToString(d);
        const size_t start = doc.find("<dialtext>");
        // The first newline ends the element, since newlines within a text are written as spaces.
        const size_t end = doc.find('\n', start);
        EXPECT_LE(end - start, size_t(kGaugeElementLimit));
        // The longest indivisible piece is the five-byte ampersand entity, so a cut that uses the
        // room well leaves at most 4 bytes unused. A writer that stopped much earlier would fail
        // here.
        EXPECT_GT(end - start, size_t(kGaugeElementLimit) - 6);
        const tGaugeDescription back = Read(doc);
        const std::string got = Utf8(back.dialText);
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(text.compare(0, got.size(), got), 0);
        // Never half a character or half an entity.
        if (std::string(unit) != "ab<") {
            // The mixed unit is left out because a cut after its a or b is also a cut between
            // whole characters.
            EXPECT_EQ(got.size() % std::string(unit).size(), 0u);
        }
    }
}

TEST(GaugeXmlWriter, PresetsAndRandomRecordsReadBackEqual) {
    for (i32 i = 0; i < GaugePresetCount(); ++i) {
        SCOPED_TRACE(GaugePreset(i)->name);
        const tGaugeDescription d = Preset(i);
        ExpectSameXmlFields(Read(WriteToString(d)), d);
    }
    // Texts of ASCII, the three markup characters, Greek and CJK, up to lengths whose
    // escaped form reaches the limit (such texts are cut, so they compare as prefixes).
    const std::vector<std::string> alphabet = {"a", "Z", "7", " ", "<", ">", "&", ";", "\xCE\xB1", "\xCE\xA9",
                                               "\xE4\xB8\xAD", "\xE6\x96\x87", "\"", "'"};
    // The fixed seed makes a failing round repeatable. The draws depend on their order, so adding
    // or moving one changes all the records after it.
    std::mt19937 random(19);
    auto text = [&](size_t maxUnits) {
        std::string s;
        const size_t n = random() % (maxUnits + 1);
        for (size_t k = 0; k < n; ++k) s += alphabet[random() % alphabet.size()];
        return s;
    };
    // The conversion covers the full 32-bit range, negative numbers included, so the number
    // elements are tested for sign and extreme values.
    auto any = [&]() { return i32(random()); };
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        tGaugeDescription d;
        // Every tenth round allows up to 1300 units, each of up to five bytes once escaped. The
        // other rounds stay at 40, short enough to compare mostly whole texts.
        const size_t longest = round % 10 == 0 ? 1300 : 40;
        d.imageName = tString(text(longest).c_str());
        d.dialText = tString(text(longest).c_str());
        // At most 8 units, or 40 escaped bytes: the units text has no prefix comparison below and
        // must come back uncut.
        d.unitsText = tString(text(8).c_str());
        d.angleStart = any(), d.angleEnd = any(), d.valueMinimum = any(), d.valueMaximum = any();
        d.tickSpacing = any(), d.majorTickSpacing = any();
        d.showBezel = random() & 1, d.showTicks = random() & 1, d.showUnits = random() & 1;
        // The moduli follow the reader's limits, for example 0..100 for transparency and 0..3 for
        // text placement. A value beyond them would be ignored on reading and the records would
        // differ.
        d.tickStyle = i32(random() % 5), d.needleDirection = i32(random() % 3), d.needleType = i32(random() % 2);
        d.dialStyle = i32(random() % 2), d.transparency = i32(random() % 101), d.colorScheme = i32(random() % 2);
        d.textPlacement = i32(random() % 4);
        for (tGaugeThresholds* t : {&d.lower, &d.upper})
            for (i32 k = 0; k < kGaugeThresholdCount; ++k) t->shown[k] = random() & 1, t->minimum[k] = any(), t->maximum[k] = any();
        const std::string doc = WriteToString(d);
        tGaugeDescription back = Read(doc);
        for (auto [mine, theirs] : {std::pair{&d.imageName, &back.imageName}, std::pair{&d.dialText, &back.dialText}}) {
            // A cut text is a prefix; the rest compares whole.
            const std::string a = Utf8(*mine), b = Utf8(*theirs);
            // If the text read back were longer than the original, compare would also give a
            // nonzero result, so both a wrong character and an extra one fail here.
            ASSERT_EQ(a.compare(0, b.size(), b), 0);
            // The shortened text is taken over into the original, so that the whole-record
            // comparison below judges the remaining fields.
            if (a.size() != b.size()) *mine = *theirs;
        }
        ExpectSameXmlFields(back, d);
        // One bad round is enough to look into. A failure among the presets above also ends the
        // loop, after its first round.
        if (HasFailure()) break;
    }
}

namespace {

using namespace fattest;

constexpr u32 kCardSectors = 8320;

} // namespace

TEST(GaugeXmlWriter, FileOnACardReadsBackByteForByte) {
    FormattedCard card(kCardSectors);
    ASSERT_TRUE(card.mounted);
    tGaugeDescription d = Preset(0);
    d.dialText = tString("Speed <kn> & \xCE\xB1\xE4\xB8\xAD");
    ASSERT_TRUE(WriteGaugeFile("A:\\speed.xml", d));
    // The writer has to close its own file handle; the same count is checked after the failed
    // writes further down.
    EXPECT_EQ(FatOpenFileCount(), 0);
    const std::string expected = WriteToString(d);
    // Read back through the volume layer.
    const i16 h = FatOpen("A:\\speed.xml", kFatOpenRead);
    ASSERT_GE(h, 0);
    // Ten bytes more than expected, so that a file with extra bytes at its end is read as longer
    // and does not pass as equal.
    std::string got(expected.size() + 10, '\0');
    // A negative result is raised to 0, since as a size_t it would ask for an enormous string.
    got.resize(size_t(std::max(0, FatRead(h, got.data(), u32(got.size())))));
    FatClose(h);
    EXPECT_EQ(got, expected);
    tGaugeDescription back;
    ASSERT_TRUE(ReadGaugeXml(got.data(), i32(got.size()), back));
    ExpectSameXmlFields(back, d);
    // And by mtools, from the card image after an orderly release.
    FatDetachDrive(0);
    TempDir tmp;
    const std::string image = tmp / "card.img";
    WriteFile(image, card.device.Memory());
    std::string out;
    // The @@16384 gives mtools the byte offset in the image at which the file system starts.
    ASSERT_EQ(Shell("mtype -i " + Q(image) + "@@16384 ::speed.xml", &out), 0) << out;
    EXPECT_EQ(out, expected);
}

TEST(GaugeXmlWriter, AFullCardOrAFailingDeviceGivesFalse) {
    {
        // Each card lives in a block of its own, so it is gone before the next is made, and the
        // last two writes find no volume.
        FormattedCard card(kCardSectors);
        ASSERT_TRUE(card.mounted);
        // Everything but part of one cluster taken by a filler file.
        const u64 cluster = FatGetBytesPerCluster(0);
        const u64 free = FatGetFreeBytes(0);
        // The sizes are unsigned, so the subtraction for the filler would wrap round if less than
        // a cluster were free.
        ASSERT_GT(free, cluster);
        ASSERT_TRUE(PutFile("A:\\filler.bin", std::vector<u8>(size_t(free - cluster), 0x5A)));
        tGaugeDescription d = Preset(1);
        std::string longText(size_t(cluster) + 100, 'x');
        // Both text elements are filled, because each is cut at kGaugeElementLimit and the file
        // still has to outgrow the room left by the filler.
        d.dialText = tString(longText.c_str());
        d.imageName = tString(longText.c_str());
        EXPECT_FALSE(WriteGaugeFile("A:\\fuel.xml", d));
        EXPECT_EQ(FatOpenFileCount(), 0);
        // No partial file is left behind, and its room is free again: a short description
        // fits.
        EXPECT_FALSE(FatDelete("A:\\fuel.xml"));
        EXPECT_TRUE(WriteGaugeFile("A:\\fuel2.xml", Preset(1)));
    }
    {
        FormattedCard card(kCardSectors);
        ASSERT_TRUE(card.mounted);
        // The limit is set to the writes already made, so formatting and mounting have succeeded
        // and the failures begin with the gauge file.
        card.device.failAfterWrites = card.device.writes;
        EXPECT_FALSE(WriteGaugeFile("A:\\fail.xml", Preset(2)));
        EXPECT_EQ(FatOpenFileCount(), 0);
    }
    EXPECT_FALSE(WriteGaugeFile("A:\\nowhere.xml", Preset(2))); // no volume
    EXPECT_FALSE(WriteGaugeFile(nullptr, Preset(2)));
}

TEST(GaugeStream, RoundTripKindSevenAndCuts) {
    tGaugeDescription d = Preset(2);
    d.dialText = tString("Temp \xCE\xB1");
    d.imageName = tString("temp.bmp");
    d.showBezel = 1;
    d.showUnits = 0;
    tBytes out(4096);
    out << d;
    const std::vector<u8> bytes = out.Written();
    // The kind takes 2 bytes and four style fields 8. The dial text has 4 bytes ahead of its 7,
    // since the Greek letter takes two in UTF-8. The ranges take 24, and the image name ends the
    // record with 4 + 8. The total is 119.
    EXPECT_EQ(bytes.size(), 2u + 8 + 4 + 7 + 24 + 6 + 2 + 54 + 4 + 8);
    tBytes in(bytes);
    tGaugeDescription back;
    in >> back;
    EXPECT_FALSE(in.ReadShort());
    // Show ticks and the geometry are not part of the stream form; the default keeps them.
    EXPECT_TRUE(back == d);

    // A record of the default kind is written as its kind alone, 7 with the low byte first, and
    // its text is dropped.
    tGaugeDescription plain;
    plain.dialText = tString("not written");
    tBytes seven(64);
    seven << plain;
    EXPECT_EQ(seven.Written(), (std::vector<u8>{7, 0}));
    tBytes sevenIn(seven.Written());
    // The target is filled with other values first, so the comparison shows that reading the bare
    // kind resets the whole record.
    back = d;
    sevenIn >> back;
    EXPECT_TRUE(back == tGaugeDescription());

    // Every cut reads without fault and leaves every limited field in range.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        tBytes cut(std::vector<u8>(bytes.begin(), bytes.begin() + long(n)));
        tGaugeDescription r;
        cut >> r;
        // Each shorter length must be reported and the full one must not, which shows that the
        // reader needs exactly the bytes the writer produced.
        EXPECT_EQ(cut.ReadShort(), n < bytes.size()) << n;
        // As u32 a negative value becomes very large, so one comparison checks both ends of the
        // range.
        EXPECT_LE(u32(r.colorScheme), 1u);
        EXPECT_LE(u32(r.dialStyle), 1u);
    }
}

TEST(GaugeStream, OutOfRangeValuesLeaveTheirFields) {
    // Preset 0 has to keep an empty dial text: a text of n bytes would move the last three offsets
    // below by n.
    tGaugeDescription d = Preset(0);
    tBytes out(4096);
    out << d;
    std::vector<u8> bytes = out.Written();
    // Offsets of the 2-byte fields: dial style 2, transparency 4, colour scheme 6,
    // needle type 8; after the text (4 + 0 bytes) and 24 bytes of ranges: tick style 38,
    // needle direction 40, text placement 42.
    const std::pair<size_t, u16> bad[] = {{2, 2}, {4, 101}, {6, 5}, {8, 0xFFFF}, {38, 5}, {40, 3}, {42, 7}};
    for (const auto& [at, v] : bad) {
        // The low byte goes first, as in the stream form.
        bytes[at] = u8(v);
        bytes[at + 1] = u8(v >> 8);
    }
    tBytes in(bytes);
    tGaugeDescription r;
    in >> r;
    EXPECT_FALSE(in.ReadShort());
    EXPECT_EQ(r.dialStyle, 0);
    EXPECT_EQ(r.transparency, 0);
    EXPECT_EQ(r.colorScheme, 0);
    EXPECT_EQ(r.needleType, 0);
    EXPECT_EQ(r.tickStyle, 0);
    EXPECT_EQ(r.needleDirection, 0);
    EXPECT_EQ(r.textPlacement, 0);
    // The value range lies after four of the spoilt fields, so its correct maximum shows that a
    // refused value still uses up its two bytes and the reader stays in step.
    EXPECT_EQ(r.valueMaximum, d.valueMaximum);
}

} // namespace gauge_description_test
