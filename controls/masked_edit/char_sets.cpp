/*
 * Holds the characters a masked edit field may offer, as one string for each pair of character set
 * and kind. BuildMaskCharSets turns the constant tables into strings, taking the language's row
 * first and the common kinds after it. MaskCharSet then hands out references into that built
 * table, so the build has to come before the first lookup.
 */
#include "controls/masked_edit/char_sets.h"

#include "kernel/global_object.h"

#include "controls/masked_edit/mask_field.h"

namespace {

// The kinds that differ from language to language.
struct tLanguageRow {
    const char* ampm;        // kind 3
    const char* northSouth;  // kind 4
    const char* westEast;    // kind 5
    const char* unitChoice;  // kind 6
    const char* upDown;      // kind 11
    const char* rightLeft;   // kind 12
    const char* alphabet;    // kind 2
};

// These are macros because adjacent string literals join at compile time, which lets a row put its
// own alphabet in front of the shared tail. FF_LATIN starts with a blank; FF_TAIL has none, so
// each alphabet joined to it brings its own.
#define FF_LATIN " abcdefghijklmnopqrstuvwxyz!#&*()-/'.,0123456789"
#define FF_TAIL "!#&*()-/'.,0123456789"

// The values follow the order of the fields, not of the kind numbers: the alphabet is kind 2 but
// comes last. In the table below, a row's position is its set number.
constexpr tLanguageRow kDefaultRow = {"AP", "NS", "WE", "CF", "UD", "RL", FF_LATIN};

// Sets 0, 1, 15, 17, 23, 24, 25 and 27 are the default row. Sets 22 and 26 keep their
// choice kinds two characters long, as every choice kind is.
constexpr tLanguageRow kRows[kMaskCharSetCount] = {
    /*  0 */ kDefaultRow,
    /*  1 */ kDefaultRow,
    /*  2 */ {"AP", "NS", "OE", "CF", "UD", "DG", " aàâbcçdeéêëèfghïiîjklmnoôpqrstuùûvwxyz" FF_TAIL},
    /*  3 */ {"AP", "NS", "WE", "CF", "UD", "DI", " aábcdeéfghiíjklmnñoópqrstuúüvwxyz!¡#&*()-/'.,0123456789"},
    /*  4 */ {"AP", "NS", "WE", "CF", "AR", "RL", " abcdefghijklmnopqrstuvwxyzßäöü" FF_TAIL},
    /*  5 */ {"AP", "NS", "OE", "CF", "SG", "SD", " aàbcdeèéfghiìîíjklmnoòópqrstuùúvwxyz" FF_TAIL},
    /*  6 */ {"AP", "NS", "VØ", "CF", "UD", "HV", " abcdefghijklmnopqrstuvwxyzæøå" FF_TAIL},
    /*  7 */ {"AP", "NS", "VO", "CF", "UN", "HV", " abcdefghijklmnopqrstuvwxyzåäö" FF_TAIL},
    /*  8 */ {"AP", "NZ", "WO", "CF", "VN", "RL", " aàáâäbcdeèéêëfghiìíîïjklmnoòóôöpqrstuùúûüvwxyz" FF_TAIL},
    /*  9 */ {"AP", "NS", "WE", "CF", "UD", "OV", " abcdefghijklmnopqrstuvwxyzåäö" FF_TAIL},
    /* 10 */ {"AP", "PP", "ZW", "CF", "GD", "PL", " aąbcćdeęfghijklłmnńoóprsśtuwyzźż" FF_TAIL},
    /* 11 */ {"AP", "NS", "VØ", "CF", "ON", "HV", " abcdefghijklmnopqrstuvwxyzæøå" FF_TAIL},
    /* 12 */ {"AP", "NS", "WE", "CF", "UD", "RL", " aàáâãbcçdeéêfghiíjklmnoòóôõpqrstuúüvwxyz" FF_TAIL},
    /* 13 */ {"DP", "SJ", "ZV", "CF", "HD", "PL", " aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž" FF_TAIL},
    /* 14 */ {"DP", "SJ", "ZV", "CF", "HD", "PL", FF_LATIN},
    /* 15 */ kDefaultRow,
    /* 16 */ {"AP", "ÉD", "NK", "CF", "FL", "JB", FF_LATIN},
    /* 17 */ kDefaultRow,
    /* 18 */ {"AP", "СЮ", "ЗВ", "CF", "ВН", "ПЛ", " абвгдежзийклмнопрстуфхцчшщъыьэюяё" FF_TAIL},
    /* 19 */ {"ДП", "ПП", "ЗС", "ЦФ", "ВН", "ПЛ", FF_LATIN},
    /* 20 */ {"AP", "СЮ", "ЗИ", "ЦФ", "UD", "ДЛ", FF_LATIN},
    /* 21 */ {"AP", "ΒΝ", "ΔΑ", "ΚΦ", "ΠΚ", "ΔΑ", " αάβγδεέζηήθιίϊΐκλμνξοόπρςστυύϋΰφχψω" FF_TAIL},
    /* 22 */ {"AP", "南北", "东西", "CF", "上下", "左右", FF_LATIN},
    /* 23 */ kDefaultRow,
    /* 24 */ kDefaultRow,
    /* 25 */ kDefaultRow,
    /* 26 */ {"AP", "BN", "WE", "CF", "UD", "RL", FF_LATIN},
    /* 27 */ kDefaultRow,
};

#undef FF_LATIN
#undef FF_TAIL

// The kinds that are the same in every set.
const char* CommonKind(u32 kind) {
    switch (kind) {
    case kKindDigit: return "0123456789";
    case kKindDigitOrBlank: return " 0123456789";
    case kKindGridLetters: return "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    case kKindGridBand: return "CDEFGHJKLMNPQRSTUVWX";
    case kKindGridLetters23: return "ABCDEFGHJKLMNPQRSTUVXYZ";
    case kKindGridLetters20: return "ABCDEFGHJKLMNPQRSTUV";
    case kKindSign: return "+-";
    case kKindDigit2: return "0123456789";
    case kKindBlankOrStar: return " *";
    default: return nullptr;
    }
}

// A kind that starts to differ between languages needs a field in the row and a case here, since a
// case here goes before the one in CommonKind.
const char* KindOfRow(const tLanguageRow& row, u32 kind) {
    switch (kind) {
    case kKindText: return row.alphabet;
    case kKindAmPm: return row.ampm;
    case kKindNorthSouth: return row.northSouth;
    case kKindWestEast: return row.westEast;
    case kKindUnitChoice: return row.unitChoice;
    case kKindUpDown: return row.upDown;
    case kKindRightLeft: return row.rightLeft;
    default: return CommonKind(kind);
    }
}

struct tMaskCharSets {
    tString sets[kMaskCharSetCount][kMaskKindCount];
    tString none;
};
// constinit makes the compiler reject any start-up construction of this object, so it does not
// depend on the order of other globals; the strings come with Build.
constinit tGlobal<tMaskCharSets> gCharSets("masked edit character sets");

} // namespace

void BuildMaskCharSets() {
    tMaskCharSets& built = gCharSets.Build();
    for (u32 set = 0; set < kMaskCharSetCount; ++set)
        for (u32 kind = 0; kind < kMaskKindCount; ++kind) built.sets[set][kind] = tString(KindOfRow(kRows[set], kind));
}

const tString& MaskCharSet(u32 set, u32 kind) {
    // An unknown kind gives the empty string, while an unknown set falls back to set 0, so its
    // north and south kind still reads NS. Both checks keep the index inside the table.
    if (kind >= kMaskKindCount) return gCharSets->none;
    return gCharSets->sets[set < kMaskCharSetCount ? set : 0][kind];
}
