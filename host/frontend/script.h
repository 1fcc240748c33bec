// Headless scripts: one step per line, '#' starts a comment. The whole script is checked
// before anything runs, so a typo on line 40 never leaves a half-run session.
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

enum class tStepKind {
    kWait,        // a = milliseconds
    kIdle,        // until every task is idle
    kPress,       // a = skin key row
    kRelease,
    kClick,       // press, 100 ms, release
    kKeyDown,     // a = PC key index
    kKeyUp,
    kMouseDown,   // a, b = skin coordinates
    kMouseMove,
    kMouseUp,
    kMouseDouble,
    kCopy,
    kShotLcd,     // text = file
    kShotSkin,
    kClose,
    kQuit,
};

struct tScriptStep {
    tStepKind kind;
    int line;
    i32 a = 0, b = 0;
    std::string text;
};

// Parses the script text; on the first bad line returns false with
// "<fileName>:<line>: <what is wrong>" in error.
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<tScriptStep>& steps,
                 std::string& error);

// The longest wait a step may ask for (one hour).
inline constexpr i32 kMaxScriptWaitMs = 3600000;
