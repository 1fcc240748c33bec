// Generates the case and collation tables of the 16-bit character set.
//
//   gen_text_tables UnicodeData.txt collation_order.txt OUTPUT_DIR
//
// Case tables come from the simple case mappings of UnicodeData.txt, kept within each
// block of 256 characters (a partner in another block is reached through the letter's
// base when the base lies in the same block, else the character keeps its case).
// Collation weights come from collation_order.txt (see its header). The output is two
// C++ files of patch lists that expand into the flat 65536-entry tables at compile time.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct tCharInfo {
    std::vector<unsigned> decomposition; // canonical only
    unsigned upper = 0;
    unsigned lower = 0;
};

std::map<unsigned, tCharInfo> gChars;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "gen_text_tables: %s\n", why.c_str());
    std::exit(1);
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(field);
    return out;
}

void LoadUnicodeData(const char* path) {
    std::ifstream in(path);
    if (!in) Fail(std::string("cannot read ") + path);
    std::string line;
    while (std::getline(in, line)) {
        auto f = Split(line, ';');
        if (f.size() < 14) continue;
        unsigned cp = std::stoul(f[0], nullptr, 16);
        if (cp > 0xFFFF) continue;
        tCharInfo info;
        if (!f[5].empty() && f[5][0] != '<') {
            std::istringstream d(f[5]);
            std::string part;
            while (d >> part) info.decomposition.push_back(std::stoul(part, nullptr, 16));
        }
        if (!f[12].empty()) info.upper = std::stoul(f[12], nullptr, 16);
        if (!f[13].empty()) info.lower = std::stoul(f[13], nullptr, 16);
        gChars[cp] = info;
    }
}

// Full canonical decomposition: base character first, then the marks.
std::vector<unsigned> Decompose(unsigned cp) {
    auto it = gChars.find(cp);
    if (it == gChars.end() || it->second.decomposition.empty()) return {cp};
    std::vector<unsigned> out;
    for (unsigned part : it->second.decomposition) {
        auto sub = Decompose(part);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Low byte of the case partner within cp's block, or cp's own low byte.
unsigned CaseInBlock(unsigned cp, bool upper) {
    auto it = gChars.find(cp);
    unsigned partner = 0;
    if (it != gChars.end()) partner = upper ? it->second.upper : it->second.lower;
    if (partner == 0) return cp & 0xFF;
    if ((partner >> 8) == (cp >> 8)) return partner & 0xFF;
    // Partner in another block: map the base letter instead when it shares the block.
    unsigned base = Decompose(cp)[0];
    if (base != cp && (base >> 8) == (cp >> 8)) {
        auto b = gChars.find(base);
        unsigned bp = b == gChars.end() ? 0 : (upper ? b->second.upper : b->second.lower);
        if (bp == 0) bp = base;
        if ((bp >> 8) == (cp >> 8)) return bp & 0xFF;
    }
    return cp & 0xFF;
}

// Decodes the next UTF-8 character or U+XXXX token of a collation line.
unsigned ParseChar(const std::string& token) {
    if (token.size() > 2 && token[0] == 'U' && token[1] == '+') return std::stoul(token.substr(2), nullptr, 16);
    auto b = reinterpret_cast<const unsigned char*>(token.data());
    if (b[0] < 0x80 && token.size() == 1) return b[0];
    if ((b[0] & 0xE0) == 0xC0 && token.size() == 2) return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
    if ((b[0] & 0xF0) == 0xE0 && token.size() == 3)
        return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    Fail("bad character token '" + token + "'");
}

struct tCollation {
    std::vector<unsigned> primary = std::vector<unsigned>(0x10000, 0);
    std::vector<unsigned> secondary = std::vector<unsigned>(0x10000, 0);
};

tCollation LoadCollation(const char* path) {
    std::ifstream in(path);
    if (!in) Fail(std::string("cannot read ") + path);
    tCollation c;
    std::vector<bool> listed(0x10000, false);
    std::map<unsigned, unsigned> accents;
    std::vector<std::pair<unsigned, unsigned>> ranges;
    unsigned lastWeight = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "accent") {
            std::string mark;
            unsigned n;
            words >> mark >> n;
            accents[ParseChar(mark)] = n;
            continue;
        }
        if (head == "derive") {
            std::string a, b;
            words >> a >> b;
            ranges.emplace_back(ParseChar(a), ParseChar(b));
            continue;
        }
        unsigned weight = std::stoul(head);
        if (weight <= lastWeight) Fail("weights must ascend: " + line);
        lastWeight = weight;
        std::string token;
        while (words >> token) {
            unsigned plus = 0;
            auto at = token.find('+', token.rfind("U+") == 0 ? 2 : 0);
            if (at != std::string::npos && at > 0) {
                plus = std::stoul(token.substr(at + 1));
                token = token.substr(0, at);
            }
            unsigned cp = ParseChar(token);
            if (listed[cp]) Fail("listed twice: " + token);
            listed[cp] = true;
            c.primary[cp] = weight;
            c.secondary[cp] = weight + plus;
        }
    }
    for (auto [first, last] : ranges) {
        for (unsigned cp = first; cp <= last; ++cp) {
            if (listed[cp]) continue;
            auto parts = Decompose(cp);
            if (parts.size() < 2 || !listed[parts[0]]) continue;
            auto mark = accents.find(parts[1]);
            unsigned offset = mark == accents.end() ? 7 : mark->second;
            offset += static_cast<unsigned>(parts.size() - 2);
            if (offset > 9) offset = 9;
            c.primary[cp] = c.primary[parts[0]];
            c.secondary[cp] = c.primary[parts[0]] + offset;
        }
    }
    return c;
}

void Expect(bool ok, const char* what) {
    if (!ok) Fail(std::string("check failed: ") + what);
}

void WritePatches(FILE* f, const char* name, const char* type, const std::vector<unsigned>& table,
                  bool identityBase) {
    std::fprintf(f, "constexpr tPatch<%s> %s[] = {\n", type, name);
    int onLine = 0;
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        unsigned base = identityBase ? (cp & 0xFF) : 0;
        if (table[cp] == base) continue;
        std::fprintf(f, "%s{0x%04X, %u},", onLine == 0 ? "    " : " ", cp, table[cp]);
        if (++onLine == 6) {
            std::fprintf(f, "\n");
            onLine = 0;
        }
    }
    std::fprintf(f, "%s};\n\n", onLine ? "\n" : "");
}

const char* kPrologue =
    "// Generated by tools/text_tables/gen_text_tables from %s; do not edit.\n"
    "#include \"lib/text/text_tables.h\"\n\n"
    "namespace {\n\n"
    "template <typename T>\n"
    "struct tPatch {\n"
    "    u16 code;\n"
    "    T value;\n"
    "};\n\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_text_tables UnicodeData.txt collation_order.txt OUTPUT_DIR\n");
        return 2;
    }
    LoadUnicodeData(argv[1]);
    tCollation col = LoadCollation(argv[2]);
    std::string outDir = argv[3];

    std::vector<unsigned> lower(0x10000), upper(0x10000);
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        lower[cp] = CaseInBlock(cp, false);
        upper[cp] = CaseInBlock(cp, true);
    }

    // Case-blind means a character weighs what its case partner weighs: characters that
    // only have a weight through their partner (such as U+03D5 through U+03A6) take it.
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        if (col.primary[cp] != 0) continue;
        unsigned partner = (cp & 0xFF00) | upper[cp];
        if (partner == cp) partner = (cp & 0xFF00) | lower[cp];
        if (partner != cp && col.primary[partner] != 0) {
            col.primary[cp] = col.primary[partner];
            col.secondary[cp] = col.secondary[partner];
        }
    }
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        unsigned up = (cp & 0xFF00) | upper[cp];
        unsigned down = (cp & 0xFF00) | lower[cp];
        if (col.primary[up] != col.primary[down])
            std::fprintf(stderr, "U+%04X: upper U+%04X weighs %u, lower U+%04X weighs %u\n", cp, up,
                         col.primary[up], down, col.primary[down]);
        Expect(col.primary[up] == col.primary[down], "case partners share their primary weight");
    }

    // The values other code and the tests rely on.
    Expect(upper[0xFF] == 0x59, "upper case of U+00FF is Y");
    Expect(lower['A'] == 'a' && upper['a'] == 'A', "ASCII case");
    Expect(col.primary[' '] == 10 && col.primary['!'] == 20 && col.primary['/'] == 160, "punctuation");
    Expect(col.primary['0'] == 370 && col.primary['9'] == 460, "digits");
    Expect(col.primary['a'] == 470 && col.primary['A'] == 470 && col.primary[0xC0] == 470 && col.primary[0xC4] == 470,
           "a weighs 470");
    Expect(col.primary['b'] == 490 && col.primary['c'] == 500 && col.primary['z'] == 820, "b, c, z");
    Expect(col.secondary[0xC0] == 472 && col.secondary[0xC4] == 478 && col.secondary['a'] == 470, "accents");
    Expect(col.primary[0x391] == 2470 && col.primary[0x3B1] == 2470, "alpha");
    Expect(col.primary[0x410] == 3470 && col.primary[0x430] == 3470, "Cyrillic a");
    Expect(col.primary[1] == 32766, "U+0001");

    std::set<unsigned> p(col.primary.begin(), col.primary.end()), s(col.secondary.begin(), col.secondary.end());
    p.erase(0);
    s.erase(0);
    std::printf("primary weights: %zu distinct, secondary: %zu distinct\n", p.size(), s.size());
    Expect(p.size() == 197 && s.size() == 371, "197 primary and 371 secondary weights");

    FILE* f = std::fopen((outDir + "/text_case_tables.cpp").c_str(), "w");
    if (!f) Fail("cannot write " + outDir);
    std::fprintf(f, kPrologue, "UnicodeData.txt");
    WritePatches(f, "kLowerPatches", "u8", lower, true);
    WritePatches(f, "kUpperPatches", "u8", upper, true);
    std::fprintf(f,
                 "template <size_t N>\n"
                 "constexpr std::array<u8, 65536> Build(const tPatch<u8> (&patches)[N]) {\n"
                 "    std::array<u8, 65536> t{};\n"
                 "    for (u32 i = 0; i < 65536; ++i) t[i] = static_cast<u8>(i);\n"
                 "    for (const auto& p : patches) t[p.code] = p.value;\n"
                 "    return t;\n"
                 "}\n\n"
                 "} // namespace\n\n"
                 "constexpr std::array<u8, 65536> kLowerCaseTable = Build(kLowerPatches);\n"
                 "constexpr std::array<u8, 65536> kUpperCaseTable = Build(kUpperPatches);\n");
    std::fclose(f);

    f = std::fopen((outDir + "/text_collation_tables.cpp").c_str(), "w");
    if (!f) Fail("cannot write " + outDir);
    std::fprintf(f, kPrologue, "collation_order.txt and UnicodeData.txt");
    WritePatches(f, "kPrimaryPatches", "u16", col.primary, false);
    WritePatches(f, "kSecondaryPatches", "u16", col.secondary, false);
    std::fprintf(f,
                 "template <size_t N>\n"
                 "constexpr std::array<u16, 65536> Build(const tPatch<u16> (&patches)[N]) {\n"
                 "    std::array<u16, 65536> t{};\n"
                 "    for (const auto& p : patches) t[p.code] = p.value;\n"
                 "    return t;\n"
                 "}\n\n"
                 "} // namespace\n\n"
                 "constexpr std::array<u16, 65536> kPrimaryCollation = Build(kPrimaryPatches);\n"
                 "constexpr std::array<u16, 65536> kSecondaryCollation = Build(kSecondaryPatches);\n\n");
    // The lowest character of each primary weight, by ascending weight.
    std::map<unsigned, unsigned> lowest;
    for (unsigned cp = 0x10000; cp-- > 0;)
        if (col.primary[cp] != 0) lowest[col.primary[cp]] = cp;
    std::fprintf(f, "constexpr std::array<tCollationStep, kCollationStepCount> kCollationSteps = {{\n");
    int onLine = 0;
    for (auto [weight, cp] : lowest) {
        std::fprintf(f, "%s{%u, 0x%04X},", onLine == 0 ? "    " : " ", weight, cp);
        if (++onLine == 6) {
            std::fprintf(f, "\n");
            onLine = 0;
        }
    }
    std::fprintf(f, "%s}};\n", onLine ? "\n" : "");
    std::fclose(f);
    return 0;
}
