/*
 * Keeps a settings file as its plain lines, so what is not a key or a header survives a load and
 * save. Load reads the text and Parse cuts it into lines, remembering the line ending and whether
 * the last line had one, which Text uses to put it back together. Get and Set work on those lines
 * directly and decide afresh which section each belongs to. Changes stay in memory until Save is
 * called.
 */
#include "host/frontend/ini_file.h"

#include "host/files/fd_io.h"
#include "host/frontend/text_trim.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

// The section name of a header line, or nothing for other lines.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    // Anything after the first ']' is ignored: "[ Window ] x" gives "Window".
    size_t close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// For "key=value" lines: the trimmed key and the position of '='.
bool SplitKeyLine(const std::string& line, std::string& key, size_t& eq) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
    // The position is taken in the untrimmed line, because Get cuts the value out of that same
    // line.
    eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(line.substr(0, eq));
    return true;
}

} // namespace

bool tIniFile::Load(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Parse("");
        return errno == ENOENT;
    }
    std::string text;
    bool ok = ReadToEnd(fd, text);
    ::close(fd);
    // Parsed even after a failed read, so the object then holds whatever part arrived.
    Parse(text);
    return ok;
}

void tIniFile::Parse(const std::string& text) {
    lines_.clear();
    // A single CRLF anywhere makes Text end every line with CRLF.
    newline_ = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    finalNewline_ = text.empty() || text.back() == '\n';
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
        start = end + 1;
    }
}

std::optional<std::string> tIniFile::Get(const std::string& section, const std::string& key) const {
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (auto s = SectionOf(line)) {
            inSection = SameName(*s, section);
            continue;
        }
        std::string k;
        size_t eq;
        if (inSection && SplitKeyLine(line, k, eq) && SameName(k, key)) return Trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

void tIniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    std::string newLine = key + "=" + value;
    bool inSection = false;
    size_t insertAt = std::string::npos; // after the last non-empty line of the section
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto s = SectionOf(lines_[i])) {
            if (inSection) break;
            inSection = SameName(*s, section);
            // Makes a section without keys take the new line directly below its header.
            if (inSection) insertAt = i + 1;
            continue;
        }
        if (!inSection) continue;
        std::string k;
        size_t eq;
        if (SplitKeyLine(lines_[i], k, eq) && SameName(k, key)) {
            lines_[i] = newLine;
            return;
        }
        // Blank lines do not move the insertion point: with "[A]", "x=1", "", "[B]" it stays at 2,
        // so the new key lands above the blank line.
        if (!Trim(lines_[i]).empty()) insertAt = i + 1;
    }
    if (insertAt != std::string::npos) {
        lines_.insert(lines_.begin() + ptrdiff_t(insertAt), newLine);
        return;
    }
    lines_.push_back("[" + section + "]");
    lines_.push_back(newLine);
    // The appended section ends with a newline even if the loaded text did not.
    finalNewline_ = true;
}

std::string tIniFile::Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_) text += newline_;
    }
    return text;
}

bool tIniFile::Save(const std::string& path) const {
    std::string text = Text();
    // Beside the target, hence on the same file system, which rename needs.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::optional<int> ParseIniInteger(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    // strtoll would stop quietly at the first odd character and read "12px" as 12, so every
    // character is checked first.
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j] < '0' || t[j] > '9') return std::nullopt;
    }
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    // ERANGE catches what overflows long long; the comparisons catch values such as 3000000000
    // that fit there but not in an int.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}
