// A settings file of "[SECTION]" headers and "key=value" lines, as the window position
// is kept in. Changing a value keeps every other line as it was; saving goes through a
// temporary file and a rename, so a crash never leaves half a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

class tIniFile {
public:
    // Reads the file; a missing file is an empty one. False on a read error.
    bool Load(const std::string& path);
    void Parse(const std::string& text);

    // Section and key names compare without regard to case; values are trimmed.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);

    std::string Text() const;
    // Writes the whole file atomically (temporary file, flush to disk, rename).
    bool Save(const std::string& path) const;

private:
    std::vector<std::string> lines_;
    std::string newline_ = "\n";
    bool finalNewline_ = true;
};

// A window coordinate as stored: an integer in the 32-bit range, else nothing.
std::optional<int> ParseIniInteger(const std::string& text);
