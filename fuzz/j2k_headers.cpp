// The decoder's front half over arbitrary input: J2kCreate, then (when it succeeds) every
// get parameter over a few tiles and components, the precinct sizes, the resolutions and
// every metadata operation, then J2kDestroy. Results are 0, 10 or negative; every block
// from the allocation call-back (capped at 256 MiB) comes back.
#include "fuzz/fuzz_input.h"
#include "fuzz/j2k_fuzz_io.h"
#include "j2k/api/j2k.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

using j2kfuzz::Read;
using j2kfuzz::tHeap;
using j2kfuzz::tInput;

// A positive code other than 10 stops the run, so a new positive result code in the API has to be
// added here first.
void CheckResult(int32_t result) { Check(result == 0 || result == 10 || result < 0); }

// Needs a handle from a successful J2kCreate. Most calls are judged by their result code alone,
// and the indices deliberately run past both ends of their ranges, so a refused request is as
// welcome as an answered one.
void Query(J2kHandle* handle) {
    intptr_t tiles = 0, components = 0, levels = 0;
    Check(J2kGetParam(handle, 8, &tiles, 0, 0) == 0 && tiles >= 1 && tiles <= 65535);
    // The upper bound also keeps the casts below exact: components itself is passed as an index,
    // and 16384 still fits in int16_t.
    Check(J2kGetParam(handle, 3, &components, 0, 0) == 0 && components >= 1 && components <= 16384);
    const int lastTile = int(tiles) - 1;
    for (int id = 0; id <= 80; ++id) {
        // The last two tiles are out of range. With one tile, 0 and lastTile coincide and the same
        // queries simply run twice.
        for (int tile : {0, lastTile, int(tiles), -1}) {
            for (int c : {0, int(components) - 1, int(components)}) {
                intptr_t value;
                CheckResult(J2kGetParam(handle, id, &value, tile, int16_t(c)));
            }
        }
    }
    for (int tile : {0, lastTile}) {
        for (int c : {0, int(components) - 1}) {
            // levels is used only after a result of 0; otherwise this tile and component pair is
            // skipped.
            if (J2kGetParam(handle, 72, &levels, tile, int16_t(c)) != 0) continue;
            // With levels at 5, r runs from -1 to 6.
            for (int r = -1; r <= int(levels) + 1; ++r) {
                int32_t w, h;
                const int32_t result = J2kGetPrecinctSize(handle, &w, &h, tile, int16_t(c), r);
                CheckResult(result);
                // w and h start uninitialised, so they are read only after a result of 0.
                if (result == 0) Check(w >= 0 && w <= 15 && h >= 0 && h <= 15);
            }
        }
    }
    for (int which = 0; which <= 2; ++which) {
        for (int unit = 0; unit <= 3; ++unit) {
            int32_t v, h, raw[6];
            CheckResult(J2kGetResolution(handle, &v, &h, raw, unit, which));
        }
    }
    int32_t count = 0;
    for (int i = -1; i <= 2; ++i) {
        int32_t registration, length;
        const uint8_t* text;
        CheckResult(J2kGetComment(handle, i, &registration, &text, &length));
    }
    CheckResult(J2kGetXmlCount(handle, &count));
    CheckResult(J2kGetIprCount(handle, &count));
    CheckResult(J2kGetUuidInfoCount(handle, &count));
    // count is reused by several calls, so this loop must directly follow its own count call. A
    // count of 2 tries -1, 0, 1 and 2; a count of 0 still tries -1 and 0.
    for (int i = -1; i <= count; ++i) {
        const uint8_t *ids, *url;
        int32_t n, urlLength;
        CheckResult(J2kGetUuidInfo(handle, i, &ids, &n, &url, &urlLength));
    }
    CheckResult(J2kGetUuidCount(handle, &count));
    for (int i = -1; i <= count; ++i) {
        uint8_t id[16];
        const uint8_t* data;
        int32_t length;
        CheckResult(J2kGetUuidId(handle, i, id));
        CheckResult(J2kGetUuidData(handle, i, &data, &length));
    }
    CheckResult(J2kCountUuidMatches(handle, &count));
    for (int feature : {0, 1, 5, 18, 45}) {
        int32_t flag;
        CheckResult(J2kIsFeatureRequired(handle, feature, &flag));
    }
    const int32_t* list;
    CheckResult(J2kGetColourSpecs(handle, &count, &list));
    const uint8_t* profile;
    int32_t length;
    // The order of the tests matters: profile and length have no value of their own until the call
    // returns 0.
    if (J2kGetIccProfile(handle, &profile, &length) == 0 && profile && length > 0) {
        int32_t plain, restricted, channels;
        CheckResult(J2kCheckIccProfile(profile, length, &plain, &restricted, &channels));
    }
    uint32_t lab[7];
    CheckResult(J2kGetLabParams(handle, lab));
    const J2kPalette* palette;
    CheckResult(J2kGetPalette(handle, &palette));
    const J2kChannel* channels;
    CheckResult(J2kGetChannels(handle, &channels, &count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tInput input{data, size};
    tHeap heap;
    J2kHandle* handle = nullptr;
    const int32_t created = J2kCreate(&handle, tHeap::Alloc, &heap, tHeap::Free, &heap, Read, &input);
    Check(created <= 0);
    if (created == 0) {
        Query(handle);
        Check(J2kDestroy(handle) == 0);
    } else {
        Check(handle == nullptr);
    }
    // Holds on both paths: a failed create leaves no handle to destroy, so it must already have
    // freed its own blocks.
    Check(heap.live == 0);
    return 0;
}
