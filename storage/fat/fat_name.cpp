// Names: 8.3 conversion and aliases, long-name text (UTF-8 <-> UTF-16), wildcards.
#include "storage/fat/fat_internal.h"

#include "lib/text/text_tables.h"

namespace {

// Turns name text into 11-byte 8.3 names, converts long names between UTF-8 and UTF-16, and
// compares, matches and displays them. Convert drives the 8.3 side: it splits the text at its dots
// and hands each part to FillPart, which decodes it with DecodeUtf8 and reports through flags
// whether a long name is needed. FatConvertName may run Convert twice, the second time keeping
// characters that an alias replaces. Nothing is remembered between calls; results go into the
// return value or the caller's buffers. A refusal shows as kind Invalid, -1 or false, and the
// output may then be partly filled.
bool IsRefusedInNewName(u32 c) {
    return c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

// Characters a long name may hold but an 8.3 name may not: '_' in the alias.
bool IsRefusedInAlias(u32 c) { return c == '+' || c == ',' || c == ';' || c == '=' || c == '[' || c == ']'; }

// Long names compare without case in every script, by the simple upper-case mappings
// (those that stay within their block of 256), as the card's other readers fold them.
u16 FoldCase(u16 c) { return UpperCaseOf(c); }

// Decodes one UTF-8 sequence; returns its length, 0 when malformed.
int DecodeUtf8(const u8* s, size_t len, u32* cp) {
    u8 c = s[0];
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || size_t(n) > len) return 0;
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    u32 v = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (s[i] & 0x3F);
    }
    // The smallest value each length may carry. Without this test C0 80 would decode to 0 and slip
    // a character past the checks made on its normal form.
    static const u32 kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[n] || v > 0x10FFFF) return 0;
    *cp = v;
    return n;
}

// Fills a part of the 8.3 name (8 or 3 bytes). Returns false when the text is refused.
// The characters an alias may not hold become '_' (or stay, with keepSpecial) and are
// reported in *special.
bool FillPart(const char* text, size_t len, u8* out, size_t room, bool forCreate, bool keepSpecial,
              bool* isLong, bool* lossy, bool* special, bool* star, size_t* filled) {
    const u8* s = reinterpret_cast<const u8*>(text);
    size_t n = 0;
    bool spaceSeen = false;
    for (size_t i = 0; i < len;) {
        u32 cp;
        int step = DecodeUtf8(s + i, len - i, &cp);
        if (step == 0) return false;
        i += size_t(step);
        if (cp == ' ') {
            spaceSeen = true;
            continue;
        }
        // A blank counts once something follows it: "A B" fills "AB" and needs a long name, while
        // trailing blanks are dropped and change nothing.
        if (spaceSeen) *isLong = true;
        u8 ch;
        if (cp >= 0x80) {
            *isLong = true;
            *lossy = true;
            ch = '_';
        } else if (cp == '*' && !forCreate) {
            if (n < room) out[n++] = '*';
            *star = true;
            // A star ends the part, so whatever follows it in a search pattern is neither decoded
            // nor checked.
            break;
        } else if (forCreate && IsRefusedInNewName(cp)) {
            return false;
        } else if (cp < 0x20) {
            return false;
        } else if (IsRefusedInAlias(cp)) {
            *special = true;
            ch = keepSpecial ? u8(cp) : '_';
        } else {
            // Folding to upper case does not set isLong, so "readme.txt" still counts as a plain
            // 8.3 name.
            ch = u8(cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp);
        }
        // Characters beyond the room are not stored, but the loop goes on so that a refused one
        // near the end still fails the whole name.
        if (n < room)
            out[n++] = ch;
        else
            *isLong = true;
    }
    *filled = n;
    return true;
}

// Early returns leave kind at Invalid, which is how a refusal reaches the caller. *special must be
// false on entry, because FillPart sets it but does not clear it.
FatShortName Convert(const char* text, size_t len, bool forCreate, bool keepSpecial, bool* special) {
    FatShortName r;
    std::memset(r.name, ' ', sizeof r.name);
    r.kind = tFatNameKind::Invalid;
    r.lossy = false;
    r.hasBareForm = false;

    // "." and ".." (trailing spaces allowed).
    size_t lead = 0;
    while (lead < len && text[lead] == '.') ++lead;
    bool onlySpaces = true;
    for (size_t i = lead; i < len; ++i) onlySpaces = onlySpaces && text[i] == ' ';
    if ((lead == 1 || lead == 2) && onlySpaces) {
        r.name[0] = '.';
        if (lead == 2) r.name[1] = '.';
        r.kind = lead == 1 ? tFatNameKind::Dot : tFatNameKind::DotDot;
        return r;
    }
    // A name beginning with a dot (".profile") has no 8.3 form: it is a long name whose
    // alias comes from what follows the leading dots and spaces.
    size_t start = 0;
    if (lead > 0)
        while (start < len && (text[start] == '.' || text[start] == ' ')) ++start;
    text += start;
    len -= start;

    // The name part ends at the first dot and the extension starts after the last: "a.b.c" gives
    // "A" and "C", with "b" merely checked. Without a dot firstDot stays at len, so the whole text
    // is the name part.
    size_t dots = 0, firstDot = len, lastDot = len;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] != '.') continue;
        if (dots++ == 0) firstDot = i;
        lastDot = i;
    }

    bool isLong = dots > 1 || start > 0, star = false;
    size_t nameFilled = 0, extFilled = 0;
    if (!FillPart(text, firstDot, r.name, 8, forCreate, keepSpecial, &isLong, &r.lossy, special, &star,
                  &nameFilled))
        return r;
    if (nameFilled == 0) return r; // an empty or all-blank name part
    if (dots > 0) {
        bool extStar = false;
        if (!FillPart(text + lastDot + 1, len - lastDot - 1, r.name + 8, 3, forCreate, keepSpecial, &isLong,
                      &r.lossy, special, &extStar, &extFilled))
            return r;
        // The middle parts of a name with several dots must be acceptable too.
        if (dots > 1) {
            u8 scratch[256];
            bool l2 = false, lossy2 = false, s2 = false;
            size_t f2 = 0;
            if (!FillPart(text + firstDot + 1, lastDot - firstDot - 1, scratch, sizeof scratch, forCreate,
                          keepSpecial, &l2, &lossy2, special, &s2, &f2))
                return r;
            if (lossy2) r.lossy = true;
        }
    }
    // A star in the name with no extension reaches over the extension too: "ab*" becomes "AB*"
    // plus "*", so it also finds names that have an extension.
    if (star && extFilled == 0) r.name[8] = '*';
    if (*special && !keepSpecial) isLong = true;
    r.kind = isLong ? tFatNameKind::Long : tFatNameKind::Short;
    if (r.kind == tFatNameKind::Long && r.name[0] == ' ') return FatShortName{{}, tFatNameKind::Invalid, false, false, {}};
    return r;
}

} // namespace

// For "a+b.txt" the first pass gives the alias A_B.TXT and kind Long. The second pass keeps the
// '+' and comes out Short, so "A+B" with "TXT" is stored as the bare form. A name that is long for
// another reason, such as nine characters, stays Long in the second pass and gets none.
FatShortName FatConvertName(const char* text, size_t len, bool forCreate) {
    bool special = false;
    FatShortName r = Convert(text, len, forCreate, false, &special);
    if (special && r.kind == tFatNameKind::Long && !r.lossy) {
        bool again = false;
        FatShortName bare = Convert(text, len, forCreate, true, &again);
        if (bare.kind == tFatNameKind::Short) {
            r.hasBareForm = true;
            std::memcpy(r.bareForm, bare.name, sizeof r.bareForm);
        }
    }
    return r;
}

u8 FatShortChecksum(const u8* name11) {
    u8 sum = 0;
    // Rotates the sum right by one bit within 8 bits, then adds the next byte; the cast drops the
    // carry. All 11 bytes count, padding blanks included.
    for (int i = 0; i < 11; ++i) sum = u8(((sum >> 1) | (sum << 7)) + name11[i]);
    return sum;
}

// Returns the number of UTF-16 units, or -1 for malformed text or too little room. No terminator
// is written, so the caller must keep the count.
int FatUtf8ToUtf16(const char* text, size_t len, u16* out, int capacity) {
    const u8* s = reinterpret_cast<const u8*>(text);
    int n = 0;
    for (size_t i = 0; i < len;) {
        u32 cp;
        int step = DecodeUtf8(s + i, len - i, &cp);
        if (step == 0) return -1;
        i += size_t(step);
        if (cp >= 0x10000) {
            if (n + 2 > capacity) return -1;
            // Taking off 0x10000 leaves 20 bits, ten for each half. U+1F600 becomes 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            out[n++] = u16(0xD800 | (cp >> 10));
            out[n++] = u16(0xDC00 | (cp & 0x3FF));
        } else {
            if (n + 1 > capacity) return -1;
            out[n++] = u16(cp);
        }
    }
    return n;
}

int FatUtf16ToUtf8(const u16* text, int len, char* out, size_t capacity) {
    size_t n = 0;
    // Counts every byte but stores it just while a place for the terminator remains, so n ends as
    // the full length needed and shows whether the text was cut.
    auto put = [&](u8 b) {
        if (n + 1 < capacity) out[n] = char(b);
        ++n;
    };
    for (int i = 0; i < len; ++i) {
        u32 cp = text[i];
        // Joins a proper surrogate pair. A lone surrogate falls through and is written as three
        // bytes, which DecodeUtf8 accepts back.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < len && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            put(u8(cp));
        } else if (cp < 0x800) {
            put(u8(0xC0 | (cp >> 6)));
            put(u8(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            put(u8(0xE0 | (cp >> 12)));
            put(u8(0x80 | ((cp >> 6) & 0x3F)));
            put(u8(0x80 | (cp & 0x3F)));
        } else {
            put(u8(0xF0 | (cp >> 18)));
            put(u8(0x80 | ((cp >> 12) & 0x3F)));
            put(u8(0x80 | ((cp >> 6) & 0x3F)));
            put(u8(0x80 | (cp & 0x3F)));
        }
    }
    if (capacity) out[n < capacity ? n : capacity - 1] = 0;
    return n < capacity ? int(n) : -1;
}

bool FatHasUnpairedSurrogate(const u16* text, int len) {
    for (int i = 0; i < len; ++i) {
        bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (low) return true;
        if (!high) continue;
        if (i + 1 >= len || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
        // Skips the low half just checked; otherwise the next round would take it for an unpaired
        // one.
        ++i;
    }
    return false;
}

bool FatSameLongName(const u16* a, int alen, const u16* b, int blen) {
    if (alen != blen) return false;
    for (int i = 0; i < alen; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// Walks both texts once and remembers the latest star. On a mismatch it returns to that star and
// lets it swallow one more unit. With "a*bc" and "abbc" the star first takes nothing, fails at the
// second 'b', then takes one 'b' and matches. '?' stands for exactly one UTF-16 unit.
bool FatMatchPattern(const u16* pattern, int plen, const u16* name, int nlen) {
    int p = 0, n = 0, starP = -1, starN = 0;
    while (n < nlen) {
        if (p < plen && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < plen && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < plen && pattern[p] == '*') ++p;
    return p == plen;
}

// out needs 13 bytes: 8 for the name, a dot, 3 for the extension and the terminator. The dot
// appears only when there is an extension.
int FatShortDisplay(const u8* name11, char* out) {
    int n = 0;
    for (int i = 0; i < 8 && name11[i] != ' '; ++i) {
        u8 c = name11[i];
        if (i == 0 && c == 0x05) c = 0xE5;
        out[n++] = char(c >= 0x80 ? '_' : c);
    }
    if (name11[8] != ' ') {
        out[n++] = '.';
        for (int i = 8; i < 11 && name11[i] != ' '; ++i)
            out[n++] = char(name11[i] >= 0x80 ? '_' : name11[i]);
    }
    out[n] = 0;
    return n;
}

namespace {

// A character a label holds; a blank only after its first character (a name field
// never starts with one).
bool LabelCharacter(char c, size_t at) {
    static const char kAllowed[] = "_^$~!#%&-{}'`()@";
    // The test for zero matters because strchr also finds the terminator of kAllowed and would
    // accept a zero character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c == ' ' && at > 0) || (c != 0 && c != ' ' && std::strchr(kAllowed, c));
}

} // namespace

// Empty text is accepted and gives eleven blanks; FatSetVolumeLabel relies on this to clear a
// label.
bool FatValidLabelText(const char* text, u8* label11) {
    size_t len = std::strlen(text);
    if (len > 11) return false;
    std::memset(label11, ' ', 11);
    for (size_t i = 0; i < len; ++i) {
        char c = text[i];
        if (!LabelCharacter(c, i)) return false;
        label11[i] = u8(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return true;
}

// Cuts the base so that '~' and the digits end within 8 bytes. With n = 12, "LONGNAME" keeps five
// characters and becomes "LONGN~12", while "AB" becomes "AB~12". At most the lowest seven digits
// are used.
void FatApplyTail(const u8* base8, u32 n, u8* out8) {
    char digits[12];
    int d = 0;
    do {
        digits[d++] = char('0' + n % 10);
        n /= 10;
    } while (n && d < 7);
    int len = 0;
    while (len < 8 && base8[len] != ' ') ++len;
    int pos = len < 8 - 1 - d ? len : 8 - 1 - d;
    // Blanks out8 before base8 is copied, so the two must be separate buffers.
    std::memset(out8, ' ', 8);
    std::memcpy(out8, base8, size_t(pos));
    out8[pos] = '~';
    for (int i = 0; i < d; ++i) out8[pos + 1 + i] = u8(digits[d - 1 - i]);
}
