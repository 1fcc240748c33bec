// The sonar records' defaults and stream forms.
#include "sonar/records/sonar_records.h"

#include "host/identity/model.h"
#include "lib/text/text_table.h"

u8 SonarModelFlag() { return GetProductVariantFlag(); }

tSonarRecord5 DefaultRecord5(u32 preset) {
    // Preset 3 has the two channels' frequency indices the other way round: 2 and 0 instead of 0
    // and 2.
    tSonarRecord5 v = PresetRow(preset) == 3 ? tSonarRecord5{1, 2, 0, 1, 1, 0} : tSonarRecord5{1, 0, 2, 1, 1, 0};
    // d and e stay only on a one-channel model whose value word is set.
    if (!(GetProductChannelCount() < 2 && LoadProductFeatures() != 0)) v.d = v.e = 0;
    return v;
}

tSonarRecord6 DefaultRecord6(u32 preset) {
    // A set model flag turns automatic sensitivity off for every preset, so the rows below matter
    // only when the flag is 0.
    if (SonarModelFlag() != 0) return {0, 0, 0};
    switch (PresetRow(preset)) {
    case 3: return {1, 1, 1};
    case 7: return {1, 2, 0};
    default: return {1, 1, 0};
    }
}

// With the flag clear, rows 5 and 7 get chart speed 7 and ping speed 1, row 1 gets speed 8 with
// ping speed 1, and the others 8 and 0. A set flag ignores the preset and ends the range at 60
// instead of 100.
tSonarRecord7 DefaultRecord7(u32 preset) {
    if (SonarModelFlag() != 0) return {1, 8, 0.0f, 60.0f, 1, 0.0f};
    const u32 row = PresetRow(preset);
    const bool fast = row == 5 || row == 7;
    return {1, u16(fast ? 7 : 8), 0.0f, 100.0f, 1, (fast || row == 1) ? 1.0f : 0.0f};
}

tSonarColourTable DefaultColourTable() {
    const bool set = SonarModelFlag() != 0;
    tSonarColourTable v;
    for (int i = 0; i < 3; ++i) {
        v.a[i] = set ? 9 : 0;
        v.b[i] = set ? 10 : 1;
    }
    return v;
}

tSonarRecord77 DefaultRecord77() {
    // Only a flag of exactly 1 gives 100; the other defaults here treat every nonzero flag alike.
    // The third words stay 0.
    const u16 level = SonarModelFlag() == 1 ? 100 : 95;
    tSonarRecord77 v;
    for (int i = 0; i < 6; ++i) v.offset[i] = v.sensitivity[i] = level;
    return v;
}

tString DefaultPresetName(u32 language, u32 preset) {
    // The text numbers of the eight names must follow each other in preset order: preset 3 reads
    // kTextPresetGeneralUse + 3, and preset 8 falls back to the first.
    return TextString(language, kTextPresetGeneralUse + PresetRow(preset));
}

tSonarPresetNames DefaultPresetNames(u32 language) {
    tSonarPresetNames v;
    for (u32 i = 0; i < kSonarPresetCount; ++i) v.name[i] = DefaultPresetName(language, i);
    return v;
}

namespace {

// The decoders count on the short state lasting once a read has run out. That is why their loops
// can ignore what ReadFields returns and test once at the end.
bool Complete(const tPackedOptions& in) { return !in.ReadShort(); }

// Reads fields in order up to the first that the content cannot fill: that one and the
// ones after it keep their values (the stream would otherwise hand a later field the
// bytes left of a cut one).
template <class... T>
bool ReadFields(tPackedOptions& in, T&... fields) {
    ((Complete(in) ? void(in >> fields) : void()), ...);
    return Complete(in);
}

} // namespace

void EncodeRecord5(const tSonarRecord5& v, tPackedOptions& out) {
    out << v.a << v.b << v.c << v.d << v.e << v.f;
}
// Bytes left over after the last field do not count as an error, so the notify byte that
// SetRecord5 appends is accepted unread.
bool DecodeRecord5(tPackedOptions& in, tSonarRecord5& v) {
    ReadFields(in, v.a, v.b, v.c, v.d, v.e, v.f);
    return Complete(in);
}

void EncodeRecord6(const tSonarRecord6& v, tPackedOptions& out) {
    // The three zero words hold places in the stored form and have no member. Dropping one would
    // shift the fields after it for DecodeRecord6.
    out << u16(0) << v.automaticSensitivity << u16(0) << u16(0) << v.second << v.third;
}
bool DecodeRecord6(tPackedOptions& in, tSonarRecord6& v) {
    u16 unused = 0;
    // The placeholders are read into one scratch variable, just to move the stream on to the next
    // real field.
    ReadFields(in, unused, v.automaticSensitivity, unused, unused, v.second, v.third);
    return Complete(in);
}

void EncodeRecord7(const tSonarRecord7& v, tPackedOptions& out) {
    out << v.sonarOn << v.chartSpeed << v.rangeStart << v.rangeEnd << v.flag << v.pingSpeed;
}
// Content that ends after rangeEnd leaves flag and pingSpeed as the caller set them and returns
// false, which makes GetSonarRecord store a full record again.
bool DecodeRecord7(tPackedOptions& in, tSonarRecord7& v) {
    ReadFields(in, v.sonarOn, v.chartSpeed, v.rangeStart, v.rangeEnd, v.flag, v.pingSpeed);
    return Complete(in);
}

void EncodeSimulation(const tSonarSimulation& v, tPackedOptions& out) {
    out << v.simulate << v.fileIndex << v.third;
}
bool DecodeSimulation(tPackedOptions& in, tSonarSimulation& v) {
    ReadFields(in, v.simulate, v.fileIndex, v.third);
    return Complete(in);
}

void EncodeColourTable(const tSonarColourTable& v, tPackedOptions& out) {
    // Stored pair by pair (a0, b0, a1, b1, a2, b2), unlike the two separate arrays in memory.
    for (int i = 0; i < 3; ++i) out << v.a[i] << v.b[i];
}
bool DecodeColourTable(tPackedOptions& in, tSonarColourTable& v) {
    for (int i = 0; i < 3; ++i) ReadFields(in, v.a[i], v.b[i]);
    return Complete(in);
}

namespace {
// Shared by writer and reader so that they cannot drift apart. The first stored byte is member 2,
// the fourth member 4 and the fifth member 3.
constexpr int kRecord16Order[7] = {2, 0, 1, 4, 3, 5, 6};
} // namespace

void EncodeRecord16(const tSonarRecord16& v, tPackedOptions& out) {
    for (int m : kRecord16Order) out << v.member[m];
}
bool DecodeRecord16(tPackedOptions& in, tSonarRecord16& v) {
    for (int m : kRecord16Order) ReadFields(in, v.member[m]);
    return Complete(in);
}

// The fields come to 2 + 1 + 1 + 256 * 3 = 772 bytes, the value of kSonarPaletteBytes.
void EncodePalette(const tSonarPalette& v, tPackedOptions& out) {
    out << v.index << v.first << v.second;
    for (const auto& colour : v.rgb) out << colour[0] << colour[1] << colour[2];
}
bool DecodePalette(tPackedOptions& in, tSonarPalette& v) {
    ReadFields(in, v.index, v.first, v.second);
    for (auto& colour : v.rgb) ReadFields(in, colour[0], colour[1], colour[2]);
    return Complete(in);
}

void EncodePalettes(const tSonarPalettes& v, tPackedOptions& out) {
    for (const tSonarPalette& p : v.palette) EncodePalette(p, out);
}
bool DecodePalettes(tPackedOptions& in, tSonarPalettes& v) {
    // The results can be ignored: after a cut in the second palette, the third reads nothing and
    // keeps its values, and the final test reports the failure.
    for (tSonarPalette& p : v.palette) DecodePalette(in, p);
    return Complete(in);
}

void EncodeRecord77(const tSonarRecord77& v, tPackedOptions& out) {
    // Each entry is stored as offset, sensitivity, third. Channel 1 with k = 2 is entry 1 * 3 + 2
    // = 5, the last.
    for (int i = 0; i < 6; ++i) out << v.offset[i] << v.sensitivity[i] << v.third[i];
}
bool DecodeRecord77(tPackedOptions& in, tSonarRecord77& v) {
    for (int i = 0; i < 6; ++i) ReadFields(in, v.offset[i], v.sensitivity[i], v.third[i]);
    return Complete(in);
}

void EncodeRecord94(const tSonarRecord94& v, tPackedOptions& out) {
    for (u16 w : v.value) out << w;
}
bool DecodeRecord94(tPackedOptions& in, tSonarRecord94& v) {
    for (u16& w : v.value) ReadFields(in, w);
    return Complete(in);
}

void EncodePresetNames(const tSonarPresetNames& v, tPackedOptions& out) {
    for (const tString& name : v.name) out << name;
}
bool DecodePresetNames(tPackedOptions& in, tSonarPresetNames& v) {
    for (tString& name : v.name) {
        // A byte count past 1024 would read as an empty name and misplace the names after
        // it: the record is damaged.
        u8 count[4] = {};
        // Peek leaves the count in the stream, because reading the name below needs it again.
        // Fewer than four bytes left means that the names ended early.
        if (!in.Peek(count, 4)) return false;
        // The count is little-endian: bytes 0, 4, 0, 0 give 1024, which is still accepted, and 1,
        // 4, 0, 0 give 1025, which is refused.
        const u32 bytes = u32(count[0]) | u32(count[1]) << 8 | u32(count[2]) << 16 | u32(count[3]) << 24;
        if (bytes > kMaxPresetNameBytes) return false;
        ReadFields(in, name);
        // Catches a count within the limit that is larger than what is left. Names already read
        // stay in v, and GetSonarRecord writes them back with the defaults of the rest.
        if (!Complete(in)) return false;
    }
    return true;
}

void EncodeWord(u32 v, tPackedOptions& out) { out << v; }
bool DecodeWord(tPackedOptions& in, u32& v) {
    ReadFields(in, v);
    return Complete(in);
}
