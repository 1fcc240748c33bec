// cardtool: the Flash package without a window. Runs the kernel, the component registry
// and the Flash tasks, does one command from a task of its own through tInterfaceFlash,
// tPackageFlash and the file streams, prints the result codes and exits non-zero on
// failure.
//
//   cardtool [--base PATH] [--slot SPEC] COMMAND ...
//     --base PATH   stands for the executable's path (".al0", the demo map and the card
//                   images are found beside it)
//     --slot SPEC   the slot table, as FISHFINDER_SLOTS ("demo,internal")
//   devices                      list the device slots
//   ls                           list the files
//   get ID|NAME FILE             copy a file out to a host file
//   put SLOT FILE NAME           copy a host file in as NAME (a copy that fails is erased)
//   rm ID|NAME                   erase a file
//   mv ID|NAME NEWNAME           rename a file
//   label SLOT NAME              rename a device
//   format SLOT [NAME]           format a device
//   format-unit SLOT [NAME]      lay out a device in the unit's own card layout
//   cp ID|NAME SLOT              copy a file to another device
//   A NAME is matched without regard to case; one that several files answer to is refused
//   and the files are listed, to be named by their ids.
#include "host/startup/executable_name.h"
#include "host/startup/startup.h"
#include "kernel/component_server.h"
#include "kernel/idle.h"
#include "kernel/mailbox.h"
#include "kernel/package_row.h"
#include "kernel/task.h"
#include "lib/time/datetime.h"
#include "storage/storage_globals.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_type.h"
#include "storage/flash/flash_tasks.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/internal_device.h"
#include "storage/flash/slot_table.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> gArgs;

std::string Utf8(const tString& s) {
    char buffer[1024];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: cardtool [--base PATH] [--slot SPEC] devices | ls | get ID|NAME FILE |\n"
                 "       put SLOT FILE NAME | rm ID|NAME | mv ID|NAME NEWNAME | label SLOT NAME |\n"
                 "       format SLOT [NAME] | format-unit SLOT [NAME] | cp ID|NAME SLOT\n");
    return 2;
}

bool ParseNumber(const std::string& text, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end) return false;
    *out = v;
    return true;
}

// A file by id (a number that is a file id) or by name. Names are compared without regard
// to case, as the devices compare them (a FAT card lists "Long file name.bin" as "Long
// File Name.bin"); a name that several files answer to is refused with all of them listed.
bool FindFile(tInterfaceFlash& flash, const std::string& which, tFlashFileInfo& out) {
    long id = 0;
    if (ParseNumber(which, &id) && flash.GetFileInfoById(u32(id), out) == 0) return true;
    tString wanted(which.c_str());
    wanted.ToUpper();
    std::vector<tFlashFileInfo> matches;
    u16 count = 0;
    flash.GetFileCount(&count);
    for (u16 i = 0; i < count; ++i) {
        tFlashFileInfo info;
        if (flash.GetFileInfo(i, info) != 0) continue;
        tString name(info.name);
        name.ToUpper();
        if (name == wanted) matches.push_back(info);
    }
    if (matches.size() == 1) {
        out = matches[0];
        return true;
    }
    if (matches.empty()) {
        std::fprintf(stderr, "cardtool: no file %s\n", which.c_str());
        return false;
    }
    std::fprintf(stderr, "cardtool: %zu files answer to %s; name one by its id:\n", matches.size(), which.c_str());
    for (const tFlashFileInfo& info : matches)
        std::fprintf(stderr, "%u slot=%d size=%d type=%d \"%s\"\n", info.fileId, info.slot, info.size, info.fileType,
                     Utf8(info.name).c_str());
    return false;
}

int Report(const char* what, i32 result) {
    std::printf("%s: result %d\n", what, result);
    return result == 0 ? 0 : 1;
}

int Devices(tInterfaceFlash& flash) {
    u16 count = 0;
    flash.GetDeviceCount(&count);
    for (u16 d = 0; d < count; ++d) {
        tFlashDeviceInfo info;
        tString name;
        flash.GetDeviceRecord(d, info);
        flash.GetDeviceName(d, name);
        std::printf("%u type=%d present=%u status=%u total=%llu used=%llu block=%u files=%u name=\"%s\"\n",
                    unsigned(d), i32(info.deviceType), info.present, info.status,
                    static_cast<unsigned long long>(info.totalBytes),
                    static_cast<unsigned long long>(info.usedBytes), info.blockSize, info.fileHandleCount,
                    Utf8(name).c_str());
    }
    return 0;
}

int List(tInterfaceFlash& flash) {
    u16 count = 0;
    flash.GetFileCount(&count);
    for (u16 i = 0; i < count; ++i) {
        tFlashFileInfo info;
        if (flash.GetFileInfo(i, info) != 0) continue;
        std::printf("%u slot=%d size=%d type=%d \"%s\"\n", info.fileId, info.slot, info.size, info.fileType,
                    Utf8(info.name).c_str());
    }
    return 0;
}

int Get(tInterfaceFlash& flash, const std::string& which, const std::string& path) {
    tFlashFileInfo info;
    if (!FindFile(flash, which, info)) return 1;
    tFileRead in;
    if (in.Open(info.fileId, true) != 1) return Report("get", 1);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return Report("get", 3);
    std::vector<u8> buffer(65536);
    i32 left = in.Length();
    bool ok = true;
    while (left > 0 && ok) {
        i32 n = left < i32(buffer.size()) ? left : i32(buffer.size());
        ok = in.Read(buffer.data(), n) == n && in.IsOpen() && std::fwrite(buffer.data(), 1, size_t(n), out) == size_t(n);
        left -= n;
    }
    ok = std::fclose(out) == 0 && ok;
    return Report("get", ok ? 0 : 1);
}

// The host's local time as the unit counts it: seconds from 2000-01-01 00:00:00 (0 before).
i32 HostLocalSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || local.tm_year < 100) return 0;
    tDateTime t;
    t.year = u16(local.tm_year + 1900);
    t.month = u16(local.tm_mon + 1);
    t.day = u16(local.tm_mday);
    t.hour = u16(local.tm_hour);
    t.minute = u16(local.tm_min);
    t.second = u16(local.tm_sec > 59 ? 59 : local.tm_sec);
    return t.ToSeconds();
}

int Put(tPackageFlash& flash, u16 slot, const std::string& path, const std::string& name) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "cardtool: cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<u8> bytes;
    u8 buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    u32 type = 0xFFFFFFFF;
    flash.GetDeviceType(slot, &type);
    u16 fileType = u16(GetFileTypeFromName(name.c_str()));
    if (type == 1) {
        // The internal flash takes files only after its key; any row of the right size.
        flash.GetInternalInfo(slot, kInternalUnlockKey);
        if (fileType == 0) fileType = 2;
    }
    u32 id = 0;
    i32 result = flash.OpenFileForWrite(slot, u32(bytes.size()), tString(name.c_str()), u32(bytes.size()), fileType,
                                        0, &id, HostLocalSeconds());
    if (result != 0) return Report("open", result);
    i32 writes = 0;
    for (size_t at = 0; at < bytes.size(); at += 16384) {
        u32 chunk = u32(bytes.size() - at < 16384 ? bytes.size() - at : 16384);
        i32 r = flash.WriteFileData(id, bytes.data() + at, chunk);
        if (r != 0) writes = r;
    }
    i32 close = flash.CloseFile(id);
    std::printf("put: file %u\n", id);
    if (writes != 0) Report("write", writes);
    // A copy that did not arrive whole is no copy: its part goes and frees its room.
    if (writes != 0 || close != 0) Report("erase", flash.EraseFile(id));
    return Report("close", close) | (writes != 0);
}

int Copy(tInterfaceFlash& flash, const std::string& which, u16 slot) {
    tFlashFileInfo info;
    if (!FindFile(flash, which, info)) return 1;
    tMailbox progress;
    u32 id = 0;
    i32 result = flash.CopyFile(info.fileId, slot, &id, progress.Id());
    if (result != 0) return Report("cp", result);
    for (;;) {
        tMessageRef<> m;
        if (progress.Receive(kWaitForever, m) != 0 || !m) return Report("cp", 1);
        if (m->messageId != kMsgFLCopyFileUpdate) continue;
        auto* u = static_cast<tMsgFLCopyFileUpdate*>(m.Get());
        if (u->bytesCopied >= u->totalBytes) break;
    }
    tFlashFileInfo copied;
    flash.GetFileInfoById(id, copied);
    std::printf("cp: file %u size %d\n", id, copied.size);
    return Report("cp", copied.size == info.size ? 0 : 1);
}

int RunCommand() {
    tPackageFlash flash;
    if (gArgs.empty()) return Usage();
    const std::string& c = gArgs[0];
    size_t n = gArgs.size();
    long slot = 0;
    tFlashFileInfo info;
    if (c == "devices" && n == 1) return Devices(flash);
    if (c == "ls" && n == 1) return List(flash);
    if (c == "get" && n == 3) return Get(flash, gArgs[1], gArgs[2]);
    if (c == "put" && n == 4 && ParseNumber(gArgs[1], &slot)) return Put(flash, u16(slot), gArgs[2], gArgs[3]);
    if (c == "rm" && n == 2) return FindFile(flash, gArgs[1], info) ? Report("rm", flash.EraseFile(info.fileId)) : 1;
    if (c == "mv" && n == 3)
        return FindFile(flash, gArgs[1], info) ? Report("mv", flash.RenameFile(info.fileId, tString(gArgs[2].c_str())))
                                               : 1;
    if (c == "label" && n == 3 && ParseNumber(gArgs[1], &slot))
        return Report("label", flash.RenameDevice(u16(slot), tString(gArgs[2].c_str())));
    if ((c == "format" || c == "format-unit") && (n == 2 || n == 3) && ParseNumber(gArgs[1], &slot)) {
        tString name(n == 3 ? gArgs[2].c_str() : "");
        return Report(c.c_str(), c == "format" ? flash.FormatDevice(u16(slot), name)
                                               : flash.FormatDeviceBrenmoor(u16(slot), name));
    }
    if (c == "cp" && n == 3 && ParseNumber(gArgs[2], &slot)) return Copy(flash, gArgs[1], u16(slot));
    return Usage();
}

void CardToolTask() {
    int status = RunCommand();
    FlashFlushDevices();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

const tPackageRow kRows[] = {
    {0, &IdleTask, nullptr, 3000, "Idle"},
    {255, &ComponentServerTask, nullptr, 800, "ComponentServer"},
    {kFlashTaskPriority, &FlashTaskEntry, nullptr, kFlashTaskStack, "Flash"},
    {kFlashProgrammerTaskPriority, &FlashProgrammerTaskEntry, nullptr, kFlashProgrammerTaskStack, "FlashProgrammer"},
    {50, &CardToolTask, nullptr, 16384, "CardTool"},
};

} // namespace

int main(int argc, char** argv) {
    SetExecutablePath(argv[0]);
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--base" && i + 1 < argc) {
            SetExecutablePath(argv[++i]);
        } else if (a == "--slot" && i + 1 < argc) {
            SetSlotSpecOverride(argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            break;
        }
    }
    for (; i < argc; ++i) gArgs.push_back(argv[i]);
    if (gArgs.empty()) return Usage();
    // Every device kind a slot word can name.
    RegisterStorageDeviceKinds();
    RegisterFatDeviceKinds();
    BuildFlashServer(); // after the slot table is known: the server reads it
    if (!StartUnit(kRows, sizeof kRows / sizeof kRows[0], false)) {
        std::fprintf(stderr, "cardtool: the kernel did not start\n");
        return 1;
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1)); // the tool's task exits the process
}
