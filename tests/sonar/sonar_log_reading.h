// A whole sonar log read as the replay reads it, for the tests that check what slgtool
// wrote: the header, then each record's fixed part and its decoded column, plain or
// compressed, until the records or the bytes end.
#pragma once

#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/column_placement.h"
#include "sonar/replay/compressed_record.h"
#include "tests/support/sonar_log_streams.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

struct tReadLog {
    bool header = false;
    tSonarLogHeader h;
    std::vector<tSonarLogRecord> records; // a plain record's range end lowered when cut short
    std::vector<std::vector<u8>> columns; // the decoded samples of each record
};

inline tReadLog ReadWholeLog(const std::vector<u8>& bytes) {
    tReadLog out;
    tVectorReadStream in(bytes);
    out.header = ReadSonarLogHeader(in, i32(bytes.size()), out.h);
    if (!out.header) return out;
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples(out.h.compressedSamples ? out.h.compressedSamples : kSonarLogColumnSamples);
    for (i32 i = 0; i < out.h.recordCount; ++i) {
        tSonarLogRecord r;
        if (!ReadSonarLogRecord(in, r)) break;
        size_t count = out.h.compressedSamples;
        if (out.h.compressedSamples) {
            if (!ReadCompressedColumn(in, out.h.recordSize, out.h.compressedSamples, samples.data(), *work)) break;
        } else {
            u16 kept = 0;
            if (!ReadSonarLogPlainColumn(in, out.h.recordSize, r, samples.data(), u16(samples.size()), &kept)) break;
            count = kept;
        }
        out.records.push_back(r);
        out.columns.emplace_back(samples.begin(), samples.begin() + std::ptrdiff_t(count));
    }
    return out;
}

// A record's decoded column placed with its range onto `rows` samples over [0, end].
inline std::vector<u8> PlacedColumn(const std::vector<u8>& samples, const tSonarLogRecord& r, f32 end, i32 rows) {
    std::vector<u8> column(static_cast<size_t>(rows));
    PlaceColumn(samples.data(), i32(samples.size()), {r.rangeStart, r.rangeEnd}, {0.0f, end}, true, column.data(),
                rows);
    return column;
}

// The largest difference of a decoded column from the plain one it was compressed from
// (plain samples below 8 decode as 0).
inline int WorstWaveletDifference(const std::vector<u8>& plain, const u8* decoded) {
    int worst = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const int expected = plain[i] < 8 ? 0 : plain[i];
        worst = std::max(worst, std::abs(expected - int(decoded[i])));
    }
    return worst;
}
