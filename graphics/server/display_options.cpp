/*
 * Carries display option records into the server's state and the LCD. ApplyDisplayOptions compares
 * the record with the active scheme and the last applied words to decide which changes take
 * effect, while SetUserScheme only replaces table bytes.
 */
#include "graphics/server/display_applied.h"
#include "graphics/server/graphics_server.h"

#include "host/display/screen_buffer.h"

#include <algorithm>
#include <cstring>

tDisplayOptions DefaultDisplayOptions() {
    tDisplayOptions d{};
    d.words[tDisplayOptions::kContrast] = 10;
    d.words[tDisplayOptions::kBrightness] = 10;
    d.words[tDisplayOptions::kThird] = 10;
    d.words[tDisplayOptions::kScheme] = 0;
    d.words[tDisplayOptions::kSeventh] = 30;
    return d;
}

void tGraphicsServer::ApplyDisplayOptions(const tDisplayOptions& record) {
    tServerLockGuard guard(lock_);
    const u16 scheme = record.words[tDisplayOptions::kScheme];
    if (scheme < kSchemeCount && scheme != activeScheme_) {
        activeScheme_ = scheme;
        if (schemeChanged_) schemeChanged_(activeScheme_);
    }

    const u16 contrast = record.words[tDisplayOptions::kContrast];
    // The force flag isn't cleared here, so while it is 1 each apply sends the contrast again.
    if (contrast != LastAppliedContrast() || DisplayForceFlag() == 1) {
        SetLastAppliedContrast(contrast);
        SetLcdContrast(contrast);
    }

    const u16 brightness = record.words[tDisplayOptions::kBrightness];
    SetLcdBrightness(brightness);
    brightness_ = i16(brightness);
    // The first apply after start and every later brightness change switch the backlight
    // on for a brightness of 1 or more and off for 0; an unchanged brightness leaves it.
    const u16 last = LastAppliedBrightness();
    // Must run before the new word is stored. If brightness 0 was applied and the backlight then
    // toggled on, applying 0 again leaves it on.
    if (last == kNothingApplied || last != brightness) SetBacklightLocked(brightness >= 1 ? 1 : 0);
    SetLastAppliedBrightness(brightness);
}

void tGraphicsServer::SetUserScheme(const tDisplayBytes& record) {
    tServerLockGuard guard(lock_);
    // A short record replaces only the front of the scheme: with count 100, ids from 100 up keep
    // their earlier indices.
    const u32 n = std::min<u32>({record.count, kColorIdCount, tDisplayBytes::kMaxBytes});
    std::memcpy(schemes_[kUserScheme], record.bytes, n);
}
