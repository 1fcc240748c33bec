// Gathering of consecutive writes to one host file.
#include "host/files/device_io.h"
#include "host/files/write_behind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives a test its own empty temporary file. fd_ starts at -1 so that TearDown skips the close
// when mkstemp failed.
class WriteBehindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp replaces the X characters in place, so the pattern has to be a writable array
        // and path_ is copied after the call.
        char pattern[] = "/tmp/ff_write_behind_XXXXXX";
        fd_ = ::mkstemp(pattern);
        path_ = pattern;
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.c_str());
    }
    std::vector<u8> Contents() {
        std::vector<u8> bytes(size_t(::lseek(fd_, 0, SEEK_END)));
        EXPECT_TRUE(DeviceFileReadAt(fd_, 0, bytes.data(), u32(bytes.size())));
        return bytes;
    }
    int fd_ = -1;
    std::string path_;
};

TEST_F(WriteBehindTest, TakesOnlyTheContinuationOfItsRunAndWritesItWhole) {
    tWriteBehind w(16);
    const u8 a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(w.Append(fd_, 100, a, 8));
    EXPECT_TRUE(w.Holds(fd_));
    EXPECT_TRUE(Contents().empty()); // nothing reached the host yet
    // The run now covers bytes 100 to 107 and uses 8 of 16, so only offset 108 on the same
    // descriptor continues it. Offsets 100 and 107 overlap the run, 109 leaves a gap, and 9 more
    // bytes at 108 would make 17.
    struct {
        i32 fd;
        u64 offset;
        u32 count;
    } refused[] = {{fd_, 100, 4}, {fd_, 109, 4}, {fd_, 107, 4}, {fd_, 108, 9}, {fd_ + 1, 108, 4}, {-1, 0, 1}};
    for (auto& r : refused) EXPECT_FALSE(w.Append(r.fd, r.offset, a, r.count)) << r.offset << " " << r.count;
    EXPECT_TRUE(w.Append(fd_, 108, a, 8)); // exactly full
    EXPECT_TRUE(w.Flush());
    EXPECT_FALSE(w.Pending());
    std::vector<u8> bytes = Contents();
    // 100 + 16: the run lands at its own offset in the file, not at the start.
    ASSERT_EQ(bytes.size(), 116u);
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 100, bytes.end()),
              (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(w.Flush()); // nothing left: nothing to fail
    EXPECT_FALSE(w.Append(fd_, 0, a, 17)); // larger than the whole buffer
}

TEST_F(WriteBehindTest, AFailedWriteIsReportedAndTheRunDropped) {
    tWriteBehind w(64);
    // A read-only descriptor lets Append succeed, since it just stores the bytes, and moves the
    // failure to Flush.
    int readOnly = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    const u8 a[4] = {9, 9, 9, 9};
    EXPECT_TRUE(w.Append(readOnly, 0, a, 4));
    EXPECT_FALSE(w.Flush());
    EXPECT_FALSE(w.Pending());
    EXPECT_TRUE(w.Append(fd_, 4, a, 4)); // a new run starts anywhere
    EXPECT_EQ(w.Start(), 4u);
    // Drop discards the four bytes unwritten, so the Flush after it succeeds and the file stays
    // empty.
    w.Drop();
    EXPECT_TRUE(w.Flush());
    EXPECT_TRUE(Contents().empty());
    ::close(readOnly);
}

} // namespace
