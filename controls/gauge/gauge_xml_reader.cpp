/*
 * Fills a gauge record from XML by way of constant tables that pair element names with setter
 * functions. ReadGaugeXml hands the tree and the record to the XML reader, and each setter gets
 * the element's text together with the record as an untyped context. The setters parse and store
 * one element's value, then return the context. The tables nest from the root through the fields
 * to the threshold groups, and each closes with the row of nulls.
 */
#include "controls/gauge/gauge_xml_reader.h"

#include "kernel/heap.h"
#include "lib/xml/decimal_value.h"

#include <cstring>

namespace {

// The cast is unchecked: the context must be the tGaugeDescription that ReadGaugeXml passes to
// Parse.
tGaugeDescription& Record(void* context) { return *static_cast<tGaugeDescription*>(context); }

struct tEntity {
    const char* text;
    i32 length;
    char decoded;
};
// The lengths leave out the terminating zero and must match the texts, since they set both how
// much is compared and how much is skipped.
constexpr tEntity kEntities[] = {{"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}};

// Setters: each stores its field by the element's rule and hands the record on.
void* Nothing(const char*, void* context) { return context; }

// The first number sits in the low 32 bits and the second in the high 32. For 225 and 135 the
// packed value is 135 * 2^32 + 225. Going through unsigned types keeps a negative first number
// from disturbing the second.
void SetPair(const char* text, i32* first, i32* second) {
    const i64 packed = ParsePoint(text);
    *first = i32(u32(u64(packed)));
    *second = i32(u32(u64(packed) >> 32));
}

// Only the low 16 bits of each number are kept, so 65537 is stored as 1.
void SetPairU16(const char* text, u16* first, u16* second) {
    i32 a, b;
    SetPair(text, &a, &b);
    *first = u16(a);
    *second = u16(b);
}

void SetTriple(const char* text, i32* values) { ParsePoint3(text, &values[0], &values[1], &values[2]); }

// Parsed as numbers first, then reduced to 0 or 1: 0, 2, 1 gives 0, 1, 1.
void SetFlags(const char* text, u8* flags) {
    i32 v[kGaugeThresholdCount];
    SetTriple(text, v);
    for (i32 i = 0; i < kGaugeThresholdCount; ++i) flags[i] = v[i] != 0;
}

// A value past the limit leaves the field as it was: with limit 100, 101 is dropped and 100
// stored.
void Limited(const char* text, u32 limit, i32* field) { StoreWithinLimit(ParseDecimalValue(text), limit, field); }

// Gives each setter the signature the element tables need, with the record at hand as d. The body
// is one expression that may use text and d.
#define FF_GAUGE_SETTER(name, body)                   \
    void* name(const char* text, void* context) {     \
        tGaugeDescription& d = Record(context);       \
        body;                                         \
        return context;                               \
    }

FF_GAUGE_SETTER(SetDialSize, SetPairU16(text, &d.dialWidth, &d.dialHeight))
FF_GAUGE_SETTER(SetBezel, d.bezelThickness = ParseDecimalValue(text))
FF_GAUGE_SETTER(SetMinorRadius, d.minorTickRadius = ParseDecimalValue(text))
FF_GAUGE_SETTER(SetMajorRadius, d.majorTickRadius = ParseDecimalValue(text))
FF_GAUGE_SETTER(SetNeedleLength, d.needleLength = ParseDecimalValue(text))
FF_GAUGE_SETTER(SetNeedleCentre, SetPairU16(text, &d.needleX, &d.needleY))
FF_GAUGE_SETTER(SetImageName, d.imageName = DecodeGaugeText(text))
FF_GAUGE_SETTER(SetDialText, d.dialText = DecodeGaugeText(text))
FF_GAUGE_SETTER(SetUnitsText, d.unitsText = DecodeGaugeText(text))
FF_GAUGE_SETTER(SetAngles, SetPair(text, &d.angleStart, &d.angleEnd))
FF_GAUGE_SETTER(SetValues, SetPair(text, &d.valueMinimum, &d.valueMaximum))
FF_GAUGE_SETTER(SetTicks, SetPair(text, &d.tickSpacing, &d.majorTickSpacing))
FF_GAUGE_SETTER(SetShowBezel, d.showBezel = ParseBooleanValue(text))
FF_GAUGE_SETTER(SetShowTicks, d.showTicks = ParseBooleanValue(text))
FF_GAUGE_SETTER(SetShowUnits, d.showUnits = ParseBooleanValue(text))
FF_GAUGE_SETTER(SetTickStyle, Limited(text, kGaugeTickStyleLimit, &d.tickStyle))
FF_GAUGE_SETTER(SetNeedleDirection, Limited(text, kGaugeNeedleDirectionLimit, &d.needleDirection))
FF_GAUGE_SETTER(SetNeedleType, Limited(text, kGaugeNeedleTypeLimit, &d.needleType))
FF_GAUGE_SETTER(SetDialStyle, Limited(text, kGaugeDialStyleLimit, &d.dialStyle))
FF_GAUGE_SETTER(SetTransparency, Limited(text, kGaugeTransparencyLimit, &d.transparency))
FF_GAUGE_SETTER(SetColorScheme, Limited(text, kGaugeColorSchemeLimit, &d.colorScheme))
FF_GAUGE_SETTER(SetTextPlacement, Limited(text, kGaugeTextPlacementLimit, &d.textPlacement))
FF_GAUGE_SETTER(SetShownLower, SetFlags(text, d.lower.shown))
FF_GAUGE_SETTER(SetShownUpper, SetFlags(text, d.upper.shown))
FF_GAUGE_SETTER(SetMinimumLower, SetTriple(text, d.lower.minimum))
FF_GAUGE_SETTER(SetMinimumUpper, SetTriple(text, d.upper.minimum))
FF_GAUGE_SETTER(SetMaximumLower, SetTriple(text, d.lower.maximum))
FF_GAUGE_SETTER(SetMaximumUpper, SetTriple(text, d.upper.maximum))

#undef FF_GAUGE_SETTER

constexpr tXmlElement kEnd{nullptr, nullptr, nullptr, nullptr};

// The lower and upper sets have separate elements, each carrying the values of all three bands at
// once.
constexpr tXmlElement kShownRows[] = {
    {"showthreshlower", nullptr, SetShownLower, nullptr},
    {"showthreshupper", nullptr, SetShownUpper, nullptr},
    kEnd,
};
constexpr tXmlElement kMinimumRows[] = {
    {"threshminlower", nullptr, SetMinimumLower, nullptr},
    {"threshminupper", nullptr, SetMinimumUpper, nullptr},
    kEnd,
};
constexpr tXmlElement kMaximumRows[] = {
    {"threshmaxlower", nullptr, SetMaximumLower, nullptr},
    {"threshmaxupper", nullptr, SetMaximumUpper, nullptr},
    kEnd,
};

// The last three rows only group elements: they have no setter, and their child tables do the
// storing.
constexpr tXmlElement kFieldRows[] = {
    {"dialsize", nullptr, SetDialSize, nullptr},
    {"bezelthickness", nullptr, SetBezel, nullptr},
    {"minortickradius", nullptr, SetMinorRadius, nullptr},
    {"majortickradius", nullptr, SetMajorRadius, nullptr},
    {"needlelength", nullptr, SetNeedleLength, nullptr},
    {"needlecenter", nullptr, SetNeedleCentre, nullptr},
    {"imagename", nullptr, SetImageName, nullptr},
    {"dialtext", nullptr, SetDialText, nullptr},
    {"unitstext", nullptr, SetUnitsText, nullptr},
    {"anglerange", nullptr, SetAngles, nullptr},
    {"valuerange", nullptr, SetValues, nullptr},
    {"tickmarks", nullptr, SetTicks, nullptr},
    {"showbezel", nullptr, SetShowBezel, nullptr},
    {"showticks", nullptr, SetShowTicks, nullptr},
    {"showunits", nullptr, SetShowUnits, nullptr},
    {"tickstyle", nullptr, SetTickStyle, nullptr},
    {"needledir", nullptr, SetNeedleDirection, nullptr},
    {"needletype", nullptr, SetNeedleType, nullptr},
    {"dialstyle", nullptr, SetDialStyle, nullptr},
    {"transparency", nullptr, SetTransparency, nullptr},
    {"colorscheme", nullptr, SetColorScheme, nullptr},
    {"textplacement", nullptr, SetTextPlacement, nullptr},
    {"showthresh", kShownRows, nullptr, nullptr},
    {"threshmin", kMinimumRows, nullptr, nullptr},
    {"threshmax", kMaximumRows, nullptr, nullptr},
    kEnd,
};

// The root stores nothing itself; its setter only passes the record on for the field rows.
constexpr tXmlElement kRootRows[] = {
    {"dialinfo", kFieldRows, Nothing, nullptr},
    kEnd,
};

} // namespace

const tXmlElement* GaugeXmlTree() { return kRootRows; }

// Works in one pass over a temporary buffer. Null input or a failed allocation gives an empty
// text.
tString DecodeGaugeText(const char* utf8) {
    if (!utf8) return tString();
    const size_t n = std::strlen(utf8);
    // Decoding never lengthens the text, as 4 or 5 characters become one, so the input's length
    // plus the terminator is enough.
    char* decoded = static_cast<char*>(MemAlloc(n + 1));
    if (!decoded) return tString();
    size_t out = 0;
    for (size_t i = 0; i < n;) {
        bool matched = false;
        if (utf8[i] == '&') {
            for (const tEntity& e : kEntities) {
                // The comparison stops at the terminating zero, so an "&" close to the end is not
                // read past.
                if (std::strncmp(utf8 + i, e.text, size_t(e.length)) == 0) {
                    decoded[out++] = e.decoded;
                    // Skipping the whole entity keeps its result from being decoded again:
                    // "&amp;lt;" becomes "&lt;", not "<".
                    i += size_t(e.length);
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) decoded[out++] = utf8[i++];
    }
    decoded[out] = 0;
    tString text(decoded);
    MemFree(decoded);
    return text;
}

// Start from a default record unless old values should show through. True means that the document
// was opened, not that it set any field.
bool ReadGaugeXml(const char* text, i32 length, tGaugeDescription& record) {
    tXmlReader reader;
    // A refusal returns before the record is touched.
    if (!reader.OpenMemory(text, length, kXmlKeepFirstToken)) return false;
    reader.Parse(GaugeXmlTree(), &record, nullptr, nullptr);
    return true;
}
