/*
 * Assembles the dialog's help and error texts from the text table in a given language. Templates
 * carry placeholders, "[units]" and "[depth]", which are replaced here, so a translation can put
 * the unit or depth wherever its sentence needs it. The caller supplies the focus, the edit state
 * or the refused check; nothing is stored.
 */
#include "sonarui/limits/limits_texts.h"

#include "lib/text/text_table.h"
#include "sonar/range/range_scales.h"
#include "sonarui/limits/limits_window.h"

namespace {

tString WithUnitName(u32 textId, u32 unit, u32 language) {
    tString text = TextString(language, textId);
    text.Replace(tString("[units]"), LimitsUnitName(unit, language));
    return text;
}

} // namespace

tString LimitsUnitName(u32 unit, u32 language) {
    switch (unit) {
    case kRangeUnitFathoms: return TextString(language, kTextDepthUnitFathoms);
    case kRangeUnitMetres: return TextString(language, kTextDepthUnitMeters);
    // Feet, and also the fallback for a unit number outside the three.
    default: return TextString(language, kTextDepthUnitFeet);
    }
}

tString LimitsHelpText(i32 focused, bool editing, u32 unit, u32 language) {
    // Editing takes precedence: the focused control is not looked at, so both limits share this
    // text.
    if (editing) {
        tString text = TextString(language, kTextNumberEditHelpAdjust);
        text.Append(u16('\n'));
        text += TextString(language, kTextNumberEditHelpMove);
        text += tString("\n\n");
        text += TextString(language, kTextLimitsHelpAcceptValue);
        return text;
    }
    switch (focused) {
    case tWndSonarLimits::kOk: return TextString(language, kTextLimitsHelpOk);
    case tWndSonarLimits::kCancel: return TextString(language, kTextLimitsHelpCancel);
    case tWndSonarLimits::kLower: return WithUnitName(kTextLimitsHelpLower, unit, language);
    case tWndSonarLimits::kUpper: return WithUnitName(kTextLimitsHelpUpper, unit, language);
    // The help control itself, or no valid focus, gives an empty text.
    default: return tString();
    }
}

tString LimitsErrorText(const tLimitsCheck& refused, u32 unit, u32 language) {
    u32 textId = 0;
    switch (refused.verdict) {
    case tLimitsVerdict::kGapTooSmall: textId = kTextLimitsErrorGap; break;
    case tLimitsVerdict::kTooDeep: textId = kTextLimitsErrorDeepest; break;
    default: return tString();
    }
    // A refused gap of 5 in feet becomes "5", a space and the unit's name, and that whole phrase
    // replaces the placeholder.
    tString depth;
    depth.AppendInt(refused.quoted);
    depth.Append(' ');
    depth += LimitsUnitName(unit, language);
    tString text = TextString(language, textId);
    text.Replace(tString("[depth]"), depth);
    return text;
}
