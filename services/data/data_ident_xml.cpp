/*
 * Turns identity records into XML lines and fills them again from parsed elements. On the way out,
 * a writer sends one line at a time to the caller's sink, and a compound writer calls the writers
 * of its parts with the same sink and context. On the way in, tables tie element names to
 * handlers: a container's handler returns the record its children are to fill, a leaf's handler
 * parses its text into a field of that record. Contexts are untyped pointers, so each table fits
 * only the record type its handlers cast to.
 */
#include "services/data/data_ident_xml.h"

#include "services/data/data_catalogue.h"
#include "storage/fat_device/block_writer.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr i32 kLineBytes = 96;

// Pairs a sink with one line buffer that every formatted element reuses, so a sink must use or
// copy the bytes before it returns.
class tLines {
public:
    tLines(tXmlLineSink sink, void* context) : sink_(sink), context_(context) {}

    bool Plain(const char* text) { return Put(text, i32(std::strlen(text))); }
    // The value passes through a signed long. Where long has 32 bits, a type of 0xFFFFFFFF is
    // written as -1, which ReadDataTypeText turns back into 0xFFFFFFFF.
    bool Long(const char* tag, u32 v) {
        return Put(line_, std::snprintf(line_, sizeof line_, "<%s>%ld</%s>\n", tag, long(v), tag));
    }
    bool Int(const char* tag, u32 v) {
        return Put(line_, std::snprintf(line_, sizeof line_, "<%s>%d</%s>\n", tag, int(v), tag));
    }

private:
    // A null sink and a negative length (snprintf's error result) count as a refused line, which
    // ends the caller's && chain.
    bool Put(const char* bytes, i32 n) { return sink_ && n >= 0 && sink_(bytes, u32(n), context_); }

    tXmlLineSink sink_;
    void* context_;
    char line_[kLineBytes];
};

// Lower-case ASCII copy, cut to fit.
void Lower(const char* in, char* out, size_t room) {
    size_t i = 0;
    // The + 1 keeps the last place for the terminator: a room of 64 takes at most 63 characters.
    for (; in[i] && i + 1 < room; ++i) {
        const char c = in[i];
        out[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    out[i] = 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Leading blanks, an optional sign and digits, the rest ignored (as the other XML value
// readers do); false without digits. Beyond 64 bits of range it clamps.
bool ParseNumber(const char* text, i64* out) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    i64 v = 0;
    // Once v is above 2^40 further digits are skipped, so a long run of digits can't overflow it.
    // What remains is still larger than any limit passed to InRange, so such a number is refused
    // there.
    for (; *p >= '0' && *p <= '9'; ++p) v = v > (i64(1) << 40) ? v : v * 10 + (*p - '0');
    *out = negative ? -v : v;
    return true;
}

// The same, but the whole text must be the number (blanks around it allowed).
bool ParseWholeNumber(const char* text, i64* out) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    while (IsBlank(*p)) ++p;
    // The scan above checks only the form; ParseNumber then reads the value from the start. "12 V"
    // fails here because of the V, while ParseNumber alone would give 12.
    return *p == 0 && ParseNumber(text, out);
}

// The number when it lies in 0..limit.
bool InRange(const char* text, i64 limit, u32* out) {
    i64 v = 0;
    // "300" against a limit of 255 returns false with *out untouched, and the setter then skips
    // its assignment.
    if (!ParseNumber(text, &v) || v < 0 || v > limit) return false;
    *out = u32(v);
    return true;
}

// Makes an element handler: r is the record behind the context, v a scratch number, and the body
// decides whether anything is stored. The context is returned even when the text was refused, so a
// bad value costs only its own field.
#define FF_SETTER(name, type, body)              \
    void* name(const char* text, void* context) { \
        type& r = *static_cast<type*>(context);   \
        u32 v = 0;                                \
        body;                                     \
        return context;                           \
    }

// For the one-row tables: the children work on the same record the caller supplied.
void* PassOn(const char*, void* context) { return context; }
// These three step from a record to one of its members. The casts are unchecked, so a row may use
// one only where the context really is the type named in its cast.
void* DevicePart(const char*, void* context) { return &static_cast<tDeviceDataIdent*>(context)->device; }
void* DataPart(const char*, void* context) { return &static_cast<tDeviceDataIdent*>(context)->data; }
void* NamePart(const char*, void* context) { return &static_cast<tDeviceIdent*>(context)->devicename; }

// Limits are inclusive, and the casts to u8 come after the check, so 256 is refused instead of
// wrapping to 0.
FF_SETTER(SetDeviceClass, tDeviceIdent, if (InRange(text, tDeviceIdent::kDeviceClassLimit, &v)) r.deviceclass = v)
FF_SETTER(SetDeviceType, tDeviceIdent, if (InRange(text, tDeviceIdent::kDeviceTypeLimit, &v)) r.devicetype = v)
FF_SETTER(SetDeviceFlags, tDeviceIdent, if (InRange(text, tDeviceIdent::kDeviceFlagsLimit, &v)) r.deviceflags = u8(v))
FF_SETTER(SetSerialNumber, tDeviceIdent, if (InRange(text, 0xFFFFFFFFll, &v)) r.devicename.word0 = v)
FF_SETTER(SetUniqueId, tDeviceName, if (InRange(text, 0xFFFFFFFFll, &v)) r.SetUniqueId(v))
FF_SETTER(SetManufacturer, tDeviceName, if (InRange(text, tDeviceName::kManufacturerLimit, &v)) r.SetManufacturerCode(v))
FF_SETTER(SetInstance, tDeviceName, if (InRange(text, 255, &v)) r.instance = u8(v))
FF_SETTER(SetFunction, tDeviceName, if (InRange(text, 255, &v)) r.function = u8(v))
FF_SETTER(SetClassCode, tDeviceName, if (InRange(text, 255, &v)) r.classCode = u8(v))
FF_SETTER(SetSystemInstance, tDeviceName, if (InRange(text, 255, &v)) r.SetSystemInstance(v))
FF_SETTER(SetIndustryGroup, tDeviceName, if (InRange(text, 255, &v)) r.SetIndustryGroup(v))
FF_SETTER(SetReserved, tDeviceName, if (InRange(text, 255, &v)) r.SetReserved(v))
FF_SETTER(SetDataType, tDataIdent, (void)v; ReadDataTypeText(text, r))
FF_SETTER(SetDataInstance, tDataIdent, if (InRange(text, 255, &v)) r.datainstance = u8(v))
FF_SETTER(SetDataModifier, tDataIdent, if (InRange(text, 255, &v)) r.datamodifier = u8(v))
FF_SETTER(SetDataFlags, tDataIdent, if (InRange(text, 255, &v)) r.dataflags = u8(v | kDataFlagFromXml))

#undef FF_SETTER

} // namespace

// The row of nulls marks the end of the table, here and in the tables below; a new element goes
// before it.
const tXmlElement kDeviceNameChildren[] = {
    {"uniqueid", nullptr, SetUniqueId, nullptr},
    {"mancode", nullptr, SetManufacturer, nullptr},
    {"instance", nullptr, SetInstance, nullptr},
    {"function", nullptr, SetFunction, nullptr},
    {"classcode", nullptr, SetClassCode, nullptr},
    {"systeminstance", nullptr, SetSystemInstance, nullptr},
    {"industrygroup", nullptr, SetIndustryGroup, nullptr},
    {"reserved", nullptr, SetReserved, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// "serialnum" writes into the same devicename member that the "devicename" row hands to its
// children, so a serial number read after them replaces whatever they left in word 0.
const tXmlElement kDeviceIdentChildren[] = {
    {"deviceclass", nullptr, SetDeviceClass, nullptr},
    {"devicetype", nullptr, SetDeviceType, nullptr},
    {"serialnum", nullptr, SetSerialNumber, nullptr},
    {"deviceflags", nullptr, SetDeviceFlags, nullptr},
    {"devicename", kDeviceNameChildren, NamePart, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// A "datatype" given as a name also sets the modifier, so a "datamodifier" element has the last
// word only when it comes later. WriteDataIdentXml writes them in that order.
const tXmlElement kDataIdentChildren[] = {
    {"datatype", nullptr, SetDataType, nullptr},
    {"datainstance", nullptr, SetDataInstance, nullptr},
    {"datamodifier", nullptr, SetDataModifier, nullptr},
    {"dataflags", nullptr, SetDataFlags, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const tXmlElement kDeviceDataIdentChildren[] = {
    {"deviceident", kDeviceIdentChildren, DevicePart, nullptr},
    {"dataident", kDataIdentChildren, DataPart, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const tXmlElement kDeviceDataIdentXml[] = {
    {"devicedataident", kDeviceDataIdentChildren, PassOn, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kDeviceIdentXml[] = {
    {"deviceident", kDeviceIdentChildren, PassOn, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kDeviceNameXml[] = {
    {"devicename", kDeviceNameChildren, PassOn, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kDataIdentXml[] = {
    {"dataident", kDataIdentChildren, PassOn, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

void ReadDataTypeText(const char* text, tDataIdent& d) {
    i64 number = 0;
    // The range admits both the signed and the unsigned reading of 32 bits: -1 and 4294967295 both
    // store 0xFFFFFFFF.
    const bool isNumber = ParseWholeNumber(text, &number) && number >= -0x80000000ll && number <= 0xFFFFFFFFll;
    if (isNumber) {
        d.datatype = u32(number);
        // A catalogue number ends here and leaves the modifier alone. Any other number goes on,
        // and the search below sets the modifier for the type just stored.
        if (number >= 0 && number < kDataTypeCount) return;
    }
    char lowered[kXmlLineBytes];
    Lower(text, lowered, sizeof lowered);
    bool named = false;
    for (u32 t = 0; t < kDataTypeCount && !named; ++t) {
        char name[64];
        Lower(DataTypeName(0, t), name, sizeof name);
        // strstr finds an empty string in every text, so without the name[0] test the first
        // nameless type would win.
        if (name[0] && std::strstr(lowered, name)) {
            d.datatype = t;
            named = true;
        }
    }
    // A text that is neither a number nor holds a name changes nothing.
    if (!isNumber && !named) return;
    // Labels are compared from the start of the text, not from where the type name was found. For
    // the text "abd", the labels "ab" and "abc" both share 2 characters, and the strict > keeps
    // the earlier one. The first empty label ends the list.
    u32 best = 0;
    size_t bestShared = 0;
    for (u32 m = 0;; ++m) {
        char label[64];
        Lower(DataModifierLabel(0, d.datatype, m), label, sizeof label);
        if (!label[0]) break;
        size_t shared = 0;
        while (label[shared] && label[shared] == lowered[shared]) ++shared;
        if (shared > bestShared) {
            bestShared = shared;
            best = m;
        }
    }
    d.datamodifier = u8(best);
}

bool WriteDataIdentXml(const tDataIdent& d, tXmlLineSink sink, void* context) {
    tLines w(sink, context);
    // The chain runs left to right and stops at the first refused line, so after a false result
    // the sink may already hold an unfinished element.
    return w.Plain("<dataident>\n") && w.Long("datatype", d.datatype) && w.Long("datainstance", d.datainstance) &&
           w.Long("datamodifier", d.datamodifier) && w.Int("dataflags", u32(d.dataflags & ~kDataFlagRunTimeOnly)) &&
           w.Plain("</dataident>\n");
}

bool WriteDeviceNameXml(const tDeviceName& n, tXmlLineSink sink, void* context) {
    tLines w(sink, context);
    return w.Plain("<devicename>\n") && w.Long("uniqueid", n.UniqueId()) && w.Long("mancode", n.ManufacturerCode()) &&
           w.Long("instance", n.instance) && w.Long("function", n.function) && w.Long("classcode", n.classCode) &&
           w.Long("systeminstance", n.SystemInstance()) && w.Long("industrygroup", n.IndustryGroup()) &&
           w.Long("reserved", n.Reserved()) && w.Plain("</devicename>\n");
}

bool WriteDeviceIdentXml(const tDeviceIdent& d, tXmlLineSink sink, void* context) {
    tLines w(sink, context);
    // The nested writer makes its own tLines, so the two never share a line buffer.
    return w.Plain("<deviceident>\n") && WriteDeviceNameXml(d.devicename, sink, context) &&
           w.Long("deviceclass", d.deviceclass) && w.Long("devicetype", d.devicetype) &&
           w.Int("deviceflags", d.deviceflags) && w.Plain("</deviceident>\n");
}

bool WriteDeviceDataIdentXml(const tDeviceDataIdent& d, tXmlLineSink sink, void* context) {
    tLines w(sink, context);
    // True only if every line of both parts was accepted.
    return w.Plain("<devicedataident>\n") && WriteDeviceIdentXml(d.device, sink, context) &&
           WriteDataIdentXml(d.data, sink, context) && w.Plain("</devicedataident>\n");
}

bool WriteXmlToFile(const char* bytes, u32 length, void* context) {
    // The context must be a tXmlFileSink whose handle the caller has opened; closing it is also
    // the caller's task. A null writer gives false, which stops an XML writer at its first line.
    tXmlFileSink& f = *static_cast<tXmlFileSink*>(context);
    return f.writer && f.writer->Write(f.handle, bytes, length);
}
