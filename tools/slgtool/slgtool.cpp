// slgtool: writes sonar log files in the recorder's form and the other forms replay reads,
// and dumps what a log holds.
//
//   slgtool write OUT N [VARIANT] [--profile PROFILE] [--samples COUNT]
//
// writes a header and N records over a 60-foot range: surface clutter, the bottom with its
// fading return and second echo, water temperature and speed. PROFILE picks the bottom:
//   wave   rolling between 20 and 40 feet, 30 + 10 sin(i / 40) (the default)
//   rolling uneven ground within 17..39 feet that joins up when the log repeats,
//          28 + 7 sin(t) + 3 sin(3t + 1) + sin(10t + 2), t = 2 pi i / N
//   flat   30 feet
//   slope  15 feet at the first record, 45 feet at the last, in a straight line
//   step   20 feet for the first N / 2 records, 40 feet after
// each optionally followed by "+fish" for fish arches in mid water (3-6 samples thick,
// rising then falling over 6-14 records); without --profile the log is wave+fish. Each
// record's depth is the profile's bottom in feet, and the column's bottom echo (220 or
// more) starts at sample depth * COUNT / 60, rounded down; nothing between 2 feet and the
// bottom reaches 220. COUNT (1..1920, default 1920) is the samples per column.
// VARIANT picks the form:
//   plain            the recorder's file (the default): version 1, plain columns
//   version0         plain columns under a version 0 header (header word 0x5A17)
//   short-header     plain columns under the header form without a version: the first
//                    word is the record size
//   compressed       version 1, compressed columns: the column and zeros up to a whole
//                    number of 1024-sample blocks (2048 for 1920 samples, the range
//                    widened to 64 feet to match), a scale per record and code bytes with
//                    zero runs
//   compressed-v0    the same under a version 0 header
//   compressed-short the same under the header form without a version
// or spoils the file on purpose, for tests of the readers:
//   truncated        the last record cut in half
//   bad-count        every record claims 65535 samples, more than its record holds
//   zero-count       every record claims 0 samples
//   bad-version      header version 2
//   small-record     a record size (20) below the fixed part of a record
//   no-count-room    a plain record size (40) without room for the sample count
//   no-scale-room    a compressed record size (42) without room for the scale
//   huge-count       65537 compressed samples
//   overflow         compressed records whose scale is 0xFFFFFFFF, codes 0 and 127 by turns
//   header-only      the header and no record
//   checked          every record's check byte set with a check value out of bounds
//
// Exit status 0 written, 1 not written, 2 bad arguments.
#include "tools/slgtool/log_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool WriteFile(const char* path, const std::vector<u8>& bytes) {
    const std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

int Usage() {
    std::string variants;
    for (const std::string& v : LogVariants()) variants += (variants.empty() ? "" : "|") + v;
    std::fprintf(stderr,
                 "usage: slgtool write OUT N [%s]\n"
                 "                     [--profile wave|rolling|flat|slope|step[+fish]] [--samples 1..1920]\n",
                 variants.c_str());
    return 2;
}

bool ParseCount(const char* text, long low, long high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || v < low || v > high) return false;
    out = int(v);
    return true;
}

int Write(int argc, char** argv) {
    if (argc < 4) return Usage();
    tLogRequest request;
    if (!ParseCount(argv[3], 0, 100000, request.records)) return Usage();
    bool variantGiven = false;
    for (int a = 4; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--profile" || arg == "--samples") {
            if (a + 1 >= argc) return Usage();
            const char* value = argv[++a];
            const bool ok = arg == "--profile" ? ParseBottomProfile(value, request.profile)
                                               : ParseCount(value, 1, kSonarLogColumnSamples, request.samples);
            if (!ok) return Usage();
        } else if (!variantGiven && arg.rfind("--", 0) != 0) {
            request.variant = arg;
            variantGiven = true;
        } else {
            return Usage();
        }
    }
    std::vector<u8> bytes;
    if (!BuildLog(request, bytes)) return Usage();
    if (!WriteFile(argv[2], bytes)) {
        std::fprintf(stderr, "slgtool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "write") == 0) return Write(argc, argv);
    return Usage();
}
