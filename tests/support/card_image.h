// A FAT card image as the host's tools see it (mtools, dosfstools): where its volume
// starts, how mtools addresses it, and fsck.fat's word on it; and where cardtool is.
#pragma once

#include "kernel/types.h"
#include "tests/support/beside_program.h"
#include "tests/support/run_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fftest {

// Runs a shell command of the FAT tools (fsck.fat lives in sbin; mtools' geometry check
// refuses images of odd sizes): the exit status, and the output with standard error.
inline int FatToolShell(const std::string& command, std::string* output = nullptr) {
    tRun run = RunCommand("PATH=$PATH:/sbin:/usr/sbin MTOOLS_SKIP_CHECK=1 " + command + " 2>&1");
    if (output) *output = std::move(run.output);
    return run.status;
}

// build/<preset>/tests/<folder>_tests -> build/<preset>/tools/cardtool/cardtool
inline std::string CardToolPath() { return BesideThisProgram("../tools/cardtool/cardtool"); }

// Where the volume starts: behind the partition table the unit's format writes, else at 0.
inline u64 CardVolumeOffset(const std::string& image) {
    std::vector<u8> head(512);
    FILE* f = std::fopen(image.c_str(), "rb");
    if (!f) return 0;
    size_t got = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    if (got < 512 || head[510] != 0x55 || head[511] != 0xAA) return 0;
    // A boot sector begins with a jump; a partition sector with boot code.
    if (head[0] == 0xEB || head[0] == 0xE9) return 0;
    u32 start = 0;
    std::memcpy(&start, head.data() + 446 + 8, 4);
    return u64(start) * 512;
}

// The image as mtools addresses its volume, quoted for the shell.
inline std::string MtoolsVolume(const std::string& image) {
    const u64 offset = CardVolumeOffset(image);
    return "'" + (offset ? image + "@@" + std::to_string(offset) : image) + "'";
}

// fsck.fat -n finds the volume clean; a volume behind a partition table is copied out to
// `scratch` first.
inline void ExpectFsckClean(const std::string& image, const std::string& scratch, const std::string& when) {
    std::string volume = image;
    const u64 offset = CardVolumeOffset(image);
    if (offset) {
        volume = scratch;
        ASSERT_EQ(FatToolShell("dd if='" + image + "' of='" + volume + "' bs=512 skip=" + std::to_string(offset / 512) +
                               " conv=sparse status=none"),
                  0);
    }
    std::string out;
    EXPECT_EQ(FatToolShell("fsck.fat -n '" + volume + "'", &out), 0) << when << ":\n" << out;
}

} // namespace fftest
