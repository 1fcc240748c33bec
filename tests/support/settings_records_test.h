// Tests of settings records over an empty settings store in memory: the store is pointed
// at an image in memory once per program and emptied around each test; the stored bytes
// of an item are written and read as they are.
#pragma once

#include "host/files/image_file_memory.h"
#include "kernel/kernel_lock.h"
#include "lib/settings/packed_options.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

#include <gtest/gtest.h>

#include <vector>

class SettingsRecordsTest : public ::testing::Test {
protected:
    using Bytes = std::vector<u8>;

    void SetUp() override {
        ClearKernelRunningForTests();
        static tMemoryImageFileSystem files;
        static bool set = false;
        if (!set) SettingsStore().SetImage(files, "/unit/SettingsRecords.dat");
        set = true;
        tInterfaceDataStorage().DeleteAllRecords();
    }
    void TearDown() override { tInterfaceDataStorage().DeleteAllRecords(); }

    static void Store(u32 record, u16 item, const Bytes& bytes) {
        tPackedOptions p;
        p.Load(bytes.data(), i32(bytes.size()));
        tInterfaceDataStorage().WriteItem(&record, item, p);
    }
    // The stored bytes, or {0xEE} when the item is missing.
    static Bytes Stored(u32 record, u16 item) {
        tPackedOptions p;
        if (tInterfaceDataStorage().ReadItem(&record, i16(item), p) != 0) return {0xEE};
        return Bytes(p.Content(), p.Content() + p.ContentLength());
    }
    // Flagged for the settings image.
    static bool Saved(u32 record, u16 item) { return SettingsStore().IsSaved(record, item); }
};
