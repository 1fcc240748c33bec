// Masked edits under random masks, texts, hints, character sets and keys: the input
// gives up to 10 field records of any kind and length (kinds outside the table too), a
// character set (outside 0..27 too), a text and a hint built from an alphabet of the
// awkward cases (literal characters, blanks, case pairs, Greek, Cyrillic, CJK, raw
// codes), then a list of operations: the four arrow keys down and up, Enter (edit mode
// toggling), Exit, new texts (fit 0 and 1), trimming, the mask's own text, moving to the
// end, and drawing on a small canvas. After each step:
//  - charIndex holds one entry per character of the text, the cursor lies inside it;
//  - every entry is a position in its kind's string, empty, or 0 for literals;
//  - at the end no block of the heap arena is left behind.
// Number and time edits take random values and formats the same way.
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/custom_edit.h"
#include "controls/masked_edit/number_edit.h"
#include "controls/masked_edit/time_edit.h"
#include "fuzz/fuzz_input.h"
#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/heap.h"
#include "kernel/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr i32 kMaxChars = 80;
constexpr i32 kMaxOperations = 60;

constexpr u16 kAlphabet[] = {' ', '0', '1', '9', ':', '.', '-', '+', 'a', 'z', 'A', 'Z', 'N', 'S', '\'', '!',
                             '*', 0x00E9, 0x00C9, 0x00DF, 0x03B1, 0x0391, 0x03C2, 0x0434, 0x0414, 0x5357,
                             0x4E0A, 0, 10, 0xFFFF};

void IgnoreTrace(const char*) {}

tString TextFrom(tFuzzInput& in) {
    tString text;
    const i32 n = in.Small(0, kMaxChars);
    while (text.Length() < n && !in.AtEnd()) {
        const u8 b = in.Byte();
        if (b < 0xF0) text.Append(kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])]);
        else text.Append(u16(in.Byte() << 8 | in.Byte()));
    }
    return text;
}

u32 KindFrom(tFuzzInput& in) {
    const u8 b = in.Byte();
    if (b < 0xE0) {
        const u32 k = b % 18; // 0..15, 16 (invalid) and 17 (literal)
        return k;
    }
    return in.Raw();
}

void CheckInvariants(const tMaskEditControl& e) {
    const i32 n = e.editText.Length();
    Check(e.charIndexCount == n);
    Check(e.cursor >= 0 && (n == 0 ? e.cursor == 0 : e.cursor < n));
    Check(e.fieldCount >= 0 && e.fieldCount <= kMaxMaskFields);
    for (i32 i = 0; i < n; ++i) {
        const u32 v = e.charIndex.Data()[i];
        Check(v == tMaskEditControl::kEmptyPosition || v < 1024);
    }
    Check(e.hScroll >= 0);
}

void Operate(tFuzzInput& in, tMaskEditControl& e) {
    for (i32 op = 0; op < kMaxOperations && !in.AtEnd(); ++op) {
        const u8 b = in.Byte();
        switch (b % 16) {
        case 0: e.OnDownKey(1), e.OnDownKey(0); break;
        case 1: e.OnUpKey(1), e.OnUpKey(0); break;
        case 2: e.OnLeftKey(1), e.OnLeftKey(0); break;
        case 3: e.OnRightKey(1), e.OnRightKey(0); break;
        case 4: e.OnRightKey(1); break;
        case 5: e.SetEditMode(e.editMode ? 0 : 1); break;
        case 6: e.CancelEdit(); break;
        case 7: e.SetMaskedText(TextFrom(in), in.Byte() & 1); break;
        case 8: e.SetHint(TextFrom(in)); break;
        case 9: (void)e.GetTrimmedText(); (void)e.GetFieldText(); break;
        case 10: e.ResetFromMask(); break;
        case 11: e.MoveCursorToEnd(); break;
        case 12: e.SetCharSet(in.Byte() < 0xF0 ? u32(in.Byte() % 30) : in.Raw()); break;
        case 13: e.upperCase = in.Byte() & 1; e.autoFill = in.Byte() & 1; e.blockCursor = in.Byte() & 1; break;
        case 14: e.SetFocus(in.Byte() & 1); e.SetCaptionWidth(in.Small(-10, 120)); e.Draw(in.Byte() & 1); break;
        case 15: e.SetTextPlain(TextFrom(in)); break;
        }
        CheckInvariants(e);
    }
}

void Exercise(const uint8_t* data, size_t size, tGraphicStream& stream) {
    tFuzzInput in(data, size);
    const tPoint16 at{i16(in.Small(-20, 100)), i16(in.Small(-20, 100))};
    const tSize16 box{u16(in.Small(0, 300)), u16(in.Small(0, 60))};
    const u8 kind = in.Byte() % 3;
    if (kind == 0) {
        auto* e = new tCustomEdit(at, box, stream, in.Byte() & 1);
        if (!e) return;
        tMaskField fields[kMaxMaskFields];
        const i32 n = in.Small(0, kMaxMaskFields + 1);
        for (i32 i = 0; i < n && i < kMaxMaskFields; ++i) {
            fields[i].kind = KindFrom(in);
            fields[i].length = i16(in.Byte() < 0xF0 ? in.Small(-1, 12) : i32(in.Raw()));
            fields[i].minimum = i32(in.Raw());
            fields[i].maximum = in.Byte() < 0x80 ? in.Small(-2, 40) : i32(in.Raw());
            fields[i].character = kAlphabet[in.Byte() % (sizeof kAlphabet / sizeof kAlphabet[0])];
        }
        e->SetText(TextFrom(in), in.Byte() & 1); // the caption
        e->SetFields(fields, n < kMaxMaskFields ? n : kMaxMaskFields);
        e->SetCharSet(in.Small(0, 29));
        e->SetMaskedText(TextFrom(in), 1);
        e->SetHint(TextFrom(in));
        CheckInvariants(*e);
        Operate(in, *e);
        delete e;
    } else if (kind == 1) {
        auto* e = new tNumberEdit(at, box, stream, nullptr, nullptr, 0);
        if (!e) return;
        e->leftAligned = in.Byte() & 1;
        e->SetRange(i32(in.Raw()), i32(in.Raw()), in.Small(-1, 11), in.Byte() & 1);
        CheckInvariants(*e);
        if (in.Byte() & 1) e->SetValue(i32(in.Raw()));
        else {
            const u32 bits = in.Raw();
            f32 v;
            std::memcpy(&v, &bits, sizeof v);
            e->SetFloatValue(v);
        }
        CheckInvariants(*e);
        Operate(in, *e);
        (void)e->GetValue();
        (void)e->GetFloatValue();
        delete e;
    } else {
        auto* e = new tTimeEdit(at, box, stream, in.Byte() & 1);
        if (!e) return;
        e->SetFormat(in.Small(0, 4));
        CheckInvariants(*e);
        Operate(in, *e);
        delete e;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tGraphicStream* stream = [] {
        SetTraceSink(&IgnoreTrace);
        GraphicsServer().Reset();
        CreateScreenBuffer();
        BuildMaskCharSets();
        // Held for the whole run: controls count their references to it.
        static tGraphicStreamRef held;
        held.Assign(new tGraphicStream);
        tGraphicStream* s = held.Get();
        static tResourceHandle handle;
        const tCanvasSize canvasSize{160, 60};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        if (tInterfaceGraphics().CreateCanvas(&canvasSize, &mask, &kind, &bpp8, &handle) == 0) {
            s->AttachCanvas(handle);
            s->SetEnabled(1);
        }
        return s;
    }();
    if (size > 4096) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size, *stream);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
