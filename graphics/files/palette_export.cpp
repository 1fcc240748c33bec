#include "graphics/files/palette_export.h"

#include "graphics/files/written_file.h"
#include "graphics/server/graphics_server.h"
#include "host/files/host_file.h"
#include "kernel/trace.h"
#include "storage/flash/device.h"
#include "storage/flash/interface_flash.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHeader = "JASC-PAL\r\n0100\r\n256\r\n";
// Entries from here on are written as black.
constexpr u32 kFirstUnlisted = 252;

bool Qualifies(tInterfaceFlash& flash, u16 device) {
    u32 type = 0;
    u8 present = 0, status = 0;
    u64 total = 0, used = 0;
    u16 blockSize = 0, handles = 0;
    if (flash.GetDeviceInfo(device, &type, &present, &status, &total, &used, &blockSize, &handles) != 0)
        return false;
    return present && status &&
           (type == kDeviceTypeCardImage || type == kDeviceTypeMmc || type == kDeviceTypeFolder);
}

// The slot of the palette file opened on the first device that takes it, or -1.
i16 OpenOnFirstDevice(char* fileName, size_t size) {
    tInterfaceFlash flash;
    u16 count = 0;
    flash.GetDeviceCount(&count);
    for (u16 device = 0; device < count; ++device) {
        if (!Qualifies(flash, device)) continue;
        std::snprintf(fileName, size, "%c:\\Palette.PspPalette", char('A' + device));
        const i16 slot = HostFileOpen(fileName, kHostFileWrite);
        if (slot >= 0) return slot;
    }
    return -1;
}

bool WriteLine(i16 slot, const char* text) {
    const u32 length = u32(std::strlen(text));
    return HostFileWrite(slot, text, length) == i32(length);
}

} // namespace

u32 ExportPaletteJascPal() {
    // The levels are copied under the server lock; the card is written outside it.
    u8 levels[256];
    GraphicsServer().CopyPaletteLevels(levels);

    char fileName[32];
    const i16 slot = OpenOnFirstDevice(fileName, sizeof fileName);
    if (slot < 0) return 1;

    bool ok = WriteLine(slot, kHeader);
    for (u32 i = 0; ok && i < 256; ++i) {
        const u32 level = i < kFirstUnlisted ? u32(levels[i]) * 16 : 0;
        char line[32];
        std::snprintf(line, sizeof line, "%u %u %u\r\n", level, level, level);
        ok = WriteLine(slot, line);
    }
    HostFileClose(slot);
    if (!ok) {
        RemoveWrittenFile(fileName);
        DbgPrintf("Palette export: writing %s failed, file removed", fileName);
        return 1;
    }
    return 0;
}
