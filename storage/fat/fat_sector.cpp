// The sector path to the device of the working drive and its one sector buffer.
#include "storage/fat/fat_internal.h"

namespace {

// Bounds of a transfer: a request beyond the medium fails without latching the device.
bool InsideDevice(u32 sector, u32 count) {
    // The sum is made in 64 bits so that a sector near 0xFFFFFFFF cannot wrap to a small number.
    // On a device of 100 sectors, sector 99 with count 1 just fits.
    return u64(sector) + count <= FatDrive().device->GetSectorCount();
}

} // namespace

bool FatDeviceUsable(bool forWrite) {
    tFatBlockDevice* d = FatDrive().device;
    if (!d) return false;
    u16 type = d->GetDeviceType();
    if (type != kFatDeviceTypeMmc && type != kFatDeviceTypeAta) return false;
    // The latch is set by a failed transfer below; while it is set, further transfers are refused
    // before they reach the device.
    if (d->IsErrorLatched() || d->GetSectorSize() != kFatSectorBytes) return false;
    if (forWrite && d->HasChartFlag()) return false;
    return true;
}

bool FatReadDeviceSectors(u32 sector, void* buffer, u32 count) {
    if (count == 0) return true;
    if (!FatDeviceUsable(false) || !InsideDevice(sector, count)) {
        FatSetError(kFatErrTransfer);
        return false;
    }
    tFatBlockDevice* d = FatDrive().device;
    u32 piece = d->GetMaxSectorsPerRead();
    // A piece of 0 would keep the loop from advancing. With count 10 and piece 4 the transfers are
    // 4, 4 and 2 sectors.
    if (piece == 0) piece = 1;
    u8* out = static_cast<u8*>(buffer);
    for (u32 done = 0; done < count;) {
        u32 n = count - done < piece ? count - done : piece;
        if (!d->ReadSectors(sector + done, n, out + size_t(done) * kFatSectorBytes)) {
            // The whole buffer is cleared, including pieces already read, so a failed read leaves
            // no partial data.
            std::memset(buffer, 0, size_t(count) * kFatSectorBytes);
            d->SetErrorLatch();
            FatSetError(kFatErrTransfer);
            return false;
        }
        done += n;
    }
    return true;
}

bool FatWriteDeviceSectors(u32 sector, const void* buffer, u32 count) {
    if (count == 0) return true;
    if (!FatDeviceUsable(true) || !InsideDevice(sector, count)) {
        FatSetError(kFatErrTransfer);
        return false;
    }
    tFatBlockDevice* d = FatDrive().device;
    u32 piece = d->GetMaxSectorsPerWrite();
    if (piece == 0) piece = 1;
    const u8* in = static_cast<const u8*>(buffer);
    for (u32 done = 0; done < count;) {
        u32 n = count - done < piece ? count - done : piece;
        // The device returns the number of sectors written, so a short count is a failure too.
        // Earlier pieces stay on the medium.
        if (d->WriteSectors(sector + done, n, in + size_t(done) * kFatSectorBytes) != n) {
            d->SetErrorLatch();
            FatSetError(kFatErrTransfer);
            return false;
        }
        done += n;
    }
    return true;
}

namespace {

bool ToDevice(i16 drive, u32 sector, u32 count, u32* absolute) {
    // The volume's own drive: the one the running entry point works on.
    if (drive != FatActiveDrive()) return false;
    const FatVolume& v = FatDrive().volume;
    u64 abs = sector;
    if (v.partitioned) {
        abs += v.partitionStart;
        // partitionEnd is the last sector inside. With a partition from 100 to 199, sector 99 maps
        // to 199 and passes with count 1, but count 2 would reach 200 and fails.
        if (abs + count - 1 > v.partitionEnd) return false;
    }
    // Keeps the narrowing to 32 bits below free of loss.
    if (abs + count > 0xFFFFFFFFull) return false;
    *absolute = u32(abs);
    return true;
}

} // namespace

bool FatReadSectors(i16 drive, u32 sector, void* buffer, u32 count) {
    u32 abs;
    if (!ToDevice(drive, sector, count, &abs)) {
        FatSetError(kFatErrTransfer);
        return false;
    }
    return FatReadDeviceSectors(abs, buffer, count);
}

bool FatWriteSectors(i16 drive, u32 sector, const void* buffer, u32 count) {
    u32 abs;
    if (!ToDevice(drive, sector, count, &abs)) {
        FatSetError(kFatErrTransfer);
        return false;
    }
    return FatWriteDeviceSectors(abs, buffer, count);
}

// The pointer leads into the drive's single buffer, so its contents last only until another sector
// is read or claimed.
u8* FatBufferRead(FatVolume* v, u32 sector) {
    FatSectorBuffer& b = FatDrive().buffer;
    b.stamp = ++gFatLayer.stampCounter;
    if (b.owner == v && b.sector == sector) return b.data;
    // Ownership is given up before the read, so a failed read cannot leave damaged data listed as
    // the old sector.
    b.owner = nullptr;
    if (!FatReadSectors(v->drive, sector, b.data, 1)) return nullptr;
    b.owner = v;
    b.sector = sector;
    return b.data;
}

// For a sector that will be filled completely: it starts as zeros without a read, and reaches the
// medium only through FatBufferWrite. Unwritten changes to the previous sector are lost.
u8* FatBufferClaim(FatVolume* v, u32 sector) {
    FatSectorBuffer& b = FatDrive().buffer;
    b.stamp = ++gFatLayer.stampCounter;
    std::memset(b.data, 0, sizeof b.data);
    b.owner = v;
    b.sector = sector;
    return b.data;
}

bool FatBufferWrite(FatVolume* v) {
    FatSectorBuffer& b = FatDrive().buffer;
    if (b.owner != v) return false;
    if (FatWriteSectors(v->drive, b.sector, b.data, 1)) return true;
    b.owner = nullptr; // the medium may not hold what the buffer says
    return false;
}

void FatBufferInvalidate(const FatVolume* v, u32 first, u32 count) {
    FatSectorBuffer& b = FatDrive().buffer;
    // Subtracting after the lower-bound test avoids an overflow of first + count. First 10 with
    // count 5 covers sectors 10 to 14.
    if (b.owner == v && b.sector >= first && b.sector - first < count) b.owner = nullptr;
}

void FatBufferDrop(const FatVolume* v) {
    if (FatDrive().buffer.owner == v) FatDrive().buffer.owner = nullptr;
}
