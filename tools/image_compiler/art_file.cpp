// A pixel-art file: key lines, then one line per pixel row, a character per pixel.
//
//   # a comment
//   key K Text        (colour form: a registry name or a colour id 0..224)
//   key 7 135         (palette form: a palette index 0..255)
//   ..KKK..
//
// '.', 'A' and 'B' are the image values 1 (transparent), 2 and 3 in either form.
#include "image_compiler.h"

#include <fstream>
#include <map>

namespace image_compiler {
namespace {

// Colour ids and palette indices of the three image values.
constexpr int kValueColorIds[3] = {216, 217, 218};
// Both arrays are indexed by image value minus one: '.' is value 1 and takes 216 or 17, 'B' is
// value 3 and takes 218 or 19.
constexpr int kValuePaletteIndices[3] = {17, 18, 19};

// Gives the slot in the two arrays above, one less than the image value, or -1 when the character
// is free to be a key. ReadArt looks only at the sign.
int ReservedValue(char c) {
    switch (c) {
    case '.': return 0;
    case 'A': return 1;
    case 'B': return 2;
    default: return -1;
    }
}

// Drops blanks and tabs at both ends and a carriage return at the end, so a file with CRLF line
// ends gives the same row widths as one with LF.
std::string Trimmed(const std::string& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// The byte a key stands for, or -1 with an error.
int KeyValue(const std::string& text, tForm form, std::string& error) {
    int value = 0;
    if (form == tForm::PaletteIndices) {
        if (ParseInt(text, 0, 255, value)) return value;
        error = "'" + text + "' is not a palette index 0..255";
        return -1;
    }
    if (ParseInt(text, 0, 224, value)) return value;
    // Text of digits alone was a number out of range, such as 225, and gets its own message;
    // anything else is looked up as a name.
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        error = "colour id " + text + " is not 0..224";
        return -1;
    }
    value = ColorIdByName(text);
    if (value < 0) error = "no colour id is named '" + text + "'";
    return value;
}

} // namespace

// Appends the translated pixels to e.pixels, row by row, using the form, width and height that
// ReadManifest set. Errors are collected and reading goes on, so e.pixels is sure to hold width *
// height bytes only when no error was added.
void ReadArt(tEntry& e, tErrors& errors) {
    std::ifstream in(e.file);
    if (!in) {
        errors.push_back(e.file + ":0: cannot read the pixel art (" + e.where + ")");
        return;
    }
    // The reserved characters go in first, so one lookup serves them and the file's own keys.
    std::map<char, int> keys;
    for (int v = 0; v < 3; ++v)
        keys[".AB"[v]] = e.form == tForm::ColorIds ? kValueColorIds[v] : kValuePaletteIndices[v];

    int rows = 0;
    int firstWidth = -1;
    int lastRowLine = 0;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = Trimmed(raw);
        const std::string at = e.file + ":" + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> w = Words(line);
        if (w[0] == "key") {
            // Rows are translated as they are read, so a key given later could not apply to the
            // rows above it.
            if (rows > 0) {
                errors.push_back(at + "a key line after the pixel rows");
                continue;
            }
            if (w.size() != 3 || w[1].size() != 1) {
                errors.push_back(at + "a key line is 'key <character> <colour>'");
                continue;
            }
            const char c = w[1][0];
            // '#' is barred because a row starting with it would be skipped as a comment.
            if (ReservedValue(c) >= 0 || c == '#') {
                errors.push_back(at + "'" + w[1] + "' is reserved and cannot be a key");
                continue;
            }
            if (keys.count(c)) {
                errors.push_back(at + "key '" + w[1] + "' is given twice");
                continue;
            }
            std::string error;
            const int value = KeyValue(w[2], e.form, error);
            if (value < 0) {
                errors.push_back(at + error);
                continue;
            }
            keys[c] = value;
            continue;
        }

        const int width = int(line.size());
        // The first row is checked against the manifest and later rows against the first, so a
        // picture that is evenly too wide gives one width error, not one a row.
        if (firstWidth < 0) {
            firstWidth = width;
            if (width != e.width) {
                errors.push_back(at + "rows are " + std::to_string(width) +
                                 " pixels wide, the manifest gives " + std::to_string(e.width) +
                                 " (" + e.where + ")");
            }
        } else if (width != firstWidth) {
            errors.push_back(at + "ragged row: " + std::to_string(width) +
                             " pixels, the first row has " + std::to_string(firstWidth));
        }
        for (int x = 0; x < width; ++x) {
            auto it = keys.find(line[size_t(x)]);
            if (it == keys.end()) {
                errors.push_back(at + "unknown character '" + line.substr(size_t(x), 1) +
                                 "' in column " + std::to_string(x + 1));
                continue;
            }
            // Stores nothing beyond the manifest's size; excess characters are still checked
            // against the keys.
            if (x < e.width && rows < e.height) e.pixels.push_back(uint8_t(it->second));
        }
        ++rows;
        lastRowLine = number;
    }
    if (rows != e.height) {
        errors.push_back(e.file + ":" + std::to_string(lastRowLine) + ": " + std::to_string(rows) +
                         " rows, the manifest gives " + std::to_string(e.height) + " (" +
                         e.where + ")");
    }
}

} // namespace image_compiler
