/*
 * Presents one medium as numbered files in either of two layouts. Mount tries the FAT layer first
 * and lists the card's files in files_; when that fails it loads the unit tables and serves files
 * as chains of units. fatMode_ records the outcome, so a handle is an index into files_ or into
 * tables_ and unitLists_. Writing runs from CreateFile or ReopenForWrite through AllocateNextUnit
 * and the write methods to SetFileLength, which fixes the final size. Open FAT slots are counted
 * per device and over all devices.
 */
#include "storage/fat_device/fat_device.h"

#include "host/files/host_file.h"
#include "kernel/trace.h"
#include "lib/time/datetime.h"
#include "lib/text/string_utf8.h"
#include "storage/fat/fat.h"
#include "storage/flash/file_type.h"
#include "storage/flash/flash_cache.h"
#include "storage/flash/flash_server.h"

#include <atomic>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Slots open over all devices together, since OpenEntrySlot compares it with one common budget.
// Each change to it goes with the same change to the device's openSlots_.
constinit std::atomic<i32> gOpenSlots{0};

// Bounds of a volume scan: folder depth, folders entered and directory entries read. A
// sound card stays far below them; a corrupt one cannot make the scan run away.
constexpr u32 kScanMostDepth = 64;
constexpr u32 kScanMostFolders = 4096;
constexpr u64 kScanMostEntries = u64(1) << 20;

FatDateTime ToFatDate(i32 seconds) {
    tDateTime t(seconds);
    FatDateTime f;
    f.year = t.year;
    f.month = t.month;
    f.day = t.day;
    f.hour = t.hour;
    f.minute = t.minute;
    f.second = t.second;
    return f;
}

// A tString's UTF-8 text in a fixed buffer.
struct tUtf8 {
    // A UTF-16 unit takes at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two), so the
    // buffer fits kFatMaxPath units and the final zero.
    explicit tUtf8(const tString& s) { s.ToUtf8(text, sizeof text); }
    char text[kFatMaxPath * 3 + 1];
};

tString Upper(const tString& s) {
    tString u(s);
    u.ToUpper();
    return u;
}

// The part after the last '\' (the whole text when there is none).
tString AfterLastBackslash(const tString& s) {
    // Mid takes the first and the last index, both included, not a start and a length: for
    // "A:\MAPS\X.IMG" at is 7 and Mid(8, 12) gives "X.IMG".
    i32 at = s.FindLastChar('\\');
    return at < 0 ? s : s.Mid(at + 1, s.Length() - 1);
}

} // namespace

// The FAT layer is given the address of path_, a member, so the binding must not outlive this
// object; the destructor takes it back.
tFATDevice::tFATDevice(u16 instance, u16 deviceNumber, u32 type) : tDevice(instance, deviceNumber), path_(*this) {
    deviceType = type;
    blockSize = u16(kUnitBytes);
    // Each slot that can hold a FAT card has its own drive of the FAT layer.
    if (deviceNumber < kFatDriveCount) FatBindDevice(Drive(), &path_);
}

tFATDevice::~tFATDevice() {
    // Another device may have been bound to the drive since, and its binding must stay, so the
    // drive is released only while it still points to path_.
    if (FatGetDevice(Drive()) == &path_) {
        FatDetachDrive(Drive());
        FatBindDevice(Drive(), nullptr);
    }
    DropFileList();
}

// Run after FAT calls, because an error latched in path_ does not show in errorLatch until it is
// copied here.
void tFATDevice::SyncLatch() { errorLatch = path_.IsErrorLatched() ? 1 : 0; }

// A handle is the entry's index, so DeleteFile empties an entry in place instead of erasing it;
// inUse tells a file from an emptied entry.
bool tFATDevice::EntryInUse(u16 handle) const { return handle < files_.size() && files_[handle].inUse; }

// unitLists_ can be shorter than fileHandleCount (OnDetach empties it), hence the test of its size
// first. In unit mode a handle counts as a file while its list has units.
bool tFATDevice::HoldsUnits(u16 handle) const {
    return handle < unitLists_.size() && !unitLists_[handle].units.empty();
}

tString tFATDevice::DrivePrefix() const {
    tString p;
    p.Append(char('A' + deviceNumber));
    p.Append(':');
    p.Append('\\');
    return p;
}

// --- Mount --------------------------------------------------------------------------------

void tFATDevice::Mount() {
    // Mount also runs on a device already in use, as both format methods call it. The latch is
    // cleared first so that errorLatch afterwards speaks of this mount alone.
    path_.ClearErrorLatch();
    errorLatch = 0;
    fatMode_ = true;
    block_.clear();
    u32 capacity = GetCapacity();
    blockCount = 0;
    if (capacity == 0) {
        freeBytes = 0;
        present = 0;
        status = 0;
        return;
    }
    present = 1;
    // The capacity is counted in sectors: with 512-byte sectors a unit of 8192 bytes is 16
    // sectors, so 32768 sectors make 2048 units. The fallback to 512 keeps the division valid when
    // no sector size is reported, and a sector larger than a unit gives no units at all.
    u32 perUnit = kUnitBytes / (GetSectorSize() ? GetSectorSize() : 512);
    unitCount_ = perUnit ? capacity / perUnit : 0;
    // The block count is in device blocks (8192 bytes), so that the size the Flash
    // package reports, block count x block size, is the medium's.
    blockCount = unitCount_;
    bool mounted = false;
    if (FatGetDevice(Drive()) == &path_) {
        // Unmounting comes first so that FatMountDrive starts from the medium as it is now. It
        // gets up to three attempts, and the loop ends at the first that succeeds.
        FatUnmountDrive(Drive());
        for (int i = 0; i < 3 && !mounted; ++i) mounted = FatMountDrive(Drive());
    }
    SyncLatch();
    if (mounted) {
        block_.assign(kUnitBytes, 0);
        status = 1;
        fatMode_ = true;
        ScanVolume();
        return;
    }
    // The file list and its open slots belong to FAT mode and go before the unit tables are read.
    // LoadUnitTables sets status to 1 only when a table copy could be parsed, so a medium with
    // neither layout ends with present 1 and status 0.
    fatMode_ = false;
    DropFileList();
    LoadUnitTables();
}

void tFATDevice::Flush() {
    // The slots are closed before the drive is detached, because closing a file may still have to
    // reach the volume. The list itself stays.
    if (fatMode_ && FatGetDevice(Drive()) == &path_) {
        for (tFileEntry& e : files_) CloseEntrySlot(e);
        FatDetachDrive(Drive());
    }
}

// Without the lists HoldsUnits is false for the handles known so far, so UnitAddress refuses their
// reads and writes until Mount loads the tables again.
void tFATDevice::OnDetach() { unitLists_.clear(); }

// 0 without a usable volume, 3 for a FAT volume, 2 for unit tables.
void tFATDevice::GetStatus(u32* out) { *out = status == 0 ? 0 : (fatMode_ ? 3 : 2); }

// --- FAT mode: the file list ------------------------------------------------------------------

void tFATDevice::CloseEntrySlot(tFileEntry& e) {
    // A slot of -1 means closed and makes a second call do nothing, so both counters go down once
    // for each slot opened.
    if (e.slot < 0) return;
    HostFileClose(e.slot);
    e.slot = -1;
    --openSlots_;
    --gOpenSlots;
}

void tFATDevice::DropFileList() {
    for (tFileEntry& e : files_) CloseEntrySlot(e);
    files_.clear();
}

void tFATDevice::ScanVolume() {
    DropFileList();
    // In FAT mode this is the upper limit, not the number of files found; EntryInUse tests a
    // handle against files_ itself.
    fileHandleCount = kFatDeviceMostHandles;
    std::memset(volumeName_, 0, sizeof volumeName_);
    tString drive;
    drive.Append(char('A' + deviceNumber));
    drive.Append(':');
    tScanState scan;
    if (deviceType != kDeviceTypeAta) {
        ScanFolder(drive, true, scan);
    } else {
        // A drive lists only its map folders, each without descending.
        tMapFolderList list;
        FlashServer().GetMapFolders(list);
        for (const tString& folder : list.folders) {
            if (folder.IsEmpty()) continue;
            tString path;
            if (folder.FindChar(':') < 0) {
                path = drive;
                if (folder.CharAt(0) != '\\') path.Append('\\');
            }
            path += folder;
            // A trailing backslash goes because ScanFolder adds its own: on drive C the folder
            // "MAPS\" becomes "C:\MAPS\" and then "C:\MAPS".
            if (path.Length() > 3 && path.CharAt(path.Length() - 1) == '\\') path.Delete(path.Length() - 1, path.Length() - 1);
            ScanFolder(path, false, scan);
        }
    }
    freeBytes = FatGetFreeBytes(Drive());
}

// Lists one folder and, with descend, those below it. The folder is read to its end, its
// subfolders are collected and the search is closed before the recursion, so just one search is
// open however deep the tree goes. files_ grows across the calls, while scan carries what bounds
// the whole walk: folders, entries, depth and the first clusters visited.
void tFATDevice::ScanFolder(const tString& folder, bool descend, tScanState& scan) {
    if (scan.folders >= kScanMostFolders || scan.entries >= kScanMostEntries) {
        DbgPrintf("Mount: %s not scanned, the scan's bounds are reached", tUtf8(folder).text);
        return;
    }
    ++scan.folders;
    DbgPrintf("Mount: %s %s", tUtf8(folder).text, descend ? "/s" : "");
    tString pattern = folder;
    pattern += tString("\\*.*");
    FatFindData* find = new FatFindData;
    std::vector<std::pair<tString, u32>> subfolders;
    // Names listed here: a folder whose cluster chain loops gives its entries again.
    std::unordered_set<std::string> seen;
    bool ok = FatFindFirst(find, tUtf8(pattern).text);
    // A folder reached before under another name (or the root through a folder entry) is
    // not read again.
    bool atRoot = ok && find->position.dirCluster == 0;
    if (ok && !scan.visited.insert(find->position.dirCluster).second) ok = false;
    for (; ok; ok = FatFindNext(find)) {
        if (find->attributes & kFatAttrVolume) {
            // Only the root's label names the card.
            if (atRoot && !(find->attributes & kFatAttrDirectory)) {
                std::memset(volumeName_, 0, sizeof volumeName_);
                tString label(find->name);
                label += tString(find->ext);
                label.ToUtf8(reinterpret_cast<char*>(volumeName_), 30);
            }
            continue;
        }
        // The long name wins. Without one the short name and extension are joined, "TOUR" and
        // "BIN" giving "TOUR.BIN", and no dot is added when the extension is empty.
        tString leaf = find->longName[0] ? tString(find->longName) : tString(find->name);
        if (!find->longName[0] && find->ext[0]) {
            leaf.Append('.');
            leaf += tString(find->ext);
        }
        // Stands before the folder branch, so a hidden folder is not entered either.
        if (find->attributes & kFatAttrHidden) continue;
        tString full = folder;
        full.Append('\\');
        full += leaf;
        // The key is in upper case because FAT takes names that differ only in case as the same
        // name.
        if (!seen.insert(tUtf8(Upper(full)).text).second) continue;
        if (find->attributes & kFatAttrDirectory) {
            if (std::strcmp(find->name, ".") == 0 || std::strcmp(find->name, "..") == 0) continue;
            tString upper = Upper(full);
            // Index 2 skips the drive letter and colon, so "A:\ChartLib\Charts" leaves
            // "\CHARTLIB\CHARTS", 16 characters. That folder itself goes on to the tests below; a
            // longer match, such as a folder inside it, sets the flag but is not entered.
            tString rest = upper.Mid(2, upper.Length() - 1);
            if (rest.Find(tString("\\CHARTLIB\\CHARTS")) == 0) {
                chartFlag = 1;
                path_.SetChartFlag(true);
                if (rest.Length() > 16) continue;
            }
            if (!descend) continue;
            // The added backslash makes a folder match by its own name too: "A:\SKINS" becomes
            // "A:\SKINS\" and is left out, while "A:\SKINS2" becomes "A:\SKINS2\" and is still
            // entered.
            tString probe = upper;
            probe.Append('\\');
            if (probe.Find(tString("\\SKINS\\")) >= 0 || probe.Find(tString("\\GPSDATA\\")) >= 0 ||
                probe.Find(tString("\\PLATINUM\\")) >= 0)
                continue;
            subfolders.push_back({full, find->firstCluster});
            continue;
        }
        // The entry keeps its size in an i32, whose largest value is 0x7FFFFFFF.
        if (find->size >= 0x80000000u) {
            DbgPrintf("Mount: %s skipped, 2 GiB or more", tUtf8(full).text);
            continue;
        }
        tString upper = Upper(full);
        // Files of the charts folder get no handle from the scan; the folder shows only through
        // chartFlag.
        if (upper.Find(tString("CHARTLIB\\CHARTS\\")) >= 0) continue;
        i32 type = GetFileTypeFromName(leaf);
        if (type == 12 || type == 42 || type == 44 || type == 45) continue;
        // A full list does not end the loop, since later entries can still be subfolders, the
        // label or the charts folder.
        if (files_.size() >= kFatDeviceMostHandles) continue;
        tFileEntry e;
        e.inUse = true;
        e.name = full;
        e.fileType = type;
        e.size = i32(find->size);
        files_.push_back(std::move(e));
    }
    // Added once the folder is done, so the entry limit takes effect when the next folder is about
    // to be read.
    scan.entries += find->position.entries;
    FatFindClose(find);
    delete find;
    // Each folder is entered once, by its first cluster, however many entries name it (a
    // corrupt volume may name a folder twice, or an ancestor, or the root); the depth and
    // the path length are bounded.
    for (const auto& [sub, cluster] : subfolders) {
        if (cluster == 0 || scan.visited.count(cluster) || scan.depth >= kScanMostDepth || sub.Length() >= kFatMaxPath)
            continue;
        // The depth is raised only around the call, so it counts the folders above the current
        // one; visited, by contrast, keeps growing for the whole scan.
        ++scan.depth;
        ScanFolder(sub, true, scan);
        --scan.depth;
    }
}

tString tFATDevice::DisplayName(const tFileEntry& e) const {
    // The name is split at its last dot so that base and extension get different case: "TOUR.BIN"
    // has its dot at 4, giving "TOUR" for Capitalize and ".BIN", dot included, for ToLower. A name
    // without a dot is all base.
    tString leaf = AfterLastBackslash(e.name);
    i32 dot = leaf.FindLastChar('.');
    tString base = dot < 0 ? leaf : leaf.Mid(0, dot - 1);
    base.Capitalize();
    if (dot >= 0) {
        tString ext = leaf.Mid(dot, leaf.Length() - 1);
        ext.ToLower();
        base += ext;
    }
    return base;
}

// leaveOut is the handle being renamed, so that a file may change just the case of its own name;
// -1 leaves none out. In FAT mode display names are compared, which carry no folder, so equal
// names in two folders count as a clash.
bool tFATDevice::NameTaken(const tString& name, i32 leaveOut) {
    tString wanted = Upper(name);
    if (fatMode_) {
        for (size_t i = 0; i < files_.size(); ++i) {
            if (i32(i) == leaveOut || !files_[i].inUse) continue;
            if (Upper(DisplayName(files_[i])) == wanted) return true;
        }
        return false;
    }
    for (u16 h = 0; h < fileHandleCount; ++h) {
        if (i32(h) == leaveOut || !HoldsUnits(h)) continue;
        // A name that fills the field has no final zero, so its length is measured within
        // kUnitNameBytes.
        const u8* field = tables_.Record(h) + kUnitRecordName;
        tString other(reinterpret_cast<const char*>(field), i32(BoundedNameLength(field, kUnitNameBytes)));
        if (Upper(other) == wanted) return true;
    }
    return false;
}

// Opens the file with flags 0 on first need and keeps the slot for later reads. At the budget it
// first closes this device's slots that have no user (openCount 0). Slots of other devices are not
// touched, and the open is tried even when nothing could be closed.
bool tFATDevice::OpenEntrySlot(tFileEntry& e) {
    if (e.slot >= 0) return true;
    if (gOpenSlots.load() >= kFatDeviceSlotBudget) {
        for (tFileEntry& other : files_)
            if (other.openCount == 0) CloseEntrySlot(other);
    }
    i16 slot = HostFileOpen(tUtf8(e.name).text, 0);
    if (slot < 0) return false;
    e.slot = slot;
    ++openSlots_;
    ++gOpenSlots;
    return true;
}

// --- Slots ------------------------------------------------------------------------------------

bool tFATDevice::IsValidFile(u16 handle) {
    if (!ValidHandle(handle)) return false;
    return fatMode_ ? EntryInUse(handle) : HoldsUnits(handle);
}

bool tFATDevice::FindFile(const tString& name, u16* handle) {
    // In FAT mode the whole stored path must match, drive and folders included; in unit mode it is
    // the name from the record. *handle is left as it was when nothing matches.
    tString wanted = Upper(name);
    if (fatMode_) {
        for (size_t i = 0; i < files_.size(); ++i) {
            if (files_[i].inUse && Upper(files_[i].name) == wanted) {
                *handle = u16(i);
                return true;
            }
        }
        return false;
    }
    for (u16 h = 0; h < fileHandleCount; ++h) {
        if (!HoldsUnits(h)) continue;
        tString n;
        GetFileName(h, n);
        if (Upper(n) == wanted) {
            *handle = h;
            return true;
        }
    }
    return false;
}

bool tFATDevice::IsReady() {
    // Without a handle the device is ready when it has a usable medium.
    return present != 0;
}

i32 tFATDevice::CheckName(const tString& name) {
    for (i32 i = 0; i < name.Length(); ++i) {
        u16 c = name.CharAt(i);
        if (c < 0x20 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || c == '/' ||
            c == '\\' || c == ':')
            return 1;
        // Half a surrogate pair names nothing.
        if (lib::IsLowSurrogate(c)) return 1;
        // A high surrogate must be followed by its low half. The extra step passes over that half,
        // which the test above would refuse if it met it alone.
        if (lib::IsHighSurrogate(c)) {
            if (i + 1 >= name.Length() || !lib::IsLowSurrogate(name.CharAt(i + 1))) return 1;
            ++i;
        }
    }
    return 0;
}

i32 tFATDevice::GetFileSize(u16 handle) {
    if (!ValidHandle(handle)) return 0;
    if (fatMode_) return EntryInUse(handle) ? files_[handle].size : 0;
    return HoldsUnits(handle) ? i32(GetLe32(tables_.Record(handle) + kUnitRecordSize)) : 0;
}

u16 tFATDevice::GetFileAttr(u16 handle) {
    if (!ValidHandle(handle)) return 0;
    if (fatMode_) {
        if (!EntryInUse(handle)) return 0;
        u16 attributes = 0;
        // The entry does not hold the attributes, so each call asks the card; a failed query reads
        // as 0.
        return FatGetAttributes(tUtf8(files_[handle].name).text, &attributes) ? attributes : 0;
    }
    return handle < tables_.fileCount ? GetLe16(tables_.Record(handle) + kUnitRecordAttr) : 0;
}

i32 tFATDevice::GetFileType(u16 handle) {
    if (!ValidHandle(handle)) return 0;
    if (fatMode_) return EntryInUse(handle) ? files_[handle].fileType : 0;
    return handle < tables_.fileCount ? GetLe16(tables_.Record(handle) + kUnitRecordType) : 0;
}

const tString& tFATDevice::GetFileName(u16 handle, tString& out) {
    out.Clear();
    if (!ValidHandle(handle)) return out;
    if (fatMode_) {
        if (EntryInUse(handle)) out = DisplayName(files_[handle]);
        return out;
    }
    if (handle < tables_.fileCount) {
        const u8* field = tables_.Record(handle) + kUnitRecordName;
        out = tString(reinterpret_cast<const char*>(field), i32(BoundedNameLength(field, kUnitNameBytes)));
    }
    return out;
}

i32 tFATDevice::GetFileDate(u16 handle) {
    if (!ValidHandle(handle)) return 0;
    if (!fatMode_) return handle < tables_.fileCount ? i32(GetLe32(tables_.Record(handle) + kUnitRecordDate)) : 0;
    if (!EntryInUse(handle)) return 0;
    FatFindData* find = new FatFindData;
    i32 seconds = 0;
    if (FatFindFirst(find, tUtf8(files_[handle].name).text)) {
        tDateTime t;
        // A FAT date packs the years since 1980, the month and the day into 7, 4 and 5 bits:
        // 0x5A21 gives 45, 1 and 1, which is 1 January 2025. The time has 5, 6 and 5 bits and
        // counts seconds in steps of two, hence the doubling.
        t.year = u16(1980 + (find->date >> 9));
        t.month = u16((find->date >> 5) & 15);
        t.day = u16(find->date & 31);
        t.hour = u16(find->time >> 11);
        t.minute = u16((find->time >> 5) & 63);
        t.second = u16((find->time & 31) * 2);
        // A year before 2000 gives 0, the same result as for a file that was not found.
        seconds = t.year < 2000 ? 0 : t.ToSeconds();
    }
    FatFindClose(find);
    delete find;
    return seconds;
}

const tString& tFATDevice::GetDeviceName(tString& out) {
    out.Clear();
    if (!present || !status) return out;
    out = tString(reinterpret_cast<const char*>(volumeName_), i32(BoundedNameLength(volumeName_, kUnitNameBytes)));
    // FAT labels come in upper case and padded with blanks, so they are trimmed and recased; a
    // name from the unit tables is returned as stored.
    if (fatMode_) {
        out.TrimRight();
        out.Capitalize();
    }
    return out;
}

// Results: 0 done, 1 no medium, 3 a chart file is listed, 5 a label call that ended in
// kFatErrNotFound, 6 any other failure. The new volume is mounted once to take its label, then
// Mount runs so that the handles, name and free space describe the new volume.
i32 tFATDevice::Format(const tString& volumeName) {
    if (!present) return 1;
    for (u16 h = 0; h < fileHandleCount; ++h)
        if (IsValidFile(h) && GetFileType(h) == kChartFileType) return 3;
    if (!fatMode_ && status) {
        // WriteUnitTables puts its two table copies into the first 2 * TableUnits() units.
        // Clearing both keeps LoadUnitTables from bringing the old files back.
        std::vector<u8> zero(kUnitBytes, 0);
        for (u32 u = 0; u < 2 * tables_.TableUnits(); ++u) WriteUnit(u, zero.data());
        status = 0;
    }
    // Only the device bound to its drive formats it (another device's volume is not ours).
    if (FatGetDevice(Drive()) != &path_ || !FatFormatDrive(Drive())) {
        SyncLatch();
        return 6;
    }
    FatSetDateTime(ToFatDate(0));
    i32 result = 0;
    FatMountDrive(Drive()); // the label goes onto the new volume
    // Stored in upper case, blanks kept ("Card 1" becomes "CARD 1").
    if (!FatSetVolumeLabel(Drive(), tUtf8(volumeName).text)) result = FatGetLastError() == kFatErrNotFound ? 5 : 6;
    Mount();
    return result;
}

i32 tFATDevice::FormatBrenmoor(const tString& volumeName) {
    if (!present) return 1;
    // Unit numbers are 16 bits and the tables need room for data units.
    if (unitCount_ < 3 || unitCount_ > 0xFFFF || GetSectorSize() == 0 || kUnitBytes % GetSectorSize() != 0)
        return 2;
    DropFileList();
    u8 name[kUnitNameBytes + 4] = {};
    i32 n = volumeName.ToUtf8(reinterpret_cast<char*>(name), sizeof name);
    u16 count = UnitFileCountForOneUnit(unitCount_);
    tables_ = MakeEmptyUnitTables(unitCount_, count, name, u32(n));
    // The tables go to the medium by sectors, not through the FAT layer. The FAT volume is dropped
    // after that, and Mount judges the medium by what is now on it; status then tells whether it
    // came up.
    fatMode_ = false;
    if (!WriteUnitTables()) return 2;
    if (FatGetDevice(Drive()) == &path_) FatUnmountDrive(Drive());
    Mount();
    return status ? 0 : 2;
}

i32 tFATDevice::RenameDevice(const tString& name) {
    if (!present || !status) return 1;
    if (!fatMode_) {
        // Cleared first so that a shorter name leaves no tail of the old one; a longer name is cut
        // at kUnitNameBytes. volumeName_ is refreshed as well, because GetDeviceName reads that
        // copy and not tables_.
        std::memset(tables_.volumeName, 0, kUnitNameBytes);
        char buffer[kUnitNameBytes * 3 + 1];
        i32 n = name.ToUtf8(buffer, sizeof buffer);
        std::memcpy(tables_.volumeName, buffer, n > i32(kUnitNameBytes) ? kUnitNameBytes : u32(n));
        std::memcpy(volumeName_, tables_.volumeName, kUnitNameBytes);
        WriteUnitTables();
        return 0;
    }
    if (FatSetVolumeLabel(Drive(), tUtf8(name).text)) {
        std::memset(volumeName_, 0, sizeof volumeName_);
        name.ToUtf8(reinterpret_cast<char*>(volumeName_), 30);
        return 0;
    }
    return FatGetLastError() == kFatErrNotFound ? 3 : 4;
}

i32 tFATDevice::DeleteFile(u16 handle) {
    if (!IsValidFile(handle)) return 2;
    if (GetFileType(handle) == kChartFileType) return 3;
    if (fatMode_) {
        tFileEntry& e = files_[handle];
        // A slot kept only for later reads is given up before the delete; one that still has a
        // user stays open, and a refusal by FatDelete comes back as 3.
        if (e.openCount == 0) CloseEntrySlot(e);
        if (!FatDelete(tUtf8(e.name).text)) {
            SyncLatch();
            return FatGetLastError() == kFatErrRefused ? 3 : 2;
        }
        freeBytes = FatGetFreeBytes(Drive());
        // The slot is closed before the entry is reset, which would otherwise lose its number
        // while it still counts as open. The emptied entry keeps its place, so the other handles
        // stay valid and CreateFile can reuse this one.
        CloseEntrySlot(e);
        e = tFileEntry{};
        return 0;
    }
    // The units are freed through the list in unitLists_, then the record gets size 0, which makes
    // LoadUnitTables pass over it at the next mount.
    FreeUnits(handle);
    u8* record = tables_.Record(handle);
    PutLe32(record + kUnitRecordSize, 0);
    PutLe16(record + kUnitRecordFirst, 0);
    BlockCache().Initialize();
    WriteUnitTables();
    return 0;
}

i32 tFATDevice::RenameFile(u16 handle, const tString& name) {
    // The checks run before anything is changed, so a refused name leaves the card and the list as
    // they were.
    if (!ValidHandle(handle)) return 1;
    if (GetFileType(handle) == kChartFileType) return 3;
    if (CheckName(name) != 0) return 4;
    if (NameTaken(name, handle)) return 6;
    if (fatMode_) {
        if (!EntryInUse(handle)) return 1;
        tFileEntry& e = files_[handle];
        i32 slash = e.name.FindLastChar('\\');
        // The last index is included, so the backslash is kept: in "A:\MAPS\X.IMG" slash is 7 and
        // Mid(0, 7) is "A:\MAPS\", to which the new name is added. The file stays in its folder.
        tString newPath = e.name.Mid(0, slash);
        newPath += name;
        if (!FatRename(tUtf8(e.name).text, tUtf8(newPath).text)) {
            SyncLatch();
            return 5;
        }
        e.name = newPath;
        return 0;
    }
    if (!HoldsUnits(handle)) return 1;
    u8* field = tables_.Record(handle) + kUnitRecordName;
    std::memset(field, 0, kUnitNameBytes);
    char buffer[kUnitNameBytes * 3 + 1];
    i32 n = name.ToUtf8(buffer, sizeof buffer);
    std::memcpy(field, buffer, n > i32(kUnitNameBytes) ? kUnitNameBytes : u32(n));
    WriteUnitTables();
    return 0;
}

// Results: 0 done, 1 no space, 2 no free handle or unit, 3 a name already on the card or another
// open error, 4 no usable volume, 5 a bad name, 6 too many open files, 8 a name already listed.
// *handle stays kNoFileHandle unless the result is 0.
i32 tFATDevice::CreateFile(u32 fileId, const tString& name, const tCreateAttributes& attributes, u16* handle) {
    *handle = kNoFileHandle;
    i32 slash = name.FindLastChar('\\');
    tString shortName = slash > 0 ? name.Mid(slash + 1, name.Length() - 1) : name;
    if (!status) return 4;
    if (CheckName(shortName) != 0) return 5;
    if (NameTaken(name, -1)) return 8;
    if (!fatMode_) {
        u16 h = 0;
        while (h < fileHandleCount && HoldsUnits(h)) ++h;
        if (h >= fileHandleCount) return 2;
        i32 unit = TakeFreeUnit();
        if (unit < 0) return 2;
        // A unit whose map entry is its own number ends a chain, and 0 means free. Marking it at
        // once keeps the next TakeFreeUnit from returning it again.
        tables_.map[unit] = u16(unit);
        if (unitLists_.size() < fileHandleCount) unitLists_.resize(fileHandleCount);
        unitLists_[h].units.assign(1, u16(unit));
        unitLists_[h].fileId = fileId;
        u8* record = tables_.Record(h);
        // The size stays 0 until SetFileLength. LoadUnitTables passes over records of size 0, so a
        // file whose writing was never finished does not come back after a mount.
        std::memset(record, 0, kUnitRecordBytes);
        PutLe16(record + kUnitRecordFirst, u16(unit));
        PutLe16(record + kUnitRecordType, attributes.fileType);
        PutLe16(record + kUnitRecordAttr, u16(attributes.flags));
        char buffer[kUnitNameBytes * 3 + 1];
        i32 n = name.ToUtf8(buffer, sizeof buffer);
        std::memcpy(record + kUnitRecordName, buffer, n > i32(kUnitNameBytes) ? kUnitNameBytes : u32(n));
        PutLe32(record + kUnitRecordDate, u32(attributes.date < 0 ? 0 : attributes.date));
        RecountFreeBytes();
        *handle = h;
        return 0;
    }
    FatSetDateTime(ToFatDate(attributes.date)); // the new entries' date
    tString path;
    if (name.FindChar(':') < 0) path = DrivePrefix();
    if (attributes.fileType == kChartFileType) {
        // A chart file goes below ChartLib\Charts, whatever folder its name gives. The results of
        // making the folders are not needed, as they may exist already and the open below decides.
        // ScanFolder leaves that folder's files out, so the entry is listed only until the next
        // scan.
        path += tString("ChartLib");
        FatMakeDirectory(tUtf8(path).text);
        path += tString("\\Charts");
        FatMakeDirectory(tUtf8(path).text);
        path.Append('\\');
        path += shortName;
    } else {
        path += name;
    }
    i32 result = 0;
    // An entry the list does not show (a hidden file, a folder, a name given by its alias)
    // is never opened in place of a new file: its name is taken, as on the other devices.
    u16 existing = 0;
    bool taken = FatGetAttributes(tUtf8(path).text, &existing);
    i16 slot = taken ? -1 : HostFileOpen(tUtf8(path).text, kFatOpenCreate | kFatOpenReadWrite);
    if (slot < 0) {
        // The error is fetched before the FAT calls further down, which could replace it.
        i16 error = taken ? i16(kFatErrExists) : FatGetLastError();
        result = error == kFatErrTooManyFiles ? 6 : error == kFatErrNoSpace ? 1 : 3;
    } else {
        // The slot is counted before a list entry is found for it, so the branch for a full list
        // has to take it off both counters again.
        ++openSlots_;
        ++gOpenSlots;
        FatSetAttributes(tUtf8(path).text, u8(attributes.flags));
        size_t at = 0;
        while (at < files_.size() && files_[at].inUse) ++at;
        if (at >= kFatDeviceMostHandles) {
            HostFileClose(slot);
            --openSlots_;
            --gOpenSlots;
            result = 2;
        } else {
            if (at == files_.size()) files_.emplace_back();
            tFileEntry& e = files_[at];
            e = tFileEntry{};
            e.inUse = true;
            e.name = path;
            e.fileId = fileId;
            e.fileType = attributes.fileType;
            e.slot = slot;
            // The creator counts as the first user; SetFileLength takes this count back.
            e.openCount = 1;
            *handle = u16(at);
        }
    }
    SyncLatch();
    freeBytes = FatGetFreeBytes(Drive());
    return result;
}

bool tFATDevice::AllocateNextUnit(u16 handle) {
    if (!ValidHandle(handle)) return false;
    if (!fatMode_) {
        if (!HoldsUnits(handle)) return false;
        i32 unit = TakeFreeUnit();
        if (unit < 0) return false;
        std::vector<u16>& units = unitLists_[handle].units;
        // The old last unit now points to the new one, which points to itself as the end: a chain
        // of unit 5 that gains unit 9 has map[5] = 9 and map[9] = 9.
        tables_.map[units.back()] = u16(unit);
        tables_.map[unit] = u16(unit);
        units.push_back(u16(unit));
        RecountFreeBytes();
        return true;
    }
    if (!EntryInUse(handle) || files_[handle].openCount <= 0 || files_[handle].writeFailed) return false;
    // FAT mode reserves nothing here, since the file grows by the writes themselves. The size runs
    // ahead by one write unit at a time until SetFileLength sets the exact length.
    files_[handle].size += i32(GetWriteUnit());
    return true;
}

u32 tFATDevice::GetWriteUnit() {
    if (!fatMode_) return kUnitBytes;
    // A cluster, but never less than 64 KiB: a unit per small cluster would cost a pass
    // through the whole write path, and a medium write, for every 512 bytes of a file.
    constexpr u32 kLeastWriteUnit = 64 * 1024;
    u32 cluster = FatGetBytesPerCluster(Drive());
    // Clusters of 4 KiB give a write unit of 64 KiB; one of 128 KiB is used as it is.
    return cluster > kLeastWriteUnit ? cluster : kLeastWriteUnit;
}

// Only counts a user: the file itself is opened by OpenEntrySlot at the first ReadBlock. Unit mode
// keeps no count, so a valid handle number is enough there.
bool tFATDevice::OpenHandle(u16 handle) {
    if (!ValidHandle(handle)) return false;
    if (fatMode_) {
        if (!EntryInUse(handle)) return false;
        ++files_[handle].openCount;
    }
    return true;
}

// The slot stays open when the count reaches 0, so a later read finds it ready; OpenEntrySlot
// closes such slots once the budget is reached.
void tFATDevice::CloseHandle(u16 handle) {
    if (fatMode_ && EntryInUse(handle) && files_[handle].openCount > 0) --files_[handle].openCount;
}

bool tFATDevice::ReopenForWrite(u16 handle) {
    if (!ValidHandle(handle) || GetFileType(handle) == kChartFileType) return false;
    if (!fatMode_) return true;
    if (!EntryInUse(handle)) return false;
    tFileEntry& e = files_[handle];
    // A slot left from reading was opened with flags 0, so it is replaced by one for reading and
    // writing. Other users of the handle go on through the new slot. If the open fails, the entry
    // has no slot and the next ReadBlock opens one again.
    CloseEntrySlot(e);
    i16 slot = HostFileOpen(tUtf8(e.name).text, kFatOpenReadWrite);
    SyncLatch();
    if (slot < 0) return false;
    e.slot = slot;
    ++openSlots_;
    ++gOpenSlots;
    ++e.openCount;
    // Ends the refusal of writes that a failed write left behind.
    e.writeFailed = false;
    return true;
}

bool tFATDevice::SetFileLength(u16 handle, u32 length) {
    if (!ValidHandle(handle)) return false;
    if (!fatMode_) {
        if (!HoldsUnits(handle)) return false;
        u8* record = tables_.Record(handle);
        if (length < 1) {
            // Size 0 means no file: its units go back and the record is cleared.
            FreeUnits(handle);
            PutLe32(record + kUnitRecordSize, 0);
            PutLe16(record + kUnitRecordFirst, 0);
            return WriteUnitTables();
        }
        std::vector<u16>& units = unitLists_[handle].units;
        // Rounds up to whole units: 20000 bytes need (20000 + 8191) / 8192 = 3. The sum is made in
        // size_t so that a length near the top of u32 does not wrap where size_t is wider. Units
        // beyond keep are freed, and the new last one is marked as the chain's end.
        size_t keep = (size_t(length) + kUnitBytes - 1) / kUnitBytes;
        if (units.size() >= keep) {
            for (size_t i = keep; i < units.size(); ++i) tables_.map[units[i]] = 0;
            units.resize(keep);
            tables_.map[units.back()] = units.back();
            PutLe32(record + kUnitRecordSize, length);
        } else {
            // There are fewer units than the length needs, so the record gets what the chain
            // really holds.
            PutLe32(record + kUnitRecordSize, u32(units.size()) * kUnitBytes);
        }
        RecountFreeBytes();
        return WriteUnitTables();
    }
    if (!EntryInUse(handle)) return false;
    tFileEntry& e = files_[handle];
    if (e.openCount <= 0) return false;
    // With other users left only the count goes down; the last one cuts the file, closes the slot
    // and sets the size.
    if (--e.openCount > 0) return true;
    bool ok = true;
    if (e.slot >= 0) {
        // Whole blocks were written: cut the file back to the length when it is longer.
        u16 negative = 0;
        // Seeking to offset 0 from the end returns the file's present size.
        u32 size = HostFileSeek(e.slot, 0, 2, &negative);
        if (length < size) ok = HostFileTruncate(e.slot, length) >= 0;
        CloseEntrySlot(e);
    }
    SyncLatch();
    freeBytes = FatGetFreeBytes(Drive());
    e.size = i32(length);
    return ok;
}

bool tFATDevice::FileIdEquals(u16 handle, u32 fileId) { return ValidHandle(handle) && GetFileId(handle) == fileId; }

// The id lives only in memory, neither in the unit record nor on the card, so it has to be set
// again after a mount.
void tFATDevice::SetFileId(u16 handle, u32 fileId) {
    if (!ValidHandle(handle)) return;
    if (fatMode_) {
        if (handle < files_.size()) files_[handle].fileId = fileId;
    } else if (handle < unitLists_.size()) {
        unitLists_[handle].fileId = fileId;
    }
}

u32 tFATDevice::GetFileId(u16 handle) {
    if (!ValidHandle(handle)) return 0;
    if (fatMode_) return handle < files_.size() ? files_[handle].fileId : 0;
    return handle < unitLists_.size() ? unitLists_[handle].fileId : 0;
}

// Returns the device's single block buffer: its contents last until the next ReadBlock, and the
// caller must not free it. A null result means a bad handle, a position outside the file or a
// failed read; in FAT mode the handle must also have been opened.
const u8* tFATDevice::ReadBlock(u16 handle, u32 position) {
    if (!ValidHandle(handle)) return nullptr;
    if (block_.size() != kUnitBytes) block_.assign(kUnitBytes, 0);
    if (!fatMode_) {
        u32 sector = 0;
        if (!UnitAddress(handle, position, &sector)) return nullptr;
        // UnitAddress has already refused a sector size of 0 or one that does not divide the unit.
        u32 perBlock = kUnitBytes / GetSectorSize();
        return ReadSectors(sector, perBlock, block_.data()) ? block_.data() : nullptr;
    }
    if (!EntryInUse(handle) || files_[handle].openCount <= 0) return nullptr;
    tFileEntry& e = files_[handle];
    if (!OpenEntrySlot(e)) return nullptr;
    u16 negative = 0;
    u32 size = HostFileSeek(e.slot, 0, 2, &negative);
    if (position > size) return nullptr;
    if (HostFileSeek(e.slot, i32(position), 0, &negative) != position) return nullptr;
    // The last block of a file holds only the bytes that exist; the rest reads as zeros.
    u32 have = size - position < kUnitBytes ? size - position : kUnitBytes;
    // For a file of 10000 bytes read at 8192, have is 1808 and the other 6384 bytes are cleared,
    // which also removes what the previous block left there. Exactly at the file's end have is 0
    // and the block is all zeros.
    std::memset(block_.data() + have, 0, kUnitBytes - have);
    if (have > 0 && HostFileRead(e.slot, block_.data(), i32(have)) != have) {
        SyncLatch();
        return nullptr;
    }
    return block_.data();
}

bool tFATDevice::WriteBlock(u16 handle, u32 position, const u8* data) {
    if (!ValidHandle(handle)) return false;
    if (!fatMode_) {
        u32 sector = 0;
        if (!UnitAddress(handle, position, &sector)) return false;
        u32 perBlock = kUnitBytes / GetSectorSize();
        return WriteSectors(sector, perBlock, data) == perBlock;
    }
    return WriteFileBytes(handle, position, data, kUnitBytes);
}

bool tFATDevice::WriteBlocks(u16 handle, u32 position, const u8* data, u32 count) {
    if (!fatMode_) return tDevice::WriteBlocks(handle, position, data, count);
    // HostFileWrite takes its length as an i32, so 262143 blocks of 8192 bytes are the most for
    // one call; one more would make 2^31. The product is formed in u64 so that the test itself
    // cannot wrap.
    if (u64(count) * kUnitBytes > 0x7FFFFFFF) return false;
    return WriteFileBytes(handle, position, data, count * kUnitBytes);
}

bool tFATDevice::WritePartialBlock(u16 handle, u32 position, const u8* data, u32 length) {
    // A FAT file grows by what is written: padding the block would take clusters beyond
    // the file's end, which a card filled to its last cluster does not have.
    if (!fatMode_) return tDevice::WritePartialBlock(handle, position, data, length);
    return WriteFileBytes(handle, position, data, length);
}

bool tFATDevice::WriteFileBytes(u16 handle, u32 position, const u8* data, u32 bytes) {
    if (!ValidHandle(handle) || !EntryInUse(handle)) return false;
    tFileEntry& e = files_[handle];
    // No slot is opened here: CreateFile and ReopenForWrite provide the one that is open for
    // writing.
    if (e.openCount <= 0 || e.writeFailed || e.slot < 0) return false;
    u16 negative = 0;
    bool ok = HostFileSeek(e.slot, i32(position), 0, &negative) == position &&
              HostFileWrite(e.slot, data, i32(bytes)) == i32(bytes);
    // One failed write bars the later ones, so no data lands behind a gap. AllocateNextUnit
    // refuses as well, until ReopenForWrite clears the mark.
    if (!ok) e.writeFailed = true;
    SyncLatch();
    freeBytes = FatGetFreeBytes(Drive());
    return ok;
}

// --- Unit mode ------------------------------------------------------------------------------

bool tFATDevice::UnitAddress(u16 handle, u32 position, u32* sector) {
    if (!HoldsUnits(handle) || GetSectorSize() == 0 || kUnitBytes % GetSectorSize() != 0) return false;
    const std::vector<u16>& units = unitLists_[handle].units;
    u32 index = position / kUnitBytes;
    // A block beyond the file's units never reaches the medium (nor the tables).
    if (index >= units.size()) return false;
    // For a file with units 5 and 9, position 9216 has index 1 and lies 1024 bytes into unit 9: 9
    // * 8192 + 1024 = 74752, which is sector 146 at 512 bytes each.
    u64 address = u64(units[index]) * kUnitBytes + position % kUnitBytes;
    *sector = u32(address / GetSectorSize());
    return true;
}

// The sector size must be non-zero and divide kUnitBytes; LoadUnitTables and FormatBrenmoor test
// that before they come here.
bool tFATDevice::ReadUnit(u32 unit, u8* out) {
    u32 perUnit = kUnitBytes / GetSectorSize();
    return ReadSectors(unit * perUnit, perUnit, out);
}

bool tFATDevice::WriteUnit(u32 unit, const u8* data) {
    u32 perUnit = kUnitBytes / GetSectorSize();
    return WriteSectors(unit * perUnit, perUnit, data) == perUnit;
}

bool tFATDevice::WriteUnitTables() {
    std::vector<u8> bytes = SerializeUnitTables(tables_);
    u32 units = u32(bytes.size() / kUnitBytes);
    bool ok = true;
    // The copies alternate on the medium: with three units each, the first lies in units 0, 2 and
    // 4 and the second in 1, 3 and 5. WriteUnit stands before "&& ok" so that a failure does not
    // stop the remaining writes, and one copy may still come out whole.
    for (u32 copy = 0; copy < 2; ++copy)
        for (u32 i = 0; i < units; ++i) ok = WriteUnit(copy + 2 * i, bytes.data() + size_t(i) * kUnitBytes) && ok;
    FlushSectors();
    return ok;
}

// Finds the lowest free data unit but does not claim it: the caller must set its map entry before
// the next call. -1 means the medium is full.
i32 tFATDevice::TakeFreeUnit() {
    for (u32 u = tables_.FirstDataUnit(); u < tables_.map.size(); ++u)
        if (tables_.map[u] == 0) return i32(u);
    return -1;
}

// Counts the units in the files' lists, not the map's marks, so the lists must be up to date
// before the call. Where they hold as many units as there are data units, or more, the result is 0
// instead of wrapping.
void tFATDevice::RecountFreeBytes() {
    u32 start = tables_.FirstDataUnit();
    u64 used = 0;
    for (const tUnitList& l : unitLists_) used += l.units.size();
    u64 data = tables_.map.size() > start ? tables_.map.size() - start : 0;
    freeBytes = data > used ? (data - used) * kUnitBytes : 0;
}

// Changes memory only; the caller clears the record and writes the tables.
void tFATDevice::FreeUnits(u16 handle) {
    if (handle >= unitLists_.size()) return;
    for (u16 u : unitLists_[handle].units) tables_.map[u] = 0;
    unitLists_[handle].units.clear();
    RecountFreeBytes();
}

void tFATDevice::LoadUnitTables() {
    // All state is reset before the first check, so each early return leaves an unusable volume
    // with no handles and not the previous medium's files.
    status = 0;
    unitLists_.clear();
    tables_ = tUnitTables{};
    fileHandleCount = 0;
    freeBytes = 0;
    std::memset(volumeName_, 0, sizeof volumeName_);
    u32 sectorSize = GetSectorSize();
    if (sectorSize == 0 || kUnitBytes % sectorSize != 0 || unitCount_ < 3 || unitCount_ > 0xFFFF) return;
    std::vector<u8> unit(kUnitBytes);
    // The second copy is tried only when the first cannot be read or parsed.
    for (u32 copy = 0; copy < 2 && !status; ++copy) {
        if (!ReadUnit(copy, unit.data())) continue;
        // The header in a copy's first unit gives the file count, which together with the medium's
        // size gives the units per copy. Tables that leave no data unit are refused: at 3 units
        // per copy the medium needs at least 7.
        u16 count = UnitHeaderFileCount(unit.data(), kUnitBytes);
        if (count == 0) continue;
        u32 units = UnitTableUnits(count, unitCount_);
        if (2 * units >= unitCount_) continue;
        std::vector<u8> bytes(size_t(units) * kUnitBytes);
        bool ok = true;
        for (u32 i = 0; i < units && ok; ++i) ok = ReadUnit(copy + 2 * i, bytes.data() + size_t(i) * kUnitBytes);
        if (ok && ParseUnitTables(bytes.data(), u32(bytes.size()), unitCount_, &tables_)) status = 1;
    }
    if (!status) return;
    fileHandleCount = tables_.fileCount;
    unitLists_.resize(fileHandleCount);
    std::memcpy(volumeName_, tables_.volumeName, kUnitNameBytes);
    // One array serves all the chains, passed on from file to file and not started anew for each.
    std::vector<u8> claimed(unitCount_, 0);
    for (u16 h = 0; h < fileHandleCount; ++h) {
        u8* record = tables_.Record(h);
        u32 size = GetLe32(record + kUnitRecordSize);
        // Size 0 marks an unused record, so its first unit is not followed and its handle stays
        // without units.
        if (size == 0) continue;
        FollowUnitChain(tables_, GetLe16(record + kUnitRecordFirst), claimed, &unitLists_[h].units);
        // The chain ends at its last listed unit, whatever the map said beyond it.
        if (!unitLists_[h].units.empty()) tables_.map[unitLists_[h].units.back()] = unitLists_[h].units.back();
        // A record claiming more bytes than its units hold is cut to them.
        u32 most = u32(unitLists_[h].units.size()) * kUnitBytes;
        if (size > most) PutLe32(record + kUnitRecordSize, most);
        if (unitLists_[h].units.empty()) PutLe32(record + kUnitRecordSize, 0);
    }
    // Comes last because it counts the lists built above. The corrections to map and records are
    // in memory only, until the next WriteUnitTables.
    RecountFreeBytes();
}
