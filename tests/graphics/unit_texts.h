// Texts of the unit that the fonts must show: the language window's names and the
// masked-edit character sets, as the later windows and controls will hold them.
#pragma once

#include "lib/text/text_language.h"
#include "lib/text/text_table.h"

#include <vector>

// The 28 language names, in language order, as the language window lists them.
inline std::vector<const char*> LanguageNames() {
    std::vector<const char*> names;
    for (u32 language = 0; language < kLanguageCount; ++language) names.push_back(LanguageNameOf(0, language));
    return names;
}

// A masked-edit character set: its hemisphere and direction letters (kinds 3, 4, 5, 6, 11
// and 12) and its text alphabet (kind 2).
struct tCharacterSetTexts {
    int set;
    const char* letters[6];
    const char* alphabet;
};

inline constexpr tCharacterSetTexts kCharacterSets[] = {
    {2, {"AP", "NS", "OE", "CF", "UD", "DG"}, " aàâbcçdeéêëèfghïiîjklmnoôpqrstuùûvwxyz!#&*()-/'.,0123456789"},
    {13, {"DP", "SJ", "ZV", "CF", "HD", "PL"}, " aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž!#&*()-/'.,0123456789"},
    {18, {"AP", "СЮ", "ЗВ", "CF", "ВН", "ПЛ"}, " абвгдежзийклмнопрстуфхцчшщъыьэюяё!#&*()-/'.,0123456789"},
    {21, {"AP", "ΒΝ", "ΔΑ", "ΚΦ", "ΠΚ", "ΔΑ"}, " αάβγδεέζηήθιίϊΐκλμνξοόπρςστυύϋΰφχψω!#&*()-/'.,0123456789"},
    {22, {"AP ", "南北", "东西", "CF", "上下", "左右"}, " abcdefghijklmnopqrstuvwxyz!#&*()-/'.,0123456789"},
};
