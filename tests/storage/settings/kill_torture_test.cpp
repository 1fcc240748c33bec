// Kill -9 torture: a child process saves and deletes records on a real image file from
// two threads, reporting each step on a pipe; the parent kills it at a random moment,
// loads the image and checks every record. Many rounds run on one image, through many
// wraps and compactions.
//
// FF_SETTINGS_TORTURE_ROUNDS=n runs n rounds (default 150; fewer under sanitizers).
//
// The same program lists an image's records from a shell:
//   FF_SETTINGS_LIST=path/to/file.dat storage_tests --gtest_filter='SettingsImageList.*'
#include "settings_workload.h"
#include "storage/settings/data_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kill_torture_test {

using workload::tExpectation;

namespace {

constexpr const char* kChildImageEnv = "FF_SETTINGS_TORTURE_CHILD";
constexpr const char* kChildSeedEnv = "FF_SETTINGS_TORTURE_SEED";
constexpr u32 kRecords = 40;
constexpr u32 kEntries = 5;
// Layout entries are kept as records 1000 + entry in the expectations.
constexpr u32 kEntryKey = 1000;

u32 EntryCheck(u32 generation) { return generation * 2654435761u ^ 0x5A5A5A5Au; }

void WriteLine(int fd, const char* format, u32 a, u32 b) {
    char line[64];
    int n = std::snprintf(line, sizeof line, format, a, b);
    // One write per line: lines of both threads stay whole in the pipe.
    ssize_t ignored = ::write(fd, line, static_cast<size_t>(n));
    (void)ignored;
}

// Child: saves records for ever (until killed). Lines: "F r g" save in flight, "A r g"
// acknowledged, "D r 0" delete started, "X r 0" deleted; "L e g" and "M e g" the same for
// the layout page e committed with generation g.
[[noreturn]] void ChildMain(const char* path, u32 seed) {
    tPersistant image;
    tDataStore store(image);
    store.SetImage(HostImageFileSystem(), path);
    store.EnsureLoaded();
    if (!image.IsOpen()) std::_Exit(3);
    // Continue each record's generations from what the image holds.
    std::map<u32, u32> next;
    for (u32 r = 0; r < kRecords; ++r) {
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        next[r] = 1;
        if (store.ReadItem(r, 0, buffer, sizeof buffer, &n) == 0) {
            next[r] = static_cast<u32>(workload::CheckContent(buffer, n) + 1);
        }
    }
    std::map<u32, u32> nextEntry;
    for (u32 e = 0; e < kEntries; ++e) {
        u32 a = 0, b = 0;
        tLayoutPoint p, sz;
        tDeviceDataIdent params;
        nextEntry[e] = store.Layout().GetEntryItem(0, e, 0, &a, &b, &p, &sz, &params) == 0 ? a + 1 : 1;
    }
    WriteLine(1, "R %u %u\n", 0, 0);
    auto worker = [&](u32 parity) {
        std::mt19937 rng(seed * 2 + parity);
        for (;;) {
            if (parity == 1 && rng() % 8 == 0) {
                // A page of the layout, committed like the window factory does.
                const u32 entry = rng() % kEntries;
                const u32 generation = nextEntry[entry]++;
                // The heap arena has no lock of its own before the kernel runs: keep this
                // thread's allocations (the name) under the store's lock too.
                tServerLockGuard guard(store.Mutex());
                tGroupLayout& layout = store.Layout();
                layout.SetEntry(0, entry, tString("Page"), 1, 2, 3);
                u16 count = 0;
                layout.GetGroupEntryExtra(0, entry, &count);
                while (count-- > 0) layout.RemoveEntryItem(0, entry, 0);
                u16 index = 0;
                layout.AddEntryItem(0, entry, generation, EntryCheck(generation), {1, 2}, {3, 4}, tDeviceDataIdent{},
                                    &index);
                WriteLine(1, "L %u %u\n", entry, generation);
                if (layout.CommitEntry(0, entry) != 0) std::_Exit(6);
                WriteLine(1, "M %u %u\n", entry, generation);
                continue;
            }
            const u32 record = (rng() % (kRecords / 2)) * 2 + parity;
            if (rng() % 16 == 0) {
                WriteLine(1, "D %u %u\n", record, 0);
                store.DeleteRecord(record);
                WriteLine(1, "X %u %u\n", record, 0);
                continue;
            }
            const u32 generation = next[record]++;
            const u32 length = 8 + rng() % (tDataStore::kMaxSavedContent - 7);
            const auto content = workload::MakeContent(record, generation, length);
            if (store.WriteItem(record, 0, content.data(), length) != 0) std::_Exit(4);
            WriteLine(1, "F %u %u\n", record, generation);
            if (store.SaveItem(record, 0) != 0) std::_Exit(5);
            WriteLine(1, "A %u %u\n", record, generation);
        }
    };
    // The two threads own disjoint records, so each record's lines come in order.
    std::thread even(worker, 0);
    std::thread odd(worker, 1);
    even.join();
    odd.join();
    std::_Exit(0);
}

TEST(SettingsTortureChild, Run) {
    const char* path = std::getenv(kChildImageEnv);
    if (path == nullptr) GTEST_SKIP() << "runs only as the torture test's child";
    const char* seed = std::getenv(kChildSeedEnv);
    ChildMain(path, seed ? static_cast<u32>(std::strtoul(seed, nullptr, 10)) : 1);
}

// Applies the child's lines to the expectations.
void Apply(const std::string& line, std::map<u32, tExpectation>* expected) {
    char kind = 0;
    unsigned record = 0;
    unsigned generation = 0;
    if (std::sscanf(line.c_str(), "%c %u %u", &kind, &record, &generation) != 3) return;
    if (kind == 'L' || kind == 'M') {
        tExpectation& e = (*expected)[kEntryKey + record];
        if (kind == 'L') {
            e.inFlight = generation;
        } else {
            e.acknowledged = generation;
            e.inFlight = -1;
        }
        return;
    }
    tExpectation& e = (*expected)[record];
    switch (kind) {
    case 'F':
        e.inFlight = generation;
        break;
    case 'A':
        e.acknowledged = generation;
        e.inFlight = -1;
        break;
    case 'D':
        e.deleting = true;
        break;
    case 'X':
        e = tExpectation{};
        break;
    }
}

struct tRound {
    int acknowledged = 0;
    bool ready = false;
    int exitStatus = 0;
};

// Runs one child until a random number of acknowledgements, then kills it. With
// killWhen given, kills it once killWhen returns instead, ready or not.
tRound RunChild(const std::string& path, u32 seed, int killAfter, u32 extraMicros,
                std::map<u32, tExpectation>* expected, const std::function<void()>& killWhen = {}) {
    tRound round;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return round;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::setenv(kChildImageEnv, path.c_str(), 1);
        ::setenv(kChildSeedEnv, std::to_string(seed).c_str(), 1);
        const char* argv[] = {"/proc/self/exe", "--gtest_filter=SettingsTortureChild.Run", nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    bool killed = false;
    if (killWhen) {
        killWhen();
        ::kill(pid, SIGKILL);
        killed = true;
    }
    std::string pending;
    char buffer[4096];
    auto consume = [&](bool countAcks) {
        size_t start = 0;
        for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string line = pending.substr(start, nl - start);
            if (line[0] == 'R') round.ready = true;
            Apply(line, expected);
            if (countAcks && line[0] == 'A') ++round.acknowledged;
        }
        pending.erase(0, start);
    };
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        consume(!killed);
        if (!killed && round.ready && round.acknowledged >= killAfter) {
            if (extraMicros > 0) ::usleep(extraMicros);
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    round.exitStatus = status;
    return round;
}

TEST(SettingsTorture, KillNineAtRandomMomentsLosesNothing) {
    int rounds = 150;
#if defined(FF_ASAN) || defined(FF_TSAN)
    rounds = 30;
#endif
    if (const char* env = std::getenv("FF_SETTINGS_TORTURE_ROUNDS")) rounds = std::atoi(env);

    // Goes with whatever the killed children left in it.
    const tTempFolder folder("ff-settings-torture-");
    const std::string path = folder / "Fishfinder.dat";
    std::map<u32, tExpectation> expected;
    std::mt19937 rng(20261212);
    u32 compactedRounds = 0;
    u32 previousTail = 0;
    u32 previousHead = 0;
    for (int round = 0; round < rounds; ++round) {
        const int killAfter = static_cast<int>(rng() % 120);
        const tRound r = RunChild(path, static_cast<u32>(round + 1), killAfter, rng() % 2000, &expected);
        ASSERT_TRUE(r.ready) << "round " << round << ": child did not start, status " << r.exitStatus;
        ASSERT_TRUE(WIFSIGNALED(r.exitStatus) && WTERMSIG(r.exitStatus) == SIGKILL)
            << "round " << round << ": child ended by itself, status " << r.exitStatus;

        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), path.c_str());
        const std::string fault = workload::Verify(store, expected);
        ASSERT_TRUE(fault.empty()) << "round " << round << ": " << fault;
        ASSERT_EQ(image.InvalidObjects(), 0u) << "round " << round;
        for (u32 entry = 0; entry < kEntries; ++entry) {
            const tExpectation& e = expected[kEntryKey + entry];
            u32 generation = 0, check = 0;
            tLayoutPoint p, sz;
            tDeviceDataIdent params;
            if (store.Layout().GetEntryItem(0, entry, 0, &generation, &check, &p, &sz, &params) != 0) {
                ASSERT_LT(e.acknowledged, 0) << "round " << round << ": page " << entry << " lost";
                continue;
            }
            ASSERT_EQ(check, EntryCheck(generation)) << "round " << round << ": page " << entry << " corrupt";
            ASSERT_TRUE(generation == e.acknowledged || generation == e.inFlight)
                << "round " << round << ": page " << entry << " holds " << generation << ", expected "
                << e.acknowledged << " or " << e.inFlight;
            u16 items = 0;
            store.Layout().GetGroupEntryExtra(0, entry, &items);
            ASSERT_EQ(items, 1) << "round " << round;
        }
        // The log went round: its tail moved (a compaction step), or its head came back to
        // a lower offset (a wrap, or the load rewrote the image compacted).
        if (image.Tail() != previousTail || image.Head() < previousHead) ++compactedRounds;
        previousTail = image.Tail();
        previousHead = image.Head();
        // What the image holds now is the truth the next round starts from.
        for (u32 record = 0; record < kRecords; ++record) {
            u8 buffer[tDataStore::kMaxContent];
            u32 n = 0;
            tExpectation now;
            if (store.ReadItem(record, 0, buffer, sizeof buffer, &n) == 0) {
                now.acknowledged = workload::CheckContent(buffer, n);
            }
            expected[record] = now;
        }
        for (u32 entry = 0; entry < kEntries; ++entry) {
            tExpectation now;
            u32 generation = 0, check = 0;
            tLayoutPoint p, sz;
            tDeviceDataIdent params;
            if (store.Layout().GetEntryItem(0, entry, 0, &generation, &check, &p, &sz, &params) == 0) {
                now.acknowledged = generation;
            }
            expected[kEntryKey + entry] = now;
        }
    }
    // The rounds went round the log (compactions, wraps or compacting rewrites), not
    // only appends.
    if (rounds >= 100) {
        EXPECT_GE(compactedRounds, 1u);
    }
}

// Kill -9 early in starts that compact the image through a temporary file: whatever
// the kills leave beside the image is gone after the next start, and every record is
// still there.
TEST(SettingsTorture, KillNineDuringAStartThatCompactsLeavesNothingBehind) {
    char folder[] = "/tmp/ff-settings-start-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/Fishfinder.dat";
    // Only 288 KB free: every start rewrites the image compacted.
    std::map<u32, tExpectation> crafted;
    const std::vector<u8> base = workload::CraftedLog(0x40000, 0x3F8000, &crafted);
    std::map<u32, tExpectation> expected;
    std::mt19937 rng(20270127);
    auto temporaries = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != "Fishfinder.dat") names.insert(entry.path().filename());
        }
        return names;
    };
    auto hasNew = [&](const std::set<std::string>& before) {
        for (const auto& name : temporaries()) {
            if (before.count(name) == 0) return true;
        }
        return false;
    };
    u32 leftBehind = 0;
    for (int round = 0; round < 20; ++round) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, base.data(), base.size()), static_cast<ssize_t>(base.size()));
        ::close(fd);
        expected = crafted;
        // Killed while the start writes its compacted image (once a new temporary shows,
        // a random moment later), or at a random moment of the start's first 20 ms.
        const std::set<std::string> before = temporaries();
        const bool early = round % 4 == 3;
        const u32 delay = rng() % (early ? 20000 : 3000);
        const tRound r = RunChild(path, static_cast<u32>(round + 1), 0, 0, &expected, [&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!early && !hasNew(before) && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::yield();
            }
            ::usleep(delay);
        });
        ASSERT_TRUE(WIFSIGNALED(r.exitStatus) && WTERMSIG(r.exitStatus) == SIGKILL)
            << "round " << round << ": status " << r.exitStatus;
        leftBehind += temporaries().empty() ? 0 : 1;
    }
    // The kills did catch starts in the middle of their rewrite.
    EXPECT_GT(leftBehind, 0u);
    {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), path.c_str());
        const std::string fault = workload::Verify(store, expected);
        EXPECT_TRUE(fault.empty()) << fault;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename());
        }
        EXPECT_EQ(names, std::vector<std::string>{"Fishfinder.dat"});
    }
    std::filesystem::remove_all(folder);
}

// Lists the records of an image file (a tool for the shell, see the top of the file).
TEST(SettingsImageList, FromEnvironment) {
    const char* path = std::getenv("FF_SETTINGS_LIST");
    if (path == nullptr) GTEST_SKIP() << "set FF_SETTINGS_LIST to an image file";
    // A listing never makes an image.
    ASSERT_EQ(::access(path, F_OK), 0) << path << ": no such file";
    tPersistant image;
    tDataStore store(image);
    store.SetImage(HostImageFileSystem(), path);
    store.EnsureLoaded();
    std::printf("image %s: head %X tail %X remaining %u deleted %u valid %u invalid %u\n", path,
                image.Head(), image.Tail(), image.Remaining(), image.DeletedBytes(),
                image.ValidObjects(), image.InvalidObjects());
    for (u16 i = 0; i < store.GetRecordCount(); ++i) {
        u32 record = 0;
        store.GetRecordIdAt(i, &record);
        u16 instances = 0;
        store.GetInstanceCount(record, &instances);
        for (u32 instance = 0; instance < instances; ++instance) {
            u8 buffer[tDataStore::kMaxContent];
            u32 n = 0;
            if (store.ReadItem(record, static_cast<i32>(instance), buffer, sizeof buffer, &n) != 0) continue;
            std::printf("record %3u instance %2u: %4u bytes at %06X%s", record, instance, n,
                        store.LocationOf(record, instance), store.IsSaved(record, instance) ? "" : " (unsaved)");
            for (u32 b = 0; b < n && b < 16; ++b) std::printf(" %02X", buffer[b]);
            std::printf("\n");
        }
    }
}

} // namespace

} // namespace kill_torture_test
