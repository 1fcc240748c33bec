// Golden pictures: a canvas or the LCD frame as shown, compared pixel for pixel with a
// committed PNG, tests/golden/<test folder>/<case>.png.
//
//   4-bpp canvases: each grey level through the LCD's 16 grey levels (contrast 10,
//                   brightness 10, backlight on: the levels as they are, so that every
//                   grey stays distinguishable);
//   8-bpp canvases: each byte as the 8-bit grey of that value;
//   the LCD frame:  the frame shown through the colour table ReadLcdFrame gives, as a
//                   screenshot writes it.
//
// A mismatch writes <case>_err.png (the picture the test made) into the test's working
// folder, names the first differing pixel and fails. FF_UPDATE_GOLDEN=1 rewrites the
// references instead (review them, then commit). A golden never replaces the test's own
// assertions of pixels computed by hand: those run in either mode.
#pragma once

#include "graphics/canvas/canvas.h"
#include "host/display/lcd_palette.h"
#include "host/display/png_writer.h"
#include "host/display/screen_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef FF_GOLDEN_DIR
#define FF_GOLDEN_DIR "tests/golden"
#endif

// An RGB picture, 3 bytes a pixel, rows packed.
struct tGoldenPicture {
    int width = 0;
    int height = 0;
    std::vector<u8> rgb;
};

// Where references are read (and rewritten) and where _err.png files go.
struct tGoldenPlace {
    std::string referenceDir = FF_GOLDEN_DIR;
    std::string errorDir = ".";
};

inline bool GoldenUpdateRequested() {
    const char* v = std::getenv("FF_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

inline tGoldenPicture GoldenPictureOf(const tCanvas& canvas) {
    tGoldenPicture p;
    p.width = canvas.Width();
    p.height = canvas.Height();
    p.rgb.resize(size_t(p.width) * size_t(p.height) * 3);
    u8* out = p.rgb.data();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const u8 v = canvas.GetPixel(x, y);
            const u32 c = canvas.Is8bpp() ? u32(v) * 0x010101u : kLcdGreyLevels[v & 0x0F];
            *out++ = u8(c >> 16);
            *out++ = u8(c >> 8);
            *out++ = u8(c);
        }
    }
    return p;
}

inline tGoldenPicture GoldenPictureOfLcd() {
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);
    tGoldenPicture p;
    p.width = kLcdWidth;
    p.height = kLcdHeight;
    p.rgb.resize(size_t(kLcdWidth) * kLcdHeight * 3);
    ComposeLcdRgb(shown->pixels, shown->palette, p.rgb.data(), kLcdWidth * 3);
    return p;
}

inline ::testing::AssertionResult CompareWithGolden(const tGoldenPlace& place,
                                                    const std::string& name,
                                                    const tGoldenPicture& actual) {
    const std::string reference = place.referenceDir + "/" + name + ".png";
    if (GoldenUpdateRequested()) {
        std::error_code ec;
        std::filesystem::create_directories(place.referenceDir, ec);
        std::string error;
        if (!WritePngRgbFile(reference, actual.rgb.data(), actual.width, actual.height,
                             actual.width * 3, &error))
            return ::testing::AssertionFailure() << "cannot write " << reference << ": " << error;
        return ::testing::AssertionSuccess() << "rewrote " << reference;
    }

    std::vector<u8> expected;
    int width = 0;
    int height = 0;
    std::string difference;
    if (!ReadPngRgbFile(reference, expected, width, height)) {
        difference = "no readable reference " + reference + " (FF_UPDATE_GOLDEN=1 writes it)";
    } else if (width != actual.width || height != actual.height) {
        difference = "size " + std::to_string(actual.width) + " x " +
                     std::to_string(actual.height) + ", reference " + std::to_string(width) +
                     " x " + std::to_string(height);
    } else {
        for (size_t i = 0; i < expected.size(); i += 3) {
            if (expected[i] == actual.rgb[i] && expected[i + 1] == actual.rgb[i + 1] &&
                expected[i + 2] == actual.rgb[i + 2])
                continue;
            char text[160];
            const size_t pixel = i / 3;
            std::snprintf(
                text, sizeof text,
                "first differing pixel (%zu, %zu): #%02X%02X%02X, reference #%02X%02X%02X",
                pixel % size_t(width), pixel / size_t(width), actual.rgb[i], actual.rgb[i + 1],
                actual.rgb[i + 2], expected[i], expected[i + 1], expected[i + 2]);
            difference = text;
            break;
        }
        if (difference.empty()) return ::testing::AssertionSuccess();
    }

    const std::string errorPath = place.errorDir + "/" + name + "_err.png";
    WritePngRgbFile(errorPath, actual.rgb.data(), actual.width, actual.height, actual.width * 3);
    return ::testing::AssertionFailure()
           << name << ": " << difference << "; the picture made is " << errorPath;
}

inline ::testing::AssertionResult MatchesGolden(const tCanvas& canvas, const std::string& name,
                                                const tGoldenPlace& place = {}) {
    return CompareWithGolden(place, name, GoldenPictureOf(canvas));
}

inline ::testing::AssertionResult LcdMatchesGolden(const std::string& name,
                                                   const tGoldenPlace& place = {}) {
    return CompareWithGolden(place, name, GoldenPictureOfLcd());
}
