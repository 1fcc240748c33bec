// The XML forms of the identities: the writers' lines, the element readers' rules, the
// "<datatype>" names, and random identities through our reader, libxml2 and the stream.
#include "lib/settings/device_ident.h"
#include "lib/settings/packed_options.h"
#include "lib/xml/xml_reader.h"
#include "services/data/data_ident_xml.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sink the writer hands its text to. The context is the string that collects it, and true asks
// the writer to go on; a false would end the writing.
bool Append(const char* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(bytes, length);
    return true;
}

// Returns the whole document as one string. A failed write is reported with EXPECT, since ASSERT
// cannot be used in a function that returns a value.
std::string Xml(const tDeviceDataIdent& d) {
    std::string out;
    EXPECT_TRUE(WriteDeviceDataIdentXml(d, Append, &out));
    return out;
}

// Reads a document through the given root table into the record.
template <class T>
void Read(const std::string& xml, const tXmlElement* root, T& into) {
    // The record is changed in place, so fields the document does not name keep what the caller
    // put there. A failed open leaves only this function, and the caller then compares an
    // unchanged record.
    tXmlReader reader;
    ASSERT_TRUE(reader.OpenMemory(xml.data(), i32(xml.size()), kXmlKeepFirstToken));
    reader.Parse(root, &into, nullptr, nullptr);
}

// The start record is taken by value: the caller's copy stays as it was, and the result shows
// which fields the elements changed.
tDataIdent ReadData(const std::string& children, tDataIdent start = {}) {
    Read("<dataident>" + children + "</dataident>", kDataIdentXml, start);
    return start;
}

tDeviceIdent ReadDevice(const std::string& children, tDeviceIdent start = {}) {
    Read("<deviceident>" + children + "</deviceident>", kDeviceIdentXml, start);
    return start;
}

tDeviceDataIdent Sample() {
    tDeviceDataIdent d;
    d.device.deviceclass = 1;
    d.device.devicetype = 10;
    // The first word packs two numbers: the low 21 bits are the unique id, here 7, and the upper
    // 11 the manufacturer code, 0xE0A00007 >> 21 = 0x705 = 1797. The last byte 0xC3 holds system
    // instance 3 in its low four bits, industry group 4 in the next three, and the reserved bit 1
    // on top.
    d.device.devicename = {0xE0A00007, 4, 130, 60, 0xC3};
    d.device.address = 0xFF;
    d.device.deviceflags = 3;
    // The order is type, modifier, instance, flags, so the modifier is 2 and the instance 4, while
    // the XML names the instance first.
    d.data = {70000, 2, 4, 0x13};
    return d;
}

TEST(DataIdentXml, WriterLines) {
    // The address 0xFF of the sample has no line in the output, and the name's packed numbers are
    // written out one by one.
    EXPECT_EQ(Xml(Sample()), "<devicedataident>\n"
                             "<deviceident>\n"
                             "<devicename>\n"
                             "<uniqueid>7</uniqueid>\n"
                             "<mancode>1797</mancode>\n"
                             "<instance>4</instance>\n"
                             "<function>130</function>\n"
                             "<classcode>60</classcode>\n"
                             "<systeminstance>3</systeminstance>\n"
                             "<industrygroup>4</industrygroup>\n"
                             "<reserved>1</reserved>\n"
                             "</devicename>\n"
                             "<deviceclass>1</deviceclass>\n"
                             "<devicetype>10</devicetype>\n"
                             "<deviceflags>3</deviceflags>\n"
                             "</deviceident>\n"
                             "<dataident>\n"
                             "<datatype>70000</datatype>\n"
                             "<datainstance>4</datainstance>\n"
                             "<datamodifier>2</datamodifier>\n"
                             "<dataflags>17</dataflags>\n" // 0x13 without the valid flag
                             "</dataident>\n"
                             "</devicedataident>\n");
}

TEST(DataIdentXml, RefusingSinkStopsTheWriter) {
    int lines = 0;
    // The lambda captures nothing, as the writer takes a plain function with a context pointer;
    // the count therefore travels through the context. Calls 1 and 2 are accepted, call 3 is
    // refused.
    auto refuseThird = [](const char*, u32, void* c) { return ++*static_cast<int*>(c) < 3; };
    EXPECT_FALSE(WriteDeviceDataIdentXml(Sample(), refuseThird, &lines));
    // Exactly three calls mean that the writer made no further one after the refusal.
    EXPECT_EQ(lines, 3);
}

TEST(DataIdentXml, DataFieldRules) {
    // No field starts at 0, so a field that was cleared can be told from one that was left alone.
    const tDataIdent start{4, 1, 2, 0x10};
    struct tCase {
        const char* xml;
        tDataIdent expected;
    };
    // A name sets type and modifier together, whatever its case: "Inside temp" gives 4 and 2.
    // Among the plain numbers, 5 and 7 keep the modifier 1, while 12 and -1 clear it. Instance,
    // modifier and flags must fit a byte, and a value outside is ignored, not cut. Flags replace
    // the old ones and gain 0x80, so 4 over 0x10 gives 0x84.
    const tCase cases[] = {
        {"<datatype>5</datatype>", {5, 1, 2, 0x10}},
        {"<datatype> 7 </datatype>", {7, 1, 2, 0x10}},
        {"<datatype>Depth</datatype>", {5, 0, 2, 0x10}},
        {"<datatype>12</datatype>", {12, 0, 2, 0x10}},
        {"<datatype>-1</datatype>", {0xFFFFFFFF, 0, 2, 0x10}},
        {"<datatype>Temp</datatype>", {4, 0, 2, 0x10}},
        {"<datatype>Outside Temp</datatype>", {4, 1, 2, 0x10}},
        {"<datatype>ENGINE ROOM TEMPERATURE</datatype>", {4, 3, 2, 0x10}},
        {"<datatype>Inside temp</datatype>", {4, 2, 2, 0x10}},
        {"<datatype>Internal Temp.</datatype>", {0, 0, 2, 0x10}},
        {"<datatype>Water Distance</datatype>", {7, 0, 2, 0x10}},
        {"<datatype>Voltage</datatype>", {2, 0, 2, 0x10}},
        {"<datatype>5 fathoms</datatype>", {4, 1, 2, 0x10}},  // not a number, no name: unchanged
        {"<datatype>Speed</datatype>", {4, 1, 2, 0x10}},      // type 3 has no name to find
        {"<datatype>12 depth</datatype>", {5, 0, 2, 0x10}},
        {"<datainstance>255</datainstance>", {4, 1, 255, 0x10}},
        {"<datainstance>256</datainstance>", {4, 1, 2, 0x10}},
        {"<datainstance>-1</datainstance>", {4, 1, 2, 0x10}},
        {"<datamodifier>9</datamodifier>", {4, 9, 2, 0x10}},
        {"<datamodifier>x</datamodifier>", {4, 1, 2, 0x10}},
        {"<dataflags>4</dataflags>", {4, 1, 2, 0x84}},
        {"<dataflags>255</dataflags>", {4, 1, 2, 0xFF}},
        {"<dataflags>256</dataflags>", {4, 1, 2, 0x10}},
        // The element order of the writer: explicit numbers override what a name gave.
        {"<datatype>Outside Temp</datatype><datamodifier>3</datamodifier>", {4, 3, 2, 0x10}},
    };
    // Each case reads into a fresh copy of start, so no case depends on the one before.
    for (const tCase& c : cases) EXPECT_EQ(ReadData(c.xml, start), c.expected) << c.xml;
}

TEST(DataIdentXml, DeviceFieldRules) {
    const tDeviceIdent blank;
    struct tCase {
        const char* xml;
        // Edits a copy of the blank device into the expected one. An empty body says that the
        // value is refused and nothing changes.
        void (*expect)(tDeviceIdent&);
    };
    // The blank name has all bits set, so a changed part shows against ones: unique id 5 gives
    // 0xFFE00005, and code 255 gives (255 << 21) | 0x1FFFFF = 0x1FFFFFFF. Some numbers are masked
    // and others refused: unique id 2097153 is 2^21 + 1 and becomes 1, but code 2048 is dropped.
    // System instance 18 keeps its low four bits, 2, while 256 no longer fits a byte and is
    // dropped.
    const tCase cases[] = {
        {"<deviceclass>4</deviceclass>", [](tDeviceIdent& d) { d.deviceclass = 4; }},
        {"<deviceclass>0</deviceclass>", [](tDeviceIdent& d) { d.deviceclass = 0; }},
        {"<deviceclass>5</deviceclass>", [](tDeviceIdent&) {}},
        {"<devicetype>15</devicetype>", [](tDeviceIdent& d) { d.devicetype = 15; }},
        {"<devicetype>16</devicetype>", [](tDeviceIdent&) {}},
        {"<deviceflags>15</deviceflags>", [](tDeviceIdent& d) { d.deviceflags = 15; }},
        {"<deviceflags>16</deviceflags>", [](tDeviceIdent&) {}},
        {"<serialnum>4294967294</serialnum>", [](tDeviceIdent& d) { d.devicename.word0 = 0xFFFFFFFE; }},
        {"<serialnum>4294967296</serialnum>", [](tDeviceIdent&) {}},
        {"<devicename><uniqueid>5</uniqueid></devicename>",
         [](tDeviceIdent& d) { d.devicename.word0 = 0xFFE00005; }},
        {"<devicename><uniqueid>2097153</uniqueid></devicename>", // low 21 bits only
         [](tDeviceIdent& d) { d.devicename.word0 = 0xFFE00001; }},
        {"<devicename><mancode>255</mancode></devicename>",
         [](tDeviceIdent& d) { d.devicename.word0 = 0x1FFFFFFF; }},
        {"<devicename><mancode>2047</mancode></devicename>", [](tDeviceIdent&) {}},
        {"<devicename><mancode>1000</mancode></devicename>",
         [](tDeviceIdent& d) { d.devicename.word0 = (1000u << 21) | 0x1FFFFF; }},
        {"<devicename><mancode>2048</mancode></devicename>", [](tDeviceIdent&) {}},
        {"<devicename><instance>7</instance><function>8</function><classcode>9</classcode></devicename>",
         [](tDeviceIdent& d) {
             d.devicename.instance = 7;
             d.devicename.function = 8;
             d.devicename.classCode = 9;
         }},
        {"<devicename><instance>256</instance></devicename>", [](tDeviceIdent&) {}},
        {"<devicename><systeminstance>18</systeminstance></devicename>", // low 4 bits
         [](tDeviceIdent& d) { d.devicename.systemAndIndustry = 0xF2; }},
        {"<devicename><systeminstance>256</systeminstance></devicename>", [](tDeviceIdent&) {}},
        {"<devicename><industrygroup>9</industrygroup></devicename>", // low 3 bits
         [](tDeviceIdent& d) { d.devicename.systemAndIndustry = 0x9F; }},
        {"<devicename><reserved>2</reserved></devicename>", // low bit
         [](tDeviceIdent& d) { d.devicename.systemAndIndustry = 0x7F; }},
        // A serial number after a unique id replaces it and the manufacturer code.
        {"<devicename><uniqueid>5</uniqueid><mancode>3</mancode></devicename><serialnum>123</serialnum>",
         [](tDeviceIdent& d) { d.devicename.word0 = 123; }},
    };
    for (const tCase& c : cases) {
        tDeviceIdent expected = blank;
        c.expect(expected);
        EXPECT_EQ(ReadDevice(c.xml), expected) << c.xml;
    }
}

TEST(DataIdentXml, UnknownElementsAndAddressAreLeftAlone) {
    tDeviceDataIdent d;
    // Neither the 0xFF of a blank device nor the 7 in the document, so both a reset and a read of
    // the address would show.
    d.device.address = 0;
    Read("<devicedataident><unknown><datatype>3</datatype></unknown><deviceident><address>7</address>"
         "</deviceident><dataident><datatype>3</datatype></dataident></devicedataident>",
         kDeviceDataIdentXml, d);
    EXPECT_EQ(d.device.address, 0);
    EXPECT_EQ(d.data.datatype, 3u);
}

// Leaf elements in document order, as libxml2 reads them.
void Leaves(xmlNode* node, std::vector<std::pair<std::string, std::string>>& out) {
    for (xmlNode* n = node; n; n = n->next) {
        // The line breaks between the elements arrive as text nodes and are passed over.
        if (n->type != XML_ELEMENT_NODE) continue;
        // An element is a leaf when none of its children is an element; its own text is a child
        // node too, so having children is not enough to decide.
        bool hasElement = false;
        for (xmlNode* c = n->children; c; c = c->next) hasElement |= c->type == XML_ELEMENT_NODE;
        if (hasElement) {
            Leaves(n->children, out);
        } else {
            // libxml2 returns an allocated copy, which the caller must release with xmlFree; the
            // strings are built from it first.
            xmlChar* text = xmlNodeGetContent(n);
            out.emplace_back(reinterpret_cast<const char*>(n->name), reinterpret_cast<const char*>(text));
            xmlFree(text);
        }
    }
}

std::vector<std::pair<std::string, std::string>> LibXmlLeaves(const std::string& xml) {
    std::vector<std::pair<std::string, std::string>> out;
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "ident.xml", nullptr, XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr);
    // A document that is not well formed gives no tree. The failure is already noted, and the
    // empty list makes the caller's comparison fail as well.
    if (!doc) return out;
    Leaves(xmlDocGetRootElement(doc), out);
    xmlFreeDoc(doc);
    return out;
}

tDeviceDataIdent RandomIdent(std::mt19937& rng) {
    // The limit itself can be drawn, so draw(4) gives 0 to 4.
    auto draw = [&](u32 limit) { return u32(std::uniform_int_distribution<u64>(0, limit)(rng)); };
    tDeviceDataIdent d;
    // Class, type and flags stay within what the element readers accept (4, 15 and 15); a larger
    // value would be ignored on reading and the round trip would not match.
    d.device.deviceclass = draw(4);
    d.device.devicetype = draw(15);
    d.device.deviceflags = u8(draw(15));
    d.device.devicename = {draw(0xFFFFFFFF), u8(draw(255)), u8(draw(255)), u8(draw(255)), u8(draw(255))};
    // All candidates are drawn before one is picked, so each identity uses up the same number of
    // draws. The mix covers small types, types beyond 16 bits, and the largest u32.
    const u32 types[] = {draw(7), 9, draw(70000), 0xFFFFFFFF, draw(0x7FFFFFFF)};
    d.data.datatype = types[draw(4)];
    d.data.datamodifier = u8(draw(255));
    d.data.datainstance = u8(draw(255));
    d.data.dataflags = u8(draw(255));
    return d;
}

TEST(DataIdentXml, RandomIdentitiesThroughXmlAndStream) {
    // The fixed seed repeats the same identities on each run, so a failure can be reproduced.
    std::mt19937 rng(2201);
    for (int i = 0; i < 300; ++i) {
        const tDeviceDataIdent written = RandomIdent(rng);
        const std::string xml = Xml(written);

        // Our reader, from the blank item an importer starts from.
        tDeviceDataIdent expected = written;
        expected.device.address = 0xFF; // not in XML
        // The writer leaves the valid flag out and the reader adds its own mark: 0x13 is written
        // as 17 and comes back as 0x91.
        expected.data.dataflags = u8((written.data.dataflags & ~kDataFlagValid) | kDataFlagFromXml);
        tDeviceDataIdent read;
        Read(xml, kDeviceDataIdentXml, read);
        ASSERT_EQ(read, expected) << xml;

        // libxml2 reads the same numbers.
        const tDeviceName& n = written.device.devicename;
        // The expected leaves stand in the writer's order, with the packed parts of the name taken
        // apart by its accessors. Checking them with a second parser finds an error that our
        // writer and reader share and that would cancel out in the round trip.
        const std::vector<std::pair<std::string, std::string>> leaves = {
            {"uniqueid", std::to_string(n.UniqueId())},
            {"mancode", std::to_string(n.ManufacturerCode())},
            {"instance", std::to_string(n.instance)},
            {"function", std::to_string(n.function)},
            {"classcode", std::to_string(n.classCode)},
            {"systeminstance", std::to_string(n.SystemInstance())},
            {"industrygroup", std::to_string(n.IndustryGroup())},
            {"reserved", std::to_string(n.Reserved())},
            {"deviceclass", std::to_string(written.device.deviceclass)},
            {"devicetype", std::to_string(written.device.devicetype)},
            {"deviceflags", std::to_string(written.device.deviceflags)},
            {"datatype", std::to_string(written.data.datatype)},
            {"datainstance", std::to_string(written.data.datainstance)},
            {"datamodifier", std::to_string(written.data.datamodifier)},
            {"dataflags", std::to_string(written.data.dataflags & ~kDataFlagValid)},
        };
        ASSERT_EQ(LibXmlLeaves(xml), leaves) << xml;

        // The stream: everything but the valid flag, and bit 63 of the NAME, which a
        // reader of a device takes from the blank device.
        tPackedOptions stream;
        stream << written;
        tDeviceDataIdent back;
        stream >> back;
        tDeviceDataIdent streamed = written;
        streamed.data.dataflags = u8(written.data.dataflags & ~kDataFlagValid);
        // The stream carries the type as a signed 16-bit number, which is widened again on
        // reading: 70000 comes back as 4464, 40000 as 0xFFFF9C40, and 0xFFFFFFFF unchanged.
        streamed.data.datatype = u32(i32(i16(written.data.datatype)));
        streamed.device.devicename.SetReserved(1);
        ASSERT_EQ(back, streamed);
        // The reader must not ask for more bytes than the writer put in, even when the values
        // happen to agree.
        ASSERT_FALSE(stream.ReadPastEnd());
    }
}

} // namespace
