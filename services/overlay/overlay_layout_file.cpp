/*
 * Turns a tOverlayLayout into XML, line by line through a sink, and fills one back from such text.
 * Reading is driven by nested element tables whose handlers share one tReadState: it collects an
 * item, then an array, and files the array in the layout under its instance. Values that are not
 * numbers leave defaults in place instead of failing the document. Scaling to 480 x 480 waits
 * until parsing is over, because the tables accept the screen and the arrays in either order.
 */
#include "services/overlay/overlay_layout_file.h"

#include "lib/xml/decimal_value.h"
#include "lib/xml/xml_reader.h"
#include "services/overlay/overlay_record.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kRoot[] = "overlaydata";
constexpr i32 kScreenUnits = 480;
constexpr i32 kMaxScreen = 32767;

// ---- Writing ---------------------------------------------------------------------------

class tLines {
public:
    tLines(tXmlLineSink sink, void* context) : sink_(sink), context_(context) {}

    bool Plain(const char* text) { return sink_(text, u32(std::strlen(text)), context_); }
    bool Number(const char* tag, long value) {
        char line[96];
        // snprintf returns the length the full line would need, so a result of 96 or more means
        // the line was cut, and it is refused instead of sent. The tag width with 480 makes a
        // 19-character line, newline included.
        const int n = std::snprintf(line, sizeof line, "<%s>%ld</%s>\n", tag, value, tag);
        return n > 0 && n < int(sizeof line) && sink_(line, u32(n), context_);
    }

private:
    tXmlLineSink sink_;
    void* context_;
};

// The identity goes straight to the sink and not through w, so w must have been built on the same
// sink and context. The chain stops at the first refused line.
bool WriteItem(tLines& w, const tOverlayItem& item, tXmlLineSink sink, void* context) {
    return w.Plain("<overlayitem>\n") && WriteDeviceDataIdentXml(item.ident, sink, context) &&
           w.Number("overlaysize", item.overlaysize) && w.Number("overlaystyle", item.overlaystyle) &&
           w.Number("overlayflags", item.overlayflags & ~kOverlayRunTimeFlags) && w.Number("x", item.x) &&
           w.Number("y", item.y) && w.Number("width", item.width) && w.Number("height", item.height) &&
           w.Plain("</overlayitem>\n");
}

// ---- Reading ---------------------------------------------------------------------------

// What the handlers fill: the layout, the array being read and its instance, the item
// being read.
struct tReadState {
    tOverlayLayout* layout;
    tOverlayItemArray array;
    // -1 marks an array that has named no instance yet; ArrayEnd drops such an array.
    i32 instance = -1;
    bool inArray = false;
    tOverlayItem item;
    bool rootSeen = false;
    bool failed = false;
};

tReadState& State(void* context) { return *static_cast<tReadState*>(context); }

// Only a whole decimal integer is a number; anything else leaves the field alone.
bool WholeNumber(const char* text, i32& out) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // Text left over refuses the whole value: 12px stops at the p and 4.5 at the point.
    if (*p) return false;
    if (p - start > 12) return false;
    out = ParseDecimalValue(start);
    return true;
}

// Common body of the number handlers: parses the text and lets apply store the value in the shared
// state. It returns null, as a number has no child elements that need a context.
template <class Apply>
void* Number(const char* text, void* context, Apply apply) {
    i32 v = 0;
    if (context && WholeNumber(text, v)) apply(State(context), v);
    return nullptr;
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
i16 Narrow(i32 v) { return i16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// ---- screen
void* ScreenWidth(const char* t, void* c) {
    // Kept as read, without clamping; ReadOverlayLayoutXml checks the range once parsing is over,
    // so 0 or 40000 fails the document.
    return Number(t, c, [](tReadState& s, i32 v) { s.layout->screenWidth = v; });
}
void* ScreenHeight(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.layout->screenHeight = v; });
}
const tXmlElement kScreenChildren[] = {
    {"width", nullptr, &ScreenWidth, nullptr},
    {"height", nullptr, &ScreenHeight, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- item
void* ItemSize(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.overlaysize = Narrow(v); });
}
void* ItemStyle(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.overlaystyle = Narrow(v); });
}
void* ItemFlags(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) {
        // Flags are bits, so 65536 is ignored and not clamped, which would set all sixteen. The
        // run-time bits are stripped here too, whatever the file holds.
        if (v >= 0 && v <= 0xFFFF) s.item.overlayflags = u16(v & ~kOverlayRunTimeFlags);
    });
}
void* ItemX(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.x = Narrow(v); });
}
void* ItemY(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.y = Narrow(v); });
}
void* ItemWidth(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.width = Narrow(v); });
}
void* ItemHeight(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.item.height = Narrow(v); });
}
void* ItemIdent(const char*, void* c) { return c ? &State(c).item.ident : nullptr; }

const tXmlElement kItemChildren[] = {
    {"devicedataident", kDeviceDataIdentChildren, &ItemIdent, nullptr},
    {"overlaysize", nullptr, &ItemSize, nullptr},
    {"overlaystyle", nullptr, &ItemStyle, nullptr},
    {"overlayflags", nullptr, &ItemFlags, nullptr},
    {"x", nullptr, &ItemX, nullptr},
    {"y", nullptr, &ItemY, nullptr},
    {"width", nullptr, &ItemWidth, nullptr},
    {"height", nullptr, &ItemHeight, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

void* ItemStart(const char*, void* c) {
    if (!c || !State(c).inArray) return nullptr;
    // A fresh item keeps the fields the file leaves out at their defaults, not at the previous
    // item's values.
    State(c).item = tOverlayItem();
    return c;
}
void ItemEnd(void* c) {
    if (!c) return;
    tReadState& s = State(c);
    if (s.array.Count() >= kOverlayMaxStoredItems) return; // items past 99 are skipped
    if (!s.array.Append(s.item)) s.failed = true;
}

// ---- array
void* ArrayInstance(const char* t, void* c) {
    return Number(t, c, [](tReadState& s, i32 v) { s.instance = v; });
}
const tXmlElement kArrayChildren[] = {
    {"instance", nullptr, &ArrayInstance, nullptr},
    {"overlayitem", kItemChildren, &ItemStart, &ItemEnd},
    {nullptr, nullptr, nullptr, nullptr},
};

void* ArrayStart(const char*, void* c) {
    if (!c) return nullptr;
    tReadState& s = State(c);
    s.array = tOverlayItemArray();
    s.instance = -1;
    s.inArray = true;
    return c;
}
void ArrayEnd(void* c) {
    if (!c) return;
    tReadState& s = State(c);
    s.inArray = false;
    // An array without an instance, or with one such as 16, is dropped without failing the
    // document.
    if (s.instance < 0 || s.instance >= kOverlayInstanceCount) return;
    tOverlayItemArray& target = s.layout->arrays[s.instance];
    // Blanking the target first makes a later array with the same instance replace the earlier
    // one, not add to it.
    target = tOverlayItemArray();
    target.Assign(s.array);
    target.instance = u16(s.instance);
    // Set for an array without items too, so importing it stores an empty array for that instance.
    s.layout->present[s.instance] = true;
    s.array = tOverlayItemArray();
}

// ---- root
const tXmlElement kRootChildren[] = {
    {"screen", kScreenChildren, [](const char*, void* c) { return c; }, nullptr},
    {"overlayarray", kArrayChildren, &ArrayStart, &ArrayEnd},
    {nullptr, nullptr, nullptr, nullptr},
};
void* RootStart(const char*, void* c) {
    if (c) State(c).rootSeen = true;
    return c;
}
const tXmlElement kTree[] = {
    {kRoot, kRootChildren, &RootStart, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// True when the text, less white space after it, ends with the root's end tag.
bool EndsWithRootEnd(const char* text, i32 length) {
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\n' || text[length - 1] == '\r' ||
                          text[length - 1] == '\t'))
        --length;
    static constexpr char kEnd[] = "</overlaydata>";
    const i32 n = i32(sizeof kEnd - 1);
    return length >= n && std::memcmp(text + length - n, kEnd, size_t(n)) == 0;
}

// Converts to 480 units, truncating toward zero: 100 on an 800-unit screen gives 100 * 480 / 800 =
// 60. The result is clamped, which matters for tiny screens: 100 on a 1-unit screen is 48000 and
// ends as 32767. The divisor must not be 0.
i16 Scale(i32 v, i32 from) {
    if (from == kScreenUnits) return Narrow(v);
    return Narrow(i32(i64(v) * kScreenUnits / from));
}

} // namespace

// Writes the screen size and the items as they stand, without scaling, so the caller must keep
// both in the same units.
bool WriteOverlayLayoutXml(const tOverlayLayout& layout, tXmlLineSink sink, void* context) {
    if (!sink) return false;
    tLines w(sink, context);
    bool ok = w.Plain("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") && w.Plain("<overlaydata>\n") &&
              w.Plain("<screen>\n") && w.Number("width", layout.screenWidth) &&
              w.Number("height", layout.screenHeight) && w.Plain("</screen>\n");
    for (i32 i = 0; ok && i < kOverlayInstanceCount; ++i) {
        if (!layout.present[i]) continue;
        const tOverlayItemArray& a = layout.arrays[i];
        ok = w.Plain("<overlayarray>\n") && w.Number("instance", i);
        for (i32 k = 0; ok && k < a.Count(); ++k) ok = WriteItem(w, *a.At(k), sink, context);
        ok = ok && w.Plain("</overlayarray>\n");
    }
    return ok && w.Plain("</overlaydata>\n");
}

bool ReadOverlayLayoutXml(const char* text, i32 length, tOverlayLayout& out) {
    if (!text || length <= 0 || length > kOverlayFileMaxBytes) return false;
    // Tested before parsing, because the handlers store each array as it closes and would accept a
    // file cut between two arrays.
    if (!EndsWithRootEnd(text, length)) return false;
    // A file without a screen element is taken as 480 x 480. Clearing every instance keeps a
    // reused layout from showing old arrays as present.
    out.screenWidth = kScreenUnits;
    out.screenHeight = kScreenUnits;
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        out.present[i] = false;
        out.arrays[i] = tOverlayItemArray();
    }
    tXmlReader reader;
    if (!reader.OpenMemory(text, length, kXmlKeepFirstToken)) return false;
    tReadState state;
    state.layout = &out;
    reader.Parse(kTree, &state, nullptr, nullptr);
    if (!state.rootSeen || state.failed) return false;
    // Also protects the divisions in Scale, whose divisor is one of these sizes.
    if (out.screenWidth < 1 || out.screenWidth > kMaxScreen || out.screenHeight < 1 ||
        out.screenHeight > kMaxScreen)
        return false;
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        if (!out.present[i]) continue;
        tOverlayItemArray& a = out.arrays[i];
        for (i32 k = 0; k < a.Count(); ++k) {
            tOverlayItem& item = *a.At(k);
            item.x = Scale(item.x, out.screenWidth);
            item.y = Scale(item.y, out.screenHeight);
            item.width = Scale(item.width, out.screenWidth);
            item.height = Scale(item.height, out.screenHeight);
        }
    }
    // The items are in the unit's units now.
    out.screenWidth = kScreenUnits;
    out.screenHeight = kScreenUnits;
    return true;
}
