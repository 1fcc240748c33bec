// An output file named by the user (a screenshot) is written into whatever the name
// stands for, which keeps standing there: a link stays a link, a FIFO's reader gets the
// bytes, a device node is never replaced by a file.
#include "host/files/output_file.h"

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace output_file_test {

namespace {

const std::string kContent = "\x89PNG picture bytes";

using fftest::ReadFile;
using fftest::WriteFile;

// The kind of what sits at path, links not followed: 'f' file, 'l' link, 'p' FIFO, 'c'
// character device, 'b' block device, 'd' folder, '-' nothing.
char Kind(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return '-';
    return S_ISREG(st.st_mode) ? 'f' : S_ISLNK(st.st_mode) ? 'l' : S_ISFIFO(st.st_mode) ? 'p'
           : S_ISCHR(st.st_mode) ? 'c' : S_ISBLK(st.st_mode) ? 'b' : S_ISDIR(st.st_mode) ? 'd' : '?';
}

} // namespace

TEST(OutputFile, WritesIntoWhatTheNameStandsForAndKeepsItThere) {
    tTempFolder dir("ff-output-");
    const std::string d = dir.Path() + "/";
    WriteFile(d + "old.png", "an older picture, longer than the new one");
    WriteFile(d + "real.png", "old");
    ::symlink("real.png", (d + "link.png").c_str());
    ::symlink("made.png", (d + "dangling.png").c_str());
    ::mkdir((d + "sub").c_str(), 0755);
    ::symlink("../link.png", (d + "sub/chain.png").c_str()); // a link to a link, relative
    ::symlink("loop2", (d + "loop1").c_str());
    ::symlink("loop1", (d + "loop2").c_str());
    ::mkfifo((d + "fifo").c_str(), 0644);
    ::mkfifo((d + "unread").c_str(), 0644);
    ::mkdir((d + "folder").c_str(), 0755);
    // Device nodes of our own where we may make them (as root), so that nothing in /dev
    // is at stake; else the system's, which this user cannot replace anyway.
    const bool nodes = ::mknod((d + "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                       ::mknod((d + "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 &&
                       ::mknod((d + "disk").c_str(), S_IFBLK | 0600, makedev(7, 250)) == 0;
    const std::string null = nodes ? d + "null" : "/dev/null";
    const std::string full = nodes ? d + "full" : "/dev/full";

    const struct {
        std::string path;
        const char* error;  // null: written
        std::string holder; // the file that then holds the content ("" none)
        char kind;          // what stays at path
    } cases[] = {
        {d + "new.png", nullptr, d + "new.png", 'f'},
        {d + "old.png", nullptr, d + "old.png", 'f'},
        {d + "link.png", nullptr, d + "real.png", 'l'},
        {d + "dangling.png", nullptr, d + "made.png", 'l'},
        {d + "sub/chain.png", nullptr, d + "real.png", 'l'},
        {null, nullptr, "", 'c'},
        {full, "No space left on device", "", 'c'},
        {d + "unread", "a FIFO that nobody reads", "", 'p'},
        {d + "folder", "Is a directory", "", 'd'},
        {d + "loop1", "Too many levels of symbolic links", "", 'l'},
        {d + "missing/new.png", "No such file or directory", "", '-'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const bool ok = WriteOutputFile(c.path, kContent.data(), kContent.size(), &error);
        EXPECT_EQ(ok, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
        if (!c.holder.empty()) {
            EXPECT_EQ(ReadFile(c.holder), kContent);
            EXPECT_EQ(Kind(c.holder + ".part"), '-');
        }
        EXPECT_EQ(Kind(c.path), c.kind);
        EXPECT_EQ(Kind(c.path + ".part"), '-');
    }

    // A FIFO with a reader: the reader gets the whole content.
    auto reader = std::async(std::launch::async, [&] { return ReadFile(d + "fifo"); });
    bool written = false;
    std::string error;
    // Opened before the reader may fail for want of one: tried until the reader is there.
    for (int i = 0; i < 2000 && !written; ++i) {
        written = WriteOutputFile(d + "fifo", kContent.data(), kContent.size(), &error);
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(reader.get(), kContent);
    EXPECT_EQ(Kind(d + "fifo"), 'p');
    EXPECT_EQ(Kind(d + "fifo.part"), '-');

    if (nodes) {
        // A block device would take a picture over whatever it holds: refused untouched.
        EXPECT_FALSE(WriteOutputFile(d + "disk", kContent.data(), kContent.size(), &error));
        EXPECT_EQ(error, "a block device, which a picture would overwrite");
        EXPECT_EQ(Kind(d + "disk"), 'b');
        EXPECT_EQ(Kind(d + "disk.part"), '-');
    }
}

} // namespace output_file_test
