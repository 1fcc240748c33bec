#include "lib/text_table.h"

#include "lib/text_language.h"

namespace {

// English: every text, in id order.
constexpr const char* kEnglish[] = {
    "Press LEFT/RIGHT to move cursor.",
    "Press UP/DOWN to adjust digit.",
    "Press ENTER to choose a new waypoint symbol.",
    // The pop-up box's default buttons.
    "OK",
    "Yes",
    "No",
    // The on-screen keyboard.
    "Press UP/DOWN/LEFT/RIGHT to move the highlight on the screen.",
    "Press ENTER to insert the currently highlighted character.",
    "Press ENTER to remove the character to the left of the text cursor.",
    "Press ENTER to show the lower case keyboard.",
    "Press ENTER to show the upper case keyboard.",
    "Press ENTER to insert a SPACE into the text.",
    "Press ENTER to move the text cursor to the left.",
    "Press ENTER to move the text cursor to the right.",
    "Press ENTER to accept the currently displayed text.",
    "Press ENTER to change to a QWERTY keyboard.",
    "Press ENTER to change to an Alphabetic keyboard.",
    "Press ENTER to reject the currently displayed text.",
    "Press ENTER to clear the text.",
    "Press MENU for additional options.",
    "BACKSPACE",
    "Clear",
    "SHIFT",
    "shift",
    "Space",
    "QWERTY",
    "ALPHA",
    "Cancel",
    "Accept",
    "Keyboard",
    "Accept the text as it is shown, or reject it?",
    "Accept",
    "Reject",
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
