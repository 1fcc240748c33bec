/*
 * Carries overlay layouts between the settings records and XML files. Export collects the stored
 * arrays, writes them through a block writer and commits the file; import narrows from file id to
 * stream to bytes, and the bytes are parsed in full before a record is touched. Both work on a
 * heap-allocated layout of 16 arrays that its smart pointer deletes on each return.
 */
#include "services/overlay/overlay_transfer.h"

#include "kernel/heap.h"
#include "kernel/trace.h"
#include "lib/settings/packed_options.h"
#include "services/overlay/overlay_layout_file.h"
#include "services/overlay/overlay_record.h"
#include "services/overlay/overlay_store.h"
#include "storage/fat/fat.h"
#include "storage/fat_device/block_writer.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_messages.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"

#include <memory>

namespace {

constexpr u32 kExportBlockBytes = 512;
constexpr u32 kLayoutStoreRecord = 1;

struct tLayoutDeleter {
    void operator()(tOverlayLayout* p) const { delete p; }
};
using tLayoutPtr = std::unique_ptr<tOverlayLayout, tLayoutDeleter>;

// The stored arrays of every instance that has a record-84 item.
void CollectStoredLayout(tOverlayLayout& layout) {
    tInterfaceDataStorage storage;
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        tPackedOptions stored;
        u32 record = kOverlayRecord;
        if (storage.ReadItem(&record, i16(i), stored) != 0) continue;
        // A record cut short still gives the items before the cut, and one with no items is
        // exported as an empty array.
        ReadOverlayRecord(stored, layout.arrays[i]);
        layout.arrays[i].instance = u16(i);
        layout.present[i] = true;
    }
}

struct tBlockBuffer {
    u8* bytes = nullptr;
    ~tBlockBuffer() {
        if (bytes) MemFree(bytes);
    }
};

} // namespace

bool ExportOverlayLayout(const char* path) {
    if (!path) return false;
    tLayoutPtr layout(new tOverlayLayout);
    if (!layout) return false;
    CollectStoredLayout(*layout);
    tBlockWriter writer;
    tXmlFileSink sink{&writer, FatOpen(path, kFatOpenWrite)};
    // The file was not opened, so there is nothing to close or delete.
    if (sink.handle < 0) return false;
    bool ok = writer.Init(kExportBlockBytes);
    ok = ok && WriteOverlayLayoutXml(*layout, &WriteXmlToFile, &sink);
    // The buffer goes in every case; what it holds is written only after a good write.
    ok = writer.Flush(ok ? sink.handle : i16(-1)) && ok;
    ok = FatCommitFile(sink.handle) && ok;
    ok = FatClose(sink.handle) == 0 && ok;
    // Half a layout is no layout: a failed export leaves no file behind.
    if (!ok) FatDelete(path);
    if (!ok) DbgPrintf("Overlay export to %s failed", path);
    return ok;
}

bool ImportOverlayLayoutBytes(const char* text, i32 length) {
    tLayoutPtr layout(new tOverlayLayout);
    if (!layout || !ReadOverlayLayoutXml(text, length, *layout)) return false;
    tInterfaceDataStorage storage;
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        // Instances the file does not name keep their stored arrays.
        if (!layout->present[i]) continue;
        SaveOverlayArray(layout->arrays[i]);
        u32 record = kOverlayRecord;
        storage.SaveItem(&record, u32(i));
    }
    u32 record = kLayoutStoreRecord;
    storage.SaveItem(&record, 0);
    tInterfaceGroupManager().OptionsChanged();
    return true;
}

bool ImportOverlayLayoutStream(tFileRead& file) {
    // Counts from the current position, so a stream already read in part gives only its rest.
    const i32 length = file.Length() - file.Position();
    if (length <= 0 || length > kOverlayFileMaxBytes) return false;
    tBlockBuffer buffer;
    buffer.bytes = static_cast<u8*>(MemAlloc(u32(length)));
    if (!buffer.bytes) return false;
    // A short read fails here, before any text is parsed.
    if (file.Read(buffer.bytes, length) != length) return false;
    return ImportOverlayLayoutBytes(reinterpret_cast<const char*>(buffer.bytes), length);
}

bool ImportOverlayLayoutFile(u32 fileId) {
    auto* file = new tFileRead;
    if (!file) return false;
    tFileReadRef hold(file);
    return file->Open(fileId, false) && ImportOverlayLayoutStream(*file);
}
