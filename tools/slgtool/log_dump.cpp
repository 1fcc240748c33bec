/*
 * Prints a sonar log as text: a header line, then a line per record with its fields, its column's
 * scale or stored count, and the number and CRC-32 of the decoded samples. DumpLog reads through a
 * memory stream, and also looks into the same bytes at computed offsets for values it prints as
 * stored. Both views must stay in step, so each record's fields are read first and its column
 * straight after. The text goes to one file and the faults to another, and a fault makes the
 * status 1.
 */
#include "tools/slgtool/log_dump.h"

#include "lib/serialize/checksum.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/compressed_record.h"
#include "tools/slgtool/byte_streams.h"

#include <memory>
#include <string>

namespace {

// Little-endian: the bytes 34 12 give 0x1234. There is no bounds check, so callers make sure the
// bytes exist.
u16 U16At(const std::vector<u8>& b, size_t at) { return u16(b[at] | b[at + 1] << 8); }
u32 U32At(const std::vector<u8>& b, size_t at) { return u32(U16At(b, at)) | u32(U16At(b, at + 2)) << 16; }

// Why the header reader refused the file, told from the header's own words.
std::string HeaderFault(const std::vector<u8>& b) {
    if (b.size() < size_t(kSonarLogShortHeaderBytes)) return "shorter than a header";
    const u16 first = U16At(b, 0);
    // The first word is either a version or, in the short header, the record size. Values below
    // the smallest first record size count as versions.
    const bool versioned = first < kSonarLogFirstRecordSize;
    if (versioned && first > kSonarLogVersion) return "header version " + std::to_string(first) + " (0 or 1 read)";
    if (versioned && b.size() < size_t(kSonarLogHeaderBytes)) return "shorter than a header";
    // Record size and compressed count sit at 4 and 6 after a version, or at 0 and 2 without one.
    const u16 recordSize = versioned ? U16At(b, 4) : first;
    const u32 compressed = U32At(b, versioned ? 6 : 2);
    const size_t start = versioned ? kSonarLogHeaderBytes : kSonarLogShortHeaderBytes;
    if (compressed > kSonarLogMaxCompressedSamples) {
        return std::to_string(compressed) + " compressed samples (" + std::to_string(kSonarLogMaxCompressedSamples) +
               " at most)";
    }
    // The column head is a scale in compressed logs and a sample count in plain ones.
    const i32 needed = kSonarLogFixedBytes + (compressed ? kSonarLogScaleBytes : kSonarLogCountBytes);
    if (recordSize < needed) {
        return "record size " + std::to_string(recordSize) + " below the " + std::to_string(needed) +
               " bytes of a record's fixed part and column head";
    }
    // Reached when no earlier check applied. The length checks above ensure that b.size() is at
    // least `start`, so the subtraction cannot wrap.
    return "no whole record (" + std::to_string(b.size() - start) + " bytes after the header, records of " +
           std::to_string(recordSize) + ")";
}

void PrintHeader(FILE* out, const tSonarLogHeader& h) {
    if (h.version == kSonarLogNoVersion) {
        std::fprintf(out, "header version none");
    } else {
        std::fprintf(out, "header version %u word 0x%04X", unsigned(h.version), unsigned(h.headerWord));
    }
    std::fprintf(out, " record %u compressed %u start %d records %d\n", unsigned(h.recordSize),
                 unsigned(h.compressedSamples), int(h.dataStart), int(h.recordCount));
}

// Ends without a newline, because DumpLog adds the column's part to the same line. Nine
// significant digits are enough to tell any two 32-bit floats apart.
void PrintFields(FILE* out, i32 index, const tSonarLogRecord& r) {
    std::fprintf(out, "record %d range %.9g..%.9g", int(index), double(r.rangeStart), double(r.rangeEnd));
    static const char* const kSensors[kSonarLogSensors] = {"temp1", "temp2", "temp3", "speed"};
    for (int i = 0; i < kSonarLogSensors; ++i) {
        std::fprintf(out, " %s %u:%.9g", kSensors[i], unsigned(r.sensors[i].present), double(r.sensors[i].value));
    }
    std::fprintf(out, " depth %.9g valid %u flag %u check %u value %d", double(r.depth), unsigned(r.depthValid),
                 unsigned(r.depthFlag), unsigned(r.check), int(r.checkValue));
}

} // namespace

int DumpLog(const char* name, const std::vector<u8>& bytes, FILE* out, FILE* err) {
    // The stream takes a signed 32-bit length, so a larger size is capped.
    const i32 length = bytes.size() > 0x7FFFFFFFu ? 0x7FFFFFFF : i32(bytes.size());
    tMemoryReadStream in(bytes.data(), length);
    tSonarLogHeader h;
    if (!ReadSonarLogHeader(in, length, h)) {
        std::fprintf(err, "slgtool: %s: not a sonar log: %s\n", name, HeaderFault(bytes).c_str());
        return 1;
    }
    PrintHeader(out, h);

    auto work = std::make_unique<tWaveletWork>();
    // A plain column lies inside its record, so the record size in bytes is room enough for its
    // samples.
    std::vector<u8> samples(h.compressedSamples ? h.compressedSamples : h.recordSize);
    i32 overlong = 0;
    for (i32 i = 0; i < h.recordCount; ++i) {
        // Widened before multiplying, so that the product is not worked out in 32 bits.
        const size_t at = size_t(h.dataStart) + size_t(i) * h.recordSize;
        tSonarLogRecord r;
        bool read = ReadSonarLogRecord(in, r);
        const tSonarLogRecord stored = r; // the plain column's reader may lower the range end
        u16 count = 0;
        std::string column;
        if (read && h.compressedSamples) {
            const u32 scale = U32At(bytes, at + kSonarLogFixedBytes);
            read = ReadCompressedColumn(in, h.recordSize, h.compressedSamples, samples.data(), *work);
            column = " scale " + std::to_string(scale);
        } else if (read) {
            const u16 n = U16At(bytes, at + kSonarLogFixedBytes);
            read = ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(), u16(samples.size()), &count);
            column = " count " + std::to_string(n);
            // Compares the stored count with what the reader delivered: 500 stored and 400
            // delivered counts as overlong. The dump goes on and the total is reported at the end.
            if (n > count) ++overlong;
        }
        if (!read) { // whole records are in the file, so only a reader fault gets here
            std::fprintf(err, "slgtool: %s: record %d cannot be read\n", name, int(i));
            return 1;
        }
        const i32 decoded = h.compressedSamples ? i32(h.compressedSamples) : count;
        // Printed only once the column has been read, so a record that fails leaves no half line.
        PrintFields(out, i, stored);
        std::fprintf(out, "%s samples %d crc 0x%08x\n", column.c_str(), int(decoded),
                     unsigned(Crc32Value(samples.data(), decoded, 0)));
    }

    // Bytes left behind the last whole record. A 350-byte file with data from 10 and three records
    // of 100 leaves 40.
    const size_t after = bytes.size() - size_t(h.dataStart) - size_t(h.recordCount) * h.recordSize;
    if (after > 0) {
        std::fprintf(err, "slgtool: %s: the last record is cut short (%zu of %u bytes)\n", name, after,
                     unsigned(h.recordSize));
        // The whole records are already printed by now. A cut record is reported ahead of overlong
        // counts, which then go unmentioned.
        return 1;
    }
    if (overlong > 0) {
        std::fprintf(err, "slgtool: %s: %d records claim more samples than they hold\n", name, int(overlong));
        return 1;
    }
    return 0;
}
