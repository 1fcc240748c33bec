// The replay object over logs built in memory: a fresh kernel, a mailbox standing for the
// Sonar task's, and helpers that write records and read back what a column posted.
#pragma once

#include "tests/support/kernel_fixture.h"

#include "kernel/mailbox.h"
#include "lib/serialize/byte_buffer_block.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/replay/sonar_replay.h"
#include "tests/support/sonar_log_streams.h"

#include <cstring>
#include <memory>
#include <vector>

namespace replaytest {

inline void PutU16(std::vector<u8>& b, u16 v) {
    b.push_back(u8(v));
    b.push_back(u8(v >> 8));
}
inline void PutU32(std::vector<u8>& b, u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(u8(v >> (8 * i)));
}

// A version 1 header.
inline std::vector<u8> Header(u16 recordSize, u32 compressedSamples = 0, u16 version = 1) {
    std::vector<u8> b;
    PutU16(b, version);
    PutU16(b, 0);
    PutU16(b, recordSize);
    PutU32(b, compressedSamples);
    return b;
}

// A record whose depth names it.
inline tSonarLogRecord Record(f32 depth, f32 start = 0.0f, f32 end = 60.0f) {
    tSonarLogRecord r;
    r.rangeStart = start;
    r.rangeEnd = end;
    r.depth = depth;
    r.depthValid = 1;
    return r;
}

inline constexpr u16 kSmallRecord = kSonarLogFixedBytes + kSonarLogCountBytes + 100;

// One plain record of `recordSize` bytes: n as given, then the samples that fit.
inline void AppendPlain(std::vector<u8>& b, const tSonarLogRecord& r, const std::vector<u8>& samples,
                        u16 recordSize = kSmallRecord, i32 n = -1) {
    tVectorWriteStream out;
    WriteSonarLogFixedPart(out, r);
    std::vector<u8> fixed = out.Bytes();
    const size_t at = b.size();
    b.insert(b.end(), fixed.begin(), fixed.end());
    PutU16(b, u16(n < 0 ? samples.size() : size_t(n)));
    for (u8 s : samples) {
        if (b.size() - at >= recordSize) break;
        b.push_back(s);
    }
    b.resize(at + recordSize, 0);
}

// A log of plain records of kSmallRecord bytes, record i with depth i + 1 and samples i.
inline std::vector<u8> PlainLog(int records) {
    std::vector<u8> b = Header(kSmallRecord);
    for (int i = 0; i < records; ++i) AppendPlain(b, Record(f32(i + 1)), std::vector<u8>(100, u8(i)));
    return b;
}

class ReplayTest : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        box = std::make_unique<tMailbox>();
        replay = std::make_unique<tSonarReplay>();
        ctx.sonarMailbox = box->Id();
        ctx.display = tColumnRange{0.0f, 60.0f};
        ctx.displayColumn = display;
        ctx.rawColumn = raw;
    }
    void TearDown() override {
        replay.reset();
        box.reset();
        KernelFixture::TearDown();
    }

    bool StartBytes(const std::vector<u8>& bytes) {
        u8* block = lib::NewCountedBlock(bytes.empty() ? 1 : bytes.size());
        if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
        const bool ok = replay->StartMemory(block, i32(bytes.size()));
        lib::ReleaseCountedBlock(block);
        return ok;
    }

    // What one column posted.
    struct tPosted {
        tReplayNext next;
        std::vector<u16> ids;
        tSonarReading depth;
        u32 depthTag = 0;
        tSonarTemperatures temperatures;
        tSonarReading speed;
    };
    tPosted Next() {
        tPosted p;
        p.next = replay->Next(ctx);
        tMessageRef<> m;
        while (box->Poll(m) == 0) {
            p.ids.push_back(m->messageId);
            if (m->messageId == kMsgSNDepthUpdate) {
                auto& d = *static_cast<const tMsgSNDepthUpdate*>(m.Get());
                p.depth = {d.depth, d.valid};
                p.depthTag = d.channelTag;
            } else if (m->messageId == kMsgSNTemperatureUpdate) {
                p.temperatures = static_cast<const tMsgSNTemperatureUpdate*>(m.Get())->temperatures;
            } else if (m->messageId == kMsgSNSpeedUpdate) {
                auto& s = *static_cast<const tMsgSNSpeedUpdate*>(m.Get());
                p.speed = {s.speed, s.valid};
            }
        }
        return p;
    }
    // The depths of the next n columns (0 for a column that posted none).
    std::vector<f32> Depths(int n) {
        std::vector<f32> out;
        for (int i = 0; i < n; ++i) out.push_back(Next().depth.value);
        return out;
    }

    std::unique_ptr<tMailbox> box;
    std::unique_ptr<tSonarReplay> replay;
    tReplayColumnContext ctx;
    u8 display[kReplayDisplayRows] = {};
    u8 raw[kReplayRawSamples] = {};
};

} // namespace replaytest
