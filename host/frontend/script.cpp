/*
 * Turns the text of a headless script into a list of steps without running any of them.
 * ParseScript strips comments and blanks from each line and hands the rest to a fresh tLineParser,
 * which takes the first word as the step and passes the remainder to a helper for its arguments.
 * Key names become table indexes here, so unknown names are reported with their line. The first
 * failure empties the list and ends the parse.
 */
#include "host/frontend/script.h"

#include "host/frontend/decimal_text.h"
#include "host/frontend/pc_keys.h"
#include "host/frontend/skin_keys.h"
#include "host/frontend/text_trim.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace {

// Splits off the first word; rest gets what follows, trimmed.
std::string FirstWord(const std::string& s, std::string& rest) {
    size_t end = s.find_first_of(" \t");
    if (end == std::string::npos) {
        rest.clear();
        return s;
    }
    // rest is written before s is read again, so the two must be different strings. "mouse down 5
    // 7" gives "mouse" and leaves "down 5 7".
    rest = Trim(s.substr(end));
    return s.substr(0, end);
}

bool Is(const std::string& word, const char* name) { return strcasecmp(word.c_str(), name) == 0; }

bool ParseInt(const std::string& s, i64 lo, i64 hi, i32& out) {
    i64 v = 0;
    if (!ParseDecimal(s, lo, hi, v)) return false;
    // The cast loses nothing as long as the caller's limits lie within 32 bits, as those used
    // below do.
    out = i32(v);
    return true;
}

// The parser for one line: step is complete only when Parse returned true, otherwise problem says
// why. kind has no default, so each successful branch must set it.
struct tLineParser {
    tScriptStep step;
    std::string problem;

    // Returns false so that a caller can report and leave with one "return Fail(...)".
    bool Fail(const std::string& what) {
        problem = what;
        return false;
    }

    bool NoArguments(const std::string& rest, const char* name) {
        return rest.empty() ? true : Fail(std::string("'") + name + "' takes no argument");
    }

    bool Key(const std::string& rest, tStepKind kind) {
        // The whole remainder is the name, so "press UP DOWN" fails as the unknown key "UP DOWN".
        int row = SkinKeyByScriptName(rest.c_str());
        if (row < 0) {
            return Fail("unknown key '" + rest +
                        "' (one of UP DOWN LEFT RIGHT MENU EXIT ENTER PAGES ZOUT ZIN POWER WAYPOINT)");
        }
        step.kind = kind;
        step.a = row;
        return true;
    }

    bool Point(const std::string& rest, tStepKind kind) {
        std::string y;
        std::string x = FirstWord(rest, y);
        // With limits of half the int range, the sum or difference of two accepted coordinates
        // still fits an int.
        if (!ParseInt(x, INT_MIN / 2, INT_MAX / 2, step.a) || !ParseInt(y, INT_MIN / 2, INT_MAX / 2, step.b)) {
            return Fail("expected two integer coordinates X Y");
        }
        step.kind = kind;
        return true;
    }

    bool Parse(const std::string& line) {
        std::string rest;
        std::string word = FirstWord(line, rest);
        if (Is(word, "wait")) {
            // The message spells out the limit, so it must change together with kMaxScriptWaitMs.
            if (!ParseInt(rest, 0, kMaxScriptWaitMs, step.a)) return Fail("'wait' needs milliseconds from 0 to 3600000");
            step.kind = tStepKind::kWait;
            return true;
        }
        if (Is(word, "idle")) {
            step.kind = tStepKind::kIdle;
            return NoArguments(rest, "idle");
        }
        if (Is(word, "press")) return Key(rest, tStepKind::kPress);
        if (Is(word, "release")) return Key(rest, tStepKind::kRelease);
        if (Is(word, "click")) return Key(rest, tStepKind::kClick);
        if (Is(word, "key")) {
            // Takes everything after the direction, because PC key names may contain spaces: "key
            // down Left Ctrl" looks up "Left Ctrl".
            std::string name;
            std::string dir = FirstWord(rest, name);
            if (!Is(dir, "down") && !Is(dir, "up")) return Fail("expected 'key down NAME' or 'key up NAME'");
            int key = FindPcKey(name.c_str());
            if (key < 0) return Fail("unknown PC key '" + name + "'");
            step.kind = Is(dir, "down") ? tStepKind::kKeyDown : tStepKind::kKeyUp;
            // The table index, not the virtual-key code.
            step.a = key;
            return true;
        }
        if (Is(word, "mouse")) {
            std::string point;
            std::string action = FirstWord(rest, point);
            if (Is(action, "down")) return Point(point, tStepKind::kMouseDown);
            if (Is(action, "move")) return Point(point, tStepKind::kMouseMove);
            if (Is(action, "up")) return Point(point, tStepKind::kMouseUp);
            if (Is(action, "double")) return Point(point, tStepKind::kMouseDouble);
            return Fail("expected 'mouse down|move|up|double X Y'");
        }
        if (Is(word, "copy")) {
            step.kind = tStepKind::kCopy;
            return NoArguments(rest, "copy");
        }
        if (Is(word, "shot")) {
            std::string file;
            // The file name is the whole remainder and may contain spaces.
            std::string what = FirstWord(rest, file);
            if (!Is(what, "lcd") && !Is(what, "skin")) return Fail("expected 'shot lcd FILE' or 'shot skin FILE'");
            if (file.empty()) return Fail("'shot' needs a file name");
            step.kind = Is(what, "lcd") ? tStepKind::kShotLcd : tStepKind::kShotSkin;
            step.text = file;
            return true;
        }
        if (Is(word, "close")) {
            step.kind = tStepKind::kClose;
            return NoArguments(rest, "close");
        }
        if (Is(word, "quit")) {
            step.kind = tStepKind::kQuit;
            return NoArguments(rest, "quit");
        }
        return Fail("unknown step '" + word + "'");
    }
};

} // namespace

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<tScriptStep>& steps,
                 std::string& error) {
    steps.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so that messages and steps carry the line number
        // an editor shows.
        ++lineNumber;
        // Cuts at the first '#' wherever it stands, so a file name in a 'shot' step cannot contain
        // one. Trimming afterwards also gives FirstWord a line that begins with a word.
        size_t hash = raw.find('#');
        std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        tLineParser parser;
        parser.step.line = lineNumber;
        if (!parser.Parse(line)) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + parser.problem;
            // Drops the good steps before the bad line, so that a caller cannot run part of a
            // script.
            steps.clear();
            return false;
        }
        steps.push_back(parser.step);
    }
    // A script with nothing but comments is valid and gives no steps.
    return true;
}
