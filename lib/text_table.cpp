#include "lib/text_table.h"

#include "lib/text_language.h"

namespace {

// English: every text, in id order.
constexpr const char* kEnglish[] = {
    "Press LEFT/RIGHT to move cursor.",
    "Press UP/DOWN to adjust digit.",
    "Press ENTER to choose a new waypoint symbol.",
    // The page chooser.
    "Choose Page",
    "Tap pages again to operate Sonar.",
    "Tap pages again to operate Chart.",
    "Tap pages again to close this dialog.",
    "Press the cursor pad in the direction indicated to view a new page.",
};
static_assert(sizeof kEnglish / sizeof kEnglish[0] == kTextIdCount, "English holds every text");

// The other languages: only the texts they have.
struct tTranslation {
    u8 language;
    u16 id;
    const char* text;
};

constexpr tTranslation kTranslations[] = {
    {2, kTextNumberEditHelpMove, "Appuyez sur GAUCHE/DROITE pour déplacer le curseur."},
    {2, kTextNumberEditHelpAdjust, "Appuyez sur HAUT/BAS pour régler le chiffre."},
    {4, kTextNumberEditHelpMove, "LINKS/RECHTS bewegt den Cursor."},
    {4, kTextNumberEditHelpAdjust, "AUF/AB ändert die Ziffer."},
};

const char* OwnText(u32 language, u32 textId) {
    if (language == 0) return kEnglish[textId];
    for (const tTranslation& t : kTranslations)
        if (t.language == language && t.id == textId) return t.text;
    return nullptr;
}

} // namespace

const char* TextOf(u32 language, u32 textId) {
    if (textId >= kTextIdCount) return "";
    if (language >= kLanguageCount) language = 0;
    const char* own = OwnText(language, textId);
    return own ? own : kEnglish[textId];
}

tString TextString(u32 language, u32 textId) { return tString(TextOf(language, textId)); }

bool HasOwnText(u32 language, u32 textId) {
    return textId < kTextIdCount && language < kLanguageCount && OwnText(language, textId) != nullptr;
}
