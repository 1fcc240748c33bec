/*
 * Gives the masked edit base three prepared masks for hours, minutes and seconds, picked by format
 * number. The constructor also goes through SetFormat, so a new control and a later change take
 * the same path.
 */
#include "controls/masked_edit/time_edit.h"

namespace {

constexpr tMaskField Digits(i32 maximum) { return {kKindDigit, 2, 0, 0, maximum, u16('0'), 0}; }
constexpr tMaskField Colon() { return {kKindLiteral, 1, 0, 0, 0, u16(':'), 0}; }

constexpr tMaskField kClock24[] = {Digits(23), Colon(), Digits(59), Colon(), Digits(59)};
constexpr tMaskField kClock12[] = {Digits(12), Colon(), Digits(59), Colon(), Digits(59),
                                   {kKindAmPm, 1, 0, 0, 0, 0, 0}, {kKindLiteral, 1, 0, 0, 0, u16('M'), 0}};
constexpr tMaskField kDuration[] = {Digits(99), Colon(), Digits(59), Colon(), Digits(59)};

struct tTimeMask {
    const tMaskField* fields;
    i32 count;
};

// Indexed by the format number, so the order of the rows matters.
constexpr tTimeMask kMasks[tTimeEdit::kFormatCount] = {
    {kClock24, i32(sizeof kClock24 / sizeof kClock24[0])},
    {kClock12, i32(sizeof kClock12 / sizeof kClock12[0])},
    {kDuration, i32(sizeof kDuration / sizeof kDuration[0])},
};

} // namespace

tTimeEdit::tTimeEdit(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tMaskEditControl(topLeft, size, s, caption) {
    SetFormat(0);
}

bool tTimeEdit::SetFormat(u32 n) {
    if (n >= kFormatCount) return false;
    if (!SetFields(kMasks[n].fields, kMasks[n].count)) return false;
    // Stored only after the base accepts the fields, so format keeps naming the installed mask.
    format = n;
    ResetFromMask();
    return true;
}
