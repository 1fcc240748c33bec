// The records the sonar windows read (7, 9, 10, 14, 15, 87) decoded from stored bytes of
// any length and content, as a damaged or foreign settings image would hold them.
//
// Input: for each record in turn a length byte (0..31) and that many content bytes.
// Checks: what a decoder made encodes to bytes that decode and encode to the same bytes
// again (NaNs and all); the view options held to the zoom axis stay there and clamping
// twice changes nothing; the display flags are each 0 or 1 and their stored word has no
// bit above f10's.
#include "fuzz_input.h"

#include "lib/settings/packed_options.h"
#include "services/event_generator/event_generator_records.h"
#include "sonar/records/sonar_records.h"
#include "sonarui/records/flasher_options.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"

#include <cstring>
#include <vector>

namespace {

constexpr u8 kMaxContent = 31;

std::vector<u8> Content(tFuzzInput& in) {
    std::vector<u8> bytes(in.Byte() % (kMaxContent + 1u));
    for (u8& b : bytes) b = in.Byte();
    return bytes;
}

std::vector<u8> Bytes(const tPackedOptions& p) { return {p.Content(), p.Content() + p.ContentLength()}; }

// Decodes the content into a default T, then checks that re-encoding is a fixed point.
template <class T, class Decode, class Encode> T Stable(const std::vector<u8>& content, Decode decode, Encode encode) {
    tPackedOptions stored;
    Check(stored.Load(content.data(), i32(content.size())));
    T v;
    (void)decode(stored, v);
    tPackedOptions once;
    encode(v, once);
    T again;
    tPackedOptions reread;
    Check(reread.Load(once.Content(), once.ContentLength()));
    Check(decode(reread, again));
    tPackedOptions twice;
    encode(again, twice);
    Check(Bytes(once) == Bytes(twice));
    return v;
}

void ViewOptions(const std::vector<u8>& content) {
    tSonarViewOptions v = Stable<tSonarViewOptions>(content, DecodeSonarViewOptions, EncodeSonarViewOptions);
    ClampSonarViewOptions(v);
    Check(v.zoomLevel >= 0 && v.zoomLevel <= kMaxSonarZoomLevel);
    for (i32 level = 0; level < kSonarZoomLevels; ++level)
        Check(v.zoomOffset[level] >= 0 && v.zoomOffset[level] <= MaxSonarZoomOffset(level));
    tSonarViewOptions clampedTwice = v;
    ClampSonarViewOptions(clampedTwice);
    Check(clampedTwice == v);
}

void DisplayFlags(const std::vector<u8>& content) {
    const tSonarDisplayFlags v =
        Stable<tSonarDisplayFlags>(content, DecodeSonarDisplayFlags, EncodeSonarDisplayFlags);
    for (u8 f : v.f) Check(f <= 1);
    Check((SonarDisplayFlagWord(v) & 0xF800u) == 0);
}

bool DecodeFlasher(tPackedOptions& in, tFlasherOptions& v) {
    ReadFlasherOptions(in, v);
    return !in.ReadShort();
}
void EncodeFlasher(const tFlasherOptions& v, tPackedOptions& out) { WriteFlasherOptions(out, v); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size);
    Stable<tSonarRecord7>(Content(in), DecodeRecord7, EncodeRecord7);
    Stable<tAlarmSettings>(Content(in), DecodeAlarmSettings, EncodeAlarmSettings);
    Stable<tSonarInstallation>(Content(in), DecodeSonarInstallation, EncodeSonarInstallation);
    ViewOptions(Content(in));
    DisplayFlags(Content(in));
    Stable<tFlasherOptions>(Content(in), DecodeFlasher, EncodeFlasher);
    return 0;
}
