/*
 * Packs, unpacks and bounds the view options kept for each window instance. Loading clamps what it
 * decoded before handing it out, while saving writes the values as given, so code that changes
 * them must keep them in range itself.
 */
#include "sonarui/records/sonar_view_options.h"

#include "storage/settings/interface_data_storage.h"

#include <algorithm>

void ClampSonarViewOptions(tSonarViewOptions& v) {
    v.zoomLevel = std::clamp<i16>(v.zoomLevel, 0, kMaxSonarZoomLevel);
    // Each level has its own bound: stored offsets 100, 700 and 2000 become 0, 480 and 1440.
    for (i32 level = 0; level < kSonarZoomLevels; ++level)
        v.zoomOffset[level] = i16(std::clamp<i32>(v.zoomOffset[level], 0, MaxSonarZoomOffset(level)));
}

void EncodeSonarViewOptions(const tSonarViewOptions& v, tPackedOptions& out) {
    out << v.zoomLevel << u8(v.cursorMode ? 1 : 0) << v.cursorRow << v.cursorColumn;
    for (i16 offset : v.zoomOffset) out << offset;
}

bool DecodeSonarViewOptions(tPackedOptions& in, tSonarViewOptions& v) {
    u8 cursorMode = v.cursorMode;
    in >> v.zoomLevel >> cursorMode >> v.cursorRow >> v.cursorColumn;
    for (i16& offset : v.zoomOffset) in >> offset;
    // Any non-zero stored byte becomes 1, which keeps equality comparisons of two option sets
    // meaningful.
    v.cursorMode = cursorMode != 0;
    return !in.ReadShort();
}

void LoadSonarViewOptions(u16 instance, tSonarViewOptions* out) {
    *out = tSonarViewOptions{};
    tPackedOptions stored;
    u32 record = kSonarViewOptionsRecord;
    if (tInterfaceDataStorage().ReadItem(&record, i16(instance), stored) == 0) {
        tSonarViewOptions read;
        if (DecodeSonarViewOptions(stored, read)) {
            ClampSonarViewOptions(read);
            *out = read;
            return;
        }
    }
    SaveSonarViewOptions(instance, *out);
}

void SaveSonarViewOptions(u16 instance, const tSonarViewOptions& v) {
    tPackedOptions content;
    EncodeSonarViewOptions(v, content);
    u32 record = kSonarViewOptionsRecord;
    tInterfaceDataStorage().WriteItem(&record, instance, content);
}
