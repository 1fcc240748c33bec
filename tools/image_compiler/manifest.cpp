// The manifest: one line per image,
//
//   group  index  name  form  size  hot-spot  aliases  file
//
// e.g. "0 28 check_box colors 22x22 0,0 - check_box.art"; '#' starts a comment line.
#include "image_compiler.h"

#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace image_compiler {
namespace {

// Splits at the first separator, so "22x22" with 'x' gives 22 and 22. A second separator ends up
// in the right half, where ParseInt rejects it. a may already be set when b fails.
bool ParsePair(const std::string& text, char separator, int lo, int hi, int& a, int& b) {
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseInt(text.substr(0, at), lo, hi, a) &&
           ParseInt(text.substr(at + 1), lo, hi, b);
}

// Appends the ids in the order given; "-" leaves the list empty. On failure the ids before the bad
// one stay in the list.
bool ParseAliases(const std::string& text, std::vector<int>& ids) {
    if (text == "-") return true;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        int id = 0;
        // For the last id comma is npos, and the huge count makes substr take the rest of the
        // text. A trailing comma leaves an empty last item, which ParseInt refuses.
        if (!ParseInt(text.substr(start, comma - start), 10000, 19999, id)) return false;
        ids.push_back(id);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// EmitSource puts the name unescaped into a string literal and a comment, so quotes, backslashes
// and the like must be kept out here.
bool IsName(const std::string& s) {
    for (char c : s)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return !s.empty();
}

// Keeps the slash, so that a file name can be appended directly: "art/list.txt" gives "art/", and
// a bare name gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// Checks every field of a line before going on, so one run reports all its problems. An entry with
// a bad field is still returned, and its art is read too; the caller must look at errors before
// using the entries.
std::vector<tEntry> ReadManifest(const std::string& path, tErrors& errors) {
    std::vector<tEntry> entries;
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ":0: cannot read the manifest");
        return entries;
    }
    std::set<std::pair<int, int>> images;         // (group, index)
    std::map<std::pair<int, int>, std::string> aliasOwners; // (group, alias id) -> where
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        tEntry e;
        e.where = path + ":" + std::to_string(number);
        // Refers to e itself, so e.where has to be set before the first call and e must not be
        // moved from until the last.
        auto fail = [&](const std::string& message) { errors.push_back(e.where + ": " + message); };
        if (w.size() != 8) {
            fail("expected 8 fields (group index name form size hot-spot aliases file), found " +
                 std::to_string(w.size()));
            // With a wrong field count the words cannot be matched to fields, so the line yields
            // no entry.
            continue;
        }
        if (!ParseInt(w[0], 0, 99, e.group)) fail("group '" + w[0] + "' is not 0..99");
        if (!ParseInt(w[1], 0, 9999, e.index)) fail("index '" + w[1] + "' is not 0..9999");
        e.name = w[2];
        if (!IsName(e.name)) fail("name '" + w[2] + "' is not letters, digits and '_'");
        if (w[3] == "colors") {
            e.form = tForm::ColorIds;
        } else if (w[3] == "palette") {
            e.form = tForm::PaletteIndices;
        } else {
            fail("form '" + w[3] + "' is neither colors nor palette");
        }
        if (!ParsePair(w[4], 'x', 1, 4096, e.width, e.height))
            fail("size '" + w[4] + "' is not WIDTHxHEIGHT (1..4096 each)");
        if (!ParsePair(w[5], ',', 0, 65535, e.hotX, e.hotY))
            fail("hot spot '" + w[5] + "' is not X,Y (0..65535 each)");
        if (!ParseAliases(w[6], e.aliases))
            fail("aliases '" + w[6] + "' are not '-' or ids 10000..19999 separated by commas");
        e.file = FolderOf(path) + w[7];

        if (!images.insert({e.group, e.index}).second)
            fail("image " + std::to_string(e.index) + " of group " + std::to_string(e.group) +
                 " is listed twice");
        // Alias ids are unique within a group only. insert keeps the first owner, so the message
        // names the line that took the id first, which is this same line when an id is repeated in
        // it.
        for (int id : e.aliases) {
            auto [it, fresh] = aliasOwners.insert({{e.group, id}, e.where});
            if (!fresh) fail("alias " + std::to_string(id) + " is taken by " + it->second);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace image_compiler
