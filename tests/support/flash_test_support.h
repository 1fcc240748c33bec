// Fixtures of the Flash package tests: a fake device kept in memory, a scratch folder
// standing for the executable's folder, and a kernel with the Flash tasks running.
#pragma once

#include "host/startup/executable_name.h"
#include "kernel/component_server.h"
#include "kernel/kernel_lock.h"
#include "kernel/package.h"
#include "kernel/task.h"
#include "storage/flash/device.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/file_system_lock.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/flash_tasks.h"
#include "storage/flash/slot_table.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tools/map_packer/map_format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace flashtest {

inline constexpr u32 kFakeType = 90;

// A device whose files live in host memory. Writes go to the file's bytes; the device
// can be told to fail a unit, to change its media identity, or to report no media.
class tFakeDevice : public tDevice {
public:
    static constexpr u32 kUnit = 1024;

    tFakeDevice(u16 instance, u16 deviceNumber) : tDevice(instance, deviceNumber) {
        deviceType = kFakeType;
        blockSize = 512;
        blockCount = 4096;
        freeBytes = 1 << 20;
        fileHandleCount = 8;
    }

    struct tFile {
        bool used = false;
        std::string name;
        std::vector<u8> bytes;
        u32 id = 0xFFFFFFFF;
        u32 length = 0;
    };

    void Mount() override {
        ++mounts;
        present = 1;
        status = 1;
    }
    bool IsCached() override { return cached; }
    bool IsValidFile(u16 h) override { return h < 8 && files[h].used; }
    i32 GetFileSize(u16 h) override { return h < 8 ? i32(files[h].length) : 0; }
    u16 GetFileAttr(u16) override { return 0; }
    i32 GetFileType(u16) override { return 4; }
    const tString& GetFileName(u16 h, tString& out) override {
        out = tString(h < 8 ? files[h].name.c_str() : "");
        return out;
    }
    i32 GetFileDate(u16) override { return 0; }
    const tString& GetDeviceName(tString& out) override {
        out = tString("Fake");
        return out;
    }
    i32 Format(const tString&) override {
        for (tFile& f : files) f = tFile{};
        return 0;
    }
    i32 RenameDevice(const tString&) override { return 0; }
    i32 DeleteFile(u16 h) override {
        files[h] = tFile{};
        return 0;
    }
    i32 RenameFile(u16 h, const tString& name) override {
        char utf8[256];
        name.ToUtf8(utf8, sizeof utf8);
        files[h].name = utf8;
        return 0;
    }
    i32 CreateFile(u32 fileId, const tString& name, const tCreateAttributes&, u16* handle) override {
        for (u16 h = 0; h < 8; ++h) {
            if (files[h].used) continue;
            char utf8[256];
            name.ToUtf8(utf8, sizeof utf8);
            files[h] = tFile{true, utf8, {}, fileId, 0};
            *handle = h;
            return 0;
        }
        *handle = kNoFileHandle;
        return 2;
    }
    bool AllocateNextUnit(u16) override { return true; }
    u32 GetWriteUnit() override { return kUnit; }
    bool SetFileLength(u16 h, u32 length) override {
        files[h].length = length;
        files[h].bytes.resize(length);
        return true;
    }
    bool FileIdEquals(u16 h, u32 id) override { return h < 8 && files[h].used && files[h].id == id; }
    void SetFileId(u16 h, u32 id) override {
        if (h < 8) files[h].id = id;
    }
    u32 GetFileId(u16 h) override { return h < 8 ? files[h].id : 0xFFFFFFFF; }
    const u8* ReadBlock(u16 h, u32 position) override {
        ++reads;
        if (h >= 8 || failReads) return nullptr;
        std::fill(block, block + 512, 0);
        const std::vector<u8>& b = files[h].bytes;
        for (u32 i = 0; i < 512 && position + i < b.size(); ++i) block[i] = b[position + i];
        return block;
    }
    bool WriteBlock(u16 h, u32 position, const u8* data) override {
        ++writes;
        if (failAtUnit >= 0 && position / kUnit >= u32(failAtUnit)) return false;
        std::vector<u8>& b = files[h].bytes;
        if (b.size() < position + 512) b.resize(position + 512);
        std::copy(data, data + 512, b.begin() + position);
        return true;
    }
    bool IsPresent() override { return true; }
    u32 DetectMedia() override { return media.load(); }

    // Adds a file with these bytes (before the device is scanned).
    void AddFile(const char* name, std::vector<u8> bytes) {
        for (tFile& f : files) {
            if (f.used) continue;
            f = tFile{true, name, bytes, 0xFFFFFFFF, u32(bytes.size())};
            return;
        }
    }

    tFile files[8];
    u8 block[512] = {};
    bool cached = false;
    bool failReads = false;
    int failAtUnit = -1;
    int mounts = 0;
    int reads = 0;
    int writes = 0;
    std::atomic<u32> media{1};
};

// The fake device the factory builds next (set up by the test before the server is
// rebuilt); the factory hands out this one instance.
inline tFakeDevice*& NextFake() {
    static tFakeDevice* next = nullptr;
    return next;
}

inline tDevice* MakeFake(u16 instance, u16 number) {
    tFakeDevice* d = new tFakeDevice(instance, number);
    NextFake() = d;
    return d;
}

inline void RegisterFakeKind() { RegisterDeviceKind(kFakeType, "fake", &MakeFake); }

// A scratch folder with a sub folder holding the "executable".
class tScratch {
public:
    tScratch() {
        root = folder.Path();
        // Deep enough that the demo map's third place (three folders up) stays inside.
        parent = root + "/x/y";
        bin = parent + "/bin";
        std::filesystem::create_directories(bin);
        exe = bin + "/fishfinder";
        SetExecutablePath(exe.c_str());
    }
    static void Write(const std::string& path, const std::vector<u8>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<u8> Read(const std::string& path) { return ReadFileBytes(path); }
    tTempFolder folder{"flash_test_"};
    std::string root;
    std::string parent; // the executable's parent folder
    std::string bin;    // the executable's folder
    std::string exe;
};

inline std::vector<u8> Pattern(size_t n, u8 seed) {
    std::vector<u8> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = u8(seed + i * 7 + (i >> 8));
    return v;
}

} // namespace flashtest
