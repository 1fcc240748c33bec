// Settings storage speed: saving a record (RAM write, verified append, sync, deleting the
// old copy) against the plain cost of a durable write and against SQLite, and loading a
// full image against reading its bytes.
#include "ratio.h"

#include "storage/settings/data_store.h"
#include "tests/support/temp_folder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A folder for the benchmark's files, removed at exit.
const std::string& Folder() {
    static const tTempFolder folder("ff-bench-settings-");
    return folder.Path();
}

// The salt shifts every byte by the same amount, so salts that differ modulo 256 give contents
// that differ everywhere. Byte 2 with salt 5 is 2 * 31 + 5 = 67.
std::vector<u8> Content(u32 length, u32 salt) {
    std::vector<u8> v(length);
    for (u32 i = 0; i < length; ++i) v[i] = static_cast<u8>(i * 31 + salt);
    return v;
}

constexpr u32 kSizes[] = {64, 1024};
// Few enough that records soon repeat: with two saves an iteration, the 17th iteration returns to
// record 0 and from then on saves replace older copies.
constexpr u32 kRecordsInUse = 32;

void BM_SettingsSave(benchmark::State& state) {
    const std::string path = Folder() + "/save.dat";
    ::unlink(path.c_str());
    // Declared before the store built on it, so it is destroyed after it.
    tPersistant image;
    tDataStore store(image);
    // The image file is named before loading; the unlink above means that each run of the
    // benchmark starts without an earlier run's records.
    store.SetImage(HostImageFileSystem(), path.c_str());
    store.EnsureLoaded();
    u32 n = 0;
    for (auto _ : state) {
        // A 64-byte and a 1 KiB record, each changed and saved.
        for (u32 size : kSizes) {
            const auto content = Content(size, n);
            // n also alternates with the sizes, so even records are 64 bytes and odd ones 1 KiB on
            // every pass. Record 3 is written with salt 3, then 35, so its content really changes.
            const u32 record = n % kRecordsInUse;
            store.WriteItem(record, 0, content.data(), size);
            if (store.SaveItem(record, 0) != 0) state.SkipWithError("save failed");
            ++n;
        }
    }
}
// Wall-clock time, because a thread waiting for a sync uses hardly any CPU time.
BENCHMARK(BM_SettingsSave)->UseRealTime();

void BM_PwriteFdatasync(benchmark::State& state) {
    const std::string path = Folder() + "/plain.dat";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Allocated like the image (no holes), so the sync writes data, not block maps.
    std::vector<u8> erased(kImageSize, 0xFF);
    // The fsync settles the preallocation before timing starts; otherwise the first fdatasync of
    // the loop would pay for it.
    if (fd < 0 || ::pwrite(fd, erased.data(), kImageSize, 0) != static_cast<ssize_t>(kImageSize) ||
        ::fsync(fd) != 0) {
        state.SkipWithError("cannot make the file");
        return;
    }
    u32 n = 0;
    for (auto _ : state) {
        for (u32 size : kSizes) {
            const auto content = Content(size, n);
            // Writes go to slots 2 KiB apart and wrap after 2048 of them: n = 2049 lands at offset
            // 2048 again. The last slot starts at 4192256, and slots must lie inside the
            // preallocated kImageSize for the writes to stay free of allocation.
            const off_t at = static_cast<off_t>((n % 2048) * 2048);
            if (::pwrite(fd, content.data(), size, at) != static_cast<ssize_t>(size) || ::fdatasync(fd) != 0) {
                state.SkipWithError("write failed");
            }
            ++n;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_PwriteFdatasync)->UseRealTime();

void BM_SqliteSave(benchmark::State& state) {
    const std::string path = Folder() + "/settings.sqlite";
    ::unlink(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // With synchronous=FULL the write-ahead log is synced at each commit, which makes an insert
    // comparable to a durable save. The primary key is what lets INSERT OR REPLACE overwrite a
    // record instead of adding a row.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE settings(record INTEGER, instance INTEGER, data BLOB,"
                     " PRIMARY KEY(record, instance));",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Prepared once, so parsing the SQL is not part of the measured time.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?, 0, ?)", -1, &insert, nullptr);
    u32 n = 0;
    for (auto _ : state) {
        for (u32 size : kSizes) {
            const auto content = Content(size, n);
            sqlite3_bind_int(insert, 1, static_cast<int>(n % kRecordsInUse));
            // SQLITE_TRANSIENT makes SQLite take its own copy; the binding outlasts `content`,
            // which dies at the end of this turn.
            sqlite3_bind_blob(insert, 2, content.data(), static_cast<int>(size), SQLITE_TRANSIENT);
            // No transaction is open, so each step commits by itself, one durable write per
            // record.
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
            ++n;
        }
    }
    // Finalized first, as sqlite3_close refuses to close a connection that still has statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteSave)->UseRealTime();

// A full image: every record id with four instances of 200 to 3000 bytes, saved over and
// over until the log has wrapped, so the image holds live and deleted objects everywhere.
const std::string& FullImage() {
    // Built on the first call and shared. Both callers ask for the path before their loops, so the
    // building is not timed.
    static const std::string path = [] {
        std::string p = Folder() + "/full.dat";
        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), p.c_str());
        store.EnsureLoaded();
        for (u32 round = 0; round < 3; ++round) {
            for (u32 record = 0; record < tDataStore::kRecordIds; ++record) {
                for (u32 instance = 0; instance < 4; ++instance) {
                    // The length depends on record and instance only and lies between 200 and
                    // 1199: record 30, instance 2 gives 200 + 1132 % 1000 = 332. The round is the
                    // salt, so later rounds save changed bytes of the same length.
                    const auto content = Content(200 + (record * 37 + instance * 11) % 1000, round);
                    // An item the store does not accept is passed over, and the image is filled
                    // with the rest.
                    if (store.WriteItem(record, instance, content.data(), static_cast<u32>(content.size())) == 0) {
                        store.SaveItem(record, instance);
                    }
                }
            }
        }
        // The store and its image are destroyed as the lambda returns, before a benchmark gets the
        // path.
        return p;
    }();
    return path;
}

void BM_SettingsLoad(benchmark::State& state) {
    const std::string& path = FullImage();
    for (auto _ : state) {
        // A new image and store each iteration, so that nothing loaded by the previous one is
        // reused.
        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), path.c_str());
        store.EnsureLoaded();
        benchmark::DoNotOptimize(store.GetRecordCount());
    }
}
BENCHMARK(BM_SettingsLoad)->UseRealTime();

void BM_PreadImage(benchmark::State& state) {
    const std::string& path = FullImage();
    // Allocated once outside the loop, leaving only open, read and close in the measured time.
    std::vector<u8> buffer(kImageSize);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = ::pread(fd, buffer.data(), kImageSize, 0);
        benchmark::DoNotOptimize(n);
        ::close(fd);
    }
}
BENCHMARK(BM_PreadImage)->UseRealTime();

} // namespace

// The two settings_save rows set the same benchmark against different baselines, told apart by
// their last field.
FF_BENCHMARK_MAIN({"settings_save", "BM_SettingsSave", "BM_PwriteFdatasync", "pwrite_fdatasync"},
                  {"settings_save", "BM_SettingsSave", "BM_SqliteSave", "sqlite"},
                  {"settings_load", "BM_SettingsLoad", "BM_PreadImage", "pread"})
