/*
 * Parses the corpus table into rows that main turns into source images and opj_compress command
 * lines. ReadCorpusTable cuts comments, splits a line into words and hands the second word to
 * ParseSource, which fills in the geometry, format and pattern but no samples. The first malformed
 * row ends the reading, and the rows before it stay in the vector.
 */
#include "corpus_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Accepts unsigned decimal items only. An empty item in the middle fails, but getline yields none
// after a final separator, so "1,2," gives two numbers and callers must check the count.
bool ParseInts(const std::string& text, char separator, std::vector<int>& out) {
    out.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos) return false;
        out.push_back(std::stoi(item));
    }
    return true;
}

// Takes the pattern off first, then the format. For "raw:64,48,3,8,u@1x1:2x2:2x2/noise" the
// pattern is "noise" and rawSpec is "64,48,3,8,u@1x1:2x2:2x2", which must stay as written because
// it is passed on to opj_compress.
bool ParseSource(const std::string& full, tCorpusRow& row) {
    const size_t slash = full.find('/');
    const std::string spec = full.substr(0, slash);
    if (slash != std::string::npos) {
        row.image.pattern = full.substr(slash + 1);
        if (row.image.pattern != "noise" && row.image.pattern != "checker" && row.image.pattern != "blocks")
            return false;
    }
    const size_t colon = spec.find(':');
    if (colon == std::string::npos) return false;
    row.format = spec.substr(0, colon);
    tSourceImage& image = row.image;
    std::vector<int> v;
    if (row.format == "png" || row.format == "pnm") {
        // With 'x' turned into ':', "64x48:3:8" becomes four items of one list.
        std::string rest = spec.substr(colon + 1);
        for (char& ch : rest)
            if (ch == 'x') ch = ':';
        if (!ParseInts(rest, ':', v) || v.size() != 4) return false;
        image.width = v[0];
        image.height = v[1];
        image.components = v[2];
        image.precision = v[3];
        image.dx.assign(image.components, 1);
        image.dy.assign(image.components, 1);
    } else if (row.format == "raw") {
        row.rawSpec = spec.substr(colon + 1);
        const size_t at = row.rawSpec.find('@');
        const std::string head = row.rawSpec.substr(0, at);
        // The sign is the last item before any '@'; the four numbers stand in front of it.
        const size_t sign = head.rfind(',');
        if (sign == std::string::npos || !ParseInts(head.substr(0, sign), ',', v) || v.size() != 4) return false;
        const std::string s = head.substr(sign + 1);
        if (s != "u" && s != "s") return false;
        image.width = v[0];
        image.height = v[1];
        image.components = v[2];
        image.precision = v[3];
        image.isSigned = s == "s";
        image.dx.assign(image.components, 1);
        image.dy.assign(image.components, 1);
        if (at != std::string::npos) {
            std::stringstream in(row.rawSpec.substr(at + 1));
            std::string pair;
            // Pairs go to the components in order: "2x1" sets dx 2 and dy 1. Components without a
            // pair keep 1, and more pairs than components are refused.
            for (int c = 0; std::getline(in, pair, ':'); ++c) {
                std::vector<int> d;
                const size_t x = pair.find('x');
                if (c >= image.components || x == std::string::npos ||
                    !ParseInts(pair.substr(0, x) + "," + pair.substr(x + 1), ',', d) || d.size() != 2 ||
                    d[0] < 1 || d[1] < 1)
                    return false;
                image.dx[c] = d[0];
                image.dy[c] = d[1];
            }
        }
    } else {
        return false;
    }
    return image.width >= 1 && image.height >= 1 && image.components >= 1 && image.components <= 4 &&
           image.precision >= 1 && image.precision <= 16;
}

} // namespace

// 32-bit FNV-1a over the name, with unsigned wrap-around intended. The seed depends on the name
// alone, so moving a row keeps its source image while renaming it changes the seed.
uint32_t CorpusRowSeed(const std::string& name) {
    uint32_t h = 2166136261U;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619U;
    return h;
}

bool ReadCorpusTable(const std::string& path, std::vector<tCorpusRow>& rows, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::stringstream words(line);
        tCorpusRow row;
        std::string source;
        if (!(words >> row.name)) continue;
        // Requires at least one character before the extension, as main cuts the last four off to
        // name the source and log files.
        const bool named = row.name.size() > 4 && (row.name.ends_with(".j2k") || row.name.ends_with(".jp2"));
        if (!named || !(words >> source) || !ParseSource(source, row)) {
            error = path + " line " + std::to_string(number) + ": malformed row";
            return false;
        }
        // Both lists keep the order of the line; main applies the rewrites one after another.
        for (std::string option; words >> option;) {
            if (option[0] == '%')
                row.rewrites.push_back(option.substr(1));
            else
                row.options.push_back(option);
        }
        rows.push_back(std::move(row));
    }
    return true;
}
