#include "graphics/files/bmp_writer.h"

#include "graphics/files/written_file.h"
#include "host/files/host_file.h"

#include <cstring>
#include <new>

namespace {

constexpr u32 kHeaderBytes = 54;
// Readers take the sizes of the headers as signed 32-bit words.
constexpr u64 kLargestFile = 0x7FFFFFFF;

struct tBmpLayout {
    u32 rowBytes = 0;    // one row with its padding
    u32 tableBytes = 0;  // the colour table
    u32 imageBytes = 0;  // all rows
    u32 fileBytes = 0;
    u32 bitCount = 0;    // as written in the header (24 for RGB555 input)
    u32 colorsUsed = 0;
};

bool Plan(i32 width, i32 height, u32 bits, u32 colorCount, tBmpLayout* out) {
    if (width < 1 || height < 1) return false;
    u64 rowBytes;
    if (bits == 16) {
        rowBytes = (u64(width) * 24 + 31) / 32 * 4;
        out->bitCount = 24;
        out->colorsUsed = 0;
    } else if (bits == 1 || bits == 2 || bits == 4 || bits == 8) {
        if (colorCount == 0 || colorCount > (1u << bits)) return false;
        rowBytes = (u64(width) * bits + 31) / 32 * 4;
        out->bitCount = bits;
        out->colorsUsed = colorCount;
    } else {
        return false;
    }
    const u64 tableBytes = u64(out->colorsUsed) * 4;
    const u64 imageBytes = rowBytes * u64(height);
    const u64 fileBytes = kHeaderBytes + tableBytes + imageBytes;
    if (fileBytes > kLargestFile) return false;
    out->rowBytes = u32(rowBytes);
    out->tableBytes = u32(tableBytes);
    out->imageBytes = u32(imageBytes);
    out->fileBytes = u32(fileBytes);
    return true;
}

void Put16(u8* at, u32 v) {
    at[0] = u8(v);
    at[1] = u8(v >> 8);
}
void Put32(u8* at, u32 v) {
    for (int i = 0; i < 4; ++i) at[i] = u8(v >> (8 * i));
}

void FillHeaders(const tBmpLayout& l, i32 width, i32 height, u8* h) {
    std::memset(h, 0, kHeaderBytes);
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, l.fileBytes);
    Put32(h + 10, kHeaderBytes + l.tableBytes);
    Put32(h + 14, 40);
    Put32(h + 18, u32(width));
    Put32(h + 22, u32(height));
    Put16(h + 26, 1);
    Put16(h + 28, l.bitCount);
    Put32(h + 34, l.imageBytes);
    Put32(h + 46, l.colorsUsed);
    Put32(h + 50, l.colorsUsed);
}

// One source row (top-down index y) in its file form; the padding stays zero.
void FillRow(const void* pixels, i32 width, i32 y, u32 bits, u8* row, u32 rowBytes) {
    std::memset(row, 0, rowBytes);
    if (bits == 16) {
        const u16* src = static_cast<const u16*>(pixels) + u64(y) * u64(width);
        for (i32 x = 0; x < width; ++x) {
            const u32 p = src[x];
            row[3 * x + 0] = u8((p & 0x1F) << 3);
            row[3 * x + 1] = u8(((p >> 5) & 0x1F) << 3);
            row[3 * x + 2] = u8(((p >> 10) & 0x1F) << 3);
        }
        return;
    }
    const u8* src = static_cast<const u8*>(pixels) + u64(y) * u64(width);
    const u32 mask = (1u << bits) - 1;
    const u32 perByte = 8 / bits;
    for (i32 x = 0; x < width; ++x) {
        // Most significant bits first.
        const u32 shift = 8 - bits * (u32(x) % perByte + 1);
        row[u32(x) / perByte] |= u8((src[x] & mask) << shift);
    }
}

bool WriteAll(i16 slot, const void* data, u32 size) {
    return size == 0 || HostFileWrite(slot, data, size) == i32(size);
}

} // namespace

u32 WriteBmpFile(const char* fileName, const void* pixels, i32 width, i32 height, u32 bitsPerPixel,
                 u32 colorCount, const u8* colorTable) {
    tBmpLayout layout;
    if (!fileName || !pixels || !Plan(width, height, bitsPerPixel, colorCount, &layout)) return 0;
    if (bitsPerPixel != 16 && !colorTable) return 0;
    u8* row = new (std::nothrow) u8[layout.rowBytes];
    if (!row) return 0;

    const i16 slot = HostFileOpen(fileName, kHostFileWrite);
    if (slot < 0) {
        delete[] row;
        return 0;
    }
    u8 headers[kHeaderBytes];
    FillHeaders(layout, width, height, headers);
    bool ok = WriteAll(slot, headers, kHeaderBytes);
    u8 table[256 * 4] = {};
    for (u32 i = 0; i < layout.colorsUsed; ++i) std::memcpy(table + 4 * i, colorTable + 4 * i, 3);
    ok = ok && WriteAll(slot, table, layout.tableBytes);
    for (i32 y = height - 1; ok && y >= 0; --y) {
        FillRow(pixels, width, y, bitsPerPixel, row, layout.rowBytes);
        ok = WriteAll(slot, row, layout.rowBytes);
    }
    delete[] row;
    HostFileClose(slot);
    if (!ok) {
        RemoveWrittenFile(fileName);
        return 0;
    }
    return 1;
}
