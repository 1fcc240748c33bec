/*
 * Moves the flasher options between a plain struct and their stored record through a packed
 * buffer. Loading decodes into a temporary and copies it out only when the whole record was read,
 * so a caller gets stored values or defaults, not a mix. Loading and saving share one write
 * helper, but only saving goes on to call SaveItem.
 */
#include "sonarui/records/flasher_options.h"

#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"

namespace {

void WriteRecord(const tFlasherOptions& options) {
    tPackedOptions content;
    WriteFlasherOptions(content, options);
    u32 record = kFlasherOptionsRecord;
    tInterfaceDataStorage().WriteItem(&record, 0, content);
}

} // namespace

tSerialize& WriteFlasherOptions(tSerialize& s, const tFlasherOptions& options) {
    return s << options.value << options.ringMode;
}

tSerialize& ReadFlasherOptions(tSerialize& s, tFlasherOptions& options) {
    return s >> options.value >> options.ringMode;
}

bool LoadFlasherOptions(tFlasherOptions& out) {
    out = tFlasherOptions{};
    tPackedOptions stored;
    u32 record = kFlasherOptionsRecord;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0 && stored.ContentLength() >= kFlasherOptionsBytes) {
        tFlasherOptions read;
        ReadFlasherOptions(stored, read);
        if (!stored.ReadShort()) {
            out = read;
            return true;
        }
    }
    // `out` still holds the defaults here, because a failed read touched only the local copy.
    WriteRecord(out);
    return false;
}

void SaveFlasherOptions(const tFlasherOptions& options) {
    WriteRecord(options);
    u32 record = kFlasherOptionsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
}
