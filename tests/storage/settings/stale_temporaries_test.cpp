// Temporary files left beside the settings image by a killed process: the store removes
// its own (the names it makes, regular files nobody holds) when it opens the image, and
// nothing else.
#include "settings_workload.h"
#include "storage/settings/data_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StaleTemporariesTest : public ::testing::Test {
protected:
    StaleTemporariesTest() {
        char pattern[] = "/tmp/ff-settings-temporaries-XXXXXX";
        folder_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~StaleTemporariesTest() override {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void PutFile(const std::string& name, u32 bytes) const {
        const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::ftruncate(fd, bytes), 0);
        ::close(fd);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename());
        return names;
    }
    // Makes an image with one saved record, then closes it.
    void MakeImage(const std::string& name, u32 record) const {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), Path(name).c_str());
        const auto content = workload::MakeContent(record, 1, 100);
        ASSERT_EQ(store.WriteItem(record, 0, content.data(), 100), 0u);
        ASSERT_EQ(store.SaveItem(record, 0), 0u);
    }

    std::string folder_;
};

TEST_F(StaleTemporariesTest, OpeningRemovesOnlyTheStoresOwnStaleTemporaries) {
    ASSERT_FALSE(folder_.empty());
    // Three images in one folder, one of them named like a temporary of the first plus
    // ".dat". Images end in ".dat", so no image has another image's temporary pattern.
    MakeImage("Fishfinder.dat", 1);
    MakeImage("Fishfinder.dat.tmp.Ab12Cd.dat", 2);
    MakeImage("Other.dat", 3);

    // What killed processes left behind: removed by the store of their image.
    const std::set<std::string> stale = {"Fishfinder.dat.tmp.Ab12Cz", "Fishfinder.dat.tmp.000000",
                                         "Fishfinder.dat.tmp.zZzZzZ", "Other.dat.tmp.q9W8e7",
                                         "Fishfinder.dat.tmp.Ab12Cd.dat.tmp.Qw12Er"};
    for (const auto& name : stale)
        PutFile(name, name[0] == 'O' ? 0 : 270000);
    PutFile("Fishfinder.dat.tmp.aBcDeF", 4 * 1024 * 1024);

    // Look-alikes: other lengths, characters, images, kinds of file. They stay.
    for (const char* name :
         {"Fishfinder.dat.tmp.Ab12C", "Fishfinder.dat.tmp.Ab12Cde", "Fishfinder.dat.tmp.Ab-2Cd",
          "Fishfinder.dat.tmp.Ab_2Cd", "Fishfinder.dat.tmp.Ab.2Cd", "Fishfinder.dat.tmp.Ab 2Cd",
          "Fishfinder.dat.tmpXAb12Cd", "Fishfinder.datXtmp.Ab12Cd", "fishfinder.dat.tmp.Ab12Cd",
          "XFishfinder.dat.tmp.Ab12Cd", "Fishfinder.dat.TMP.Ab12Cd", "Fishfinder.dat.tmp.Ab12Cd.da",
          "Fishfinder.dat.tmp.Ab12Cd.dat.tmp.Ab12C", "Fishfinder.dat.tmp",
          // A user's own files beside the image, named like a temporary without ".tmp.".
          "Fishfinder.dat.backup", "Fishfinder.dat.Ab12Cd", "Fishfinder.dat.000000",
          "Fishfinder.ini", "Target.bin"}) {
        PutFile(name, 512);
    }
    ASSERT_EQ(::mkdir(Path("Fishfinder.dat.tmp.Folder").c_str(), 0700), 0);
    PutFile("Fishfinder.dat.tmp.Folder/inside", 10);
    ASSERT_EQ(::symlink("Target.bin", Path("Fishfinder.dat.tmp.Link12").c_str()), 0);
    ASSERT_EQ(::symlink("Missing.bin", Path("Fishfinder.dat.tmp.Dangle").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("Fishfinder.dat.tmp.Fifo12").c_str(), 0600), 0);
    ASSERT_EQ(::link(Path("Fishfinder.dat").c_str(), Path("Fishfinder.dat.tmp.HardLk").c_str()), 0);
    // A temporary another process is writing right now (it holds its lock).
    PutFile("Fishfinder.dat.tmp.InUse1", 4096);
    const int held = ::open(Path("Fishfinder.dat.tmp.InUse1").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    std::set<std::string> before = Names();
    std::set<std::string> expected;
    std::set_difference(before.begin(), before.end(), stale.begin(), stale.end(),
                        std::inserter(expected, expected.end()));
    expected.erase("Fishfinder.dat.tmp.aBcDeF");

    {
        tPersistant second;
        tDataStore secondStore(second);
        secondStore.SetImage(HostImageFileSystem(), Path("Fishfinder.dat.tmp.Ab12Cd.dat").c_str());
        secondStore.EnsureLoaded();
        ASSERT_TRUE(second.IsOpen());

        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), Path("Fishfinder.dat").c_str());
        store.EnsureLoaded();
        ASSERT_TRUE(image.IsOpen());
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        EXPECT_EQ(store.ReadItem(1, 0, buffer, sizeof buffer, &n), 0u);
        EXPECT_EQ(workload::CheckContent(buffer, n), 1);

        tPersistant other;
        tDataStore otherStore(other);
        otherStore.SetImage(HostImageFileSystem(), Path("Other.dat").c_str());
        otherStore.EnsureLoaded();
        ASSERT_TRUE(other.IsOpen());
        EXPECT_EQ(Names(), expected);
        EXPECT_EQ(secondStore.ReadItem(2, 0, buffer, sizeof buffer, &n), 0u);
    }
    ::close(held);
    EXPECT_TRUE(fs::is_regular_file(Path("Fishfinder.dat.tmp.Folder/inside")));
    EXPECT_TRUE(fs::is_symlink(Path("Fishfinder.dat.tmp.Link12")));
    EXPECT_EQ(fs::file_size(Path("Target.bin")), 512u);
    EXPECT_EQ(fs::file_size(Path("Fishfinder.dat")), kImageSize);

    // A temporary nobody holds any more goes at the next start.
    {
        tPersistant image;
        ASSERT_TRUE(image.Open(HostImageFileSystem(), Path("Fishfinder.dat").c_str()));
    }
    EXPECT_FALSE(fs::exists(Path("Fishfinder.dat.tmp.InUse1")));
    EXPECT_TRUE(fs::exists(Path("Fishfinder.dat.tmp.HardLk")));
}

} // namespace
