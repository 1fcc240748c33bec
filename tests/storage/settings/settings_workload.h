// A settings workload whose every saved record can be checked after a crash.
//
// Each record's content: u32 generation, u32 CRC-32 of the bytes after it, then filler
// derived from record and generation. The writer remembers per record the last
// generation acknowledged (SaveItem returned 0) and the one in flight; after a crash
// every record must read back whole with one of those two.
#pragma once

#include "image_test_support.h"
#include "lib/serialize/checksum.h"
#include "storage/settings/data_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace workload {

// The data of a record object (u16 record id, u16 instance, u16 length, content).
inline std::vector<u8> RecordObjectData(u16 record, const std::vector<u8>& content, u16 instance = 0) {
    std::vector<u8> d(6 + content.size());
    d[0] = static_cast<u8>(record);
    d[1] = static_cast<u8>(record >> 8);
    d[2] = static_cast<u8>(instance);
    d[3] = static_cast<u8>(instance >> 8);
    d[4] = static_cast<u8>(content.size());
    d[5] = static_cast<u8>(content.size() >> 8);
    std::copy(content.begin(), content.end(), d.begin() + 6);
    return d;
}

inline std::vector<u8> MakeContent(u32 record, u32 generation, u32 length) {
    if (length < 8) length = 8;
    std::vector<u8> v(length);
    std::memcpy(v.data(), &generation, 4);
    u32 x = record * 2654435761u ^ generation * 40503u;
    for (u32 i = 8; i < length; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<u8>(x >> 16);
    }
    // At every further page start of the content's image object, a well-formed record
    // object of the next record with a generation never saved: a load that took content
    // bytes for an object would show it.
    if (length >= kImagePageSize) {
        constexpr u32 kContentAt = kObjectHeaderBytes + 6;
        const u32 other = (record + 1) % 40;
        const std::vector<u8> data =
            RecordObjectData(static_cast<u16>(other), MakeContent(other, generation | 0x80000000u, 16));
        std::vector<u8> object(ObjectBytes(static_cast<u32>(data.size())));
        EncodeObject(kObjectTypeRecord, data.data(), static_cast<u16>(data.size()), object.data());
        for (u32 at = kImagePageSize - kContentAt; at + object.size() <= length; at += kImagePageSize) {
            std::copy(object.begin(), object.end(), v.begin() + at);
        }
    }
    u32 crc = Crc32Value(v.data() + 8, static_cast<i32>(length - 8), 0);
    std::memcpy(v.data() + 4, &crc, 4);
    return v;
}

// Generation of a content that checks out, or -1 when it is damaged.
inline i64 CheckContent(const u8* content, u32 length) {
    if (length < 8) return -1;
    u32 generation = 0;
    u32 crc = 0;
    std::memcpy(&generation, content, 4);
    std::memcpy(&crc, content + 4, 4);
    if (Crc32Value(content + 8, static_cast<i32>(length - 8), 0) != crc) return -1;
    return generation;
}

struct tExpectation {
    i64 acknowledged = -1; // -1: absent (never saved, or deleted)
    i64 inFlight = -1;     // a save or delete under way when the process died
    bool deleting = false;
};

// Checks every record of a freshly loaded store against the expectations. Returns an
// empty string when all is well, else a description of the first fault.
inline std::string Verify(tDataStore& store, const std::map<u32, tExpectation>& expected) {
    char message[200];
    for (u32 record = 0; record < tDataStore::kRecordIds; ++record) {
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        const bool present = store.ReadItem(record, 0, buffer, sizeof buffer, &n) == 0;
        auto it = expected.find(record);
        tExpectation e = it == expected.end() ? tExpectation{} : it->second;
        if (!present) {
            if (e.acknowledged >= 0 && !e.deleting) {
                std::snprintf(message, sizeof message, "record %u lost (acknowledged %lld)", record,
                              static_cast<long long>(e.acknowledged));
                return message;
            }
            continue;
        }
        const i64 generation = CheckContent(buffer, n);
        if (generation < 0) {
            std::snprintf(message, sizeof message, "record %u corrupt (%u bytes)", record, n);
            return message;
        }
        if (generation != e.acknowledged && generation != e.inFlight) {
            std::snprintf(message, sizeof message,
                          "record %u holds generation %lld, expected %lld or %lld", record,
                          static_cast<long long>(generation), static_cast<long long>(e.acknowledged),
                          static_cast<long long>(e.inFlight));
            return message;
        }
    }
    return {};
}

// An image whose log [tail, head) holds 40 live records (generation 1) spread over it,
// everything between them deleted.
inline std::vector<u8> CraftedLog(u32 tail, u32 head, std::map<u32, tExpectation>* expected) {
    imagetest::tCraftedImage crafted;
    const u32 logBytes = (head - tail + kImageSize) % kImageSize;
    crafted.Fill(tail, std::min(logBytes, kImageSize - tail), 0);
    if (tail + logBytes > kImageSize) crafted.Fill(0, tail + logBytes - kImageSize, 0);
    for (u32 k = 0; k < 40; ++k) {
        const u32 at = (tail + k * (logBytes / 40 & ~511u)) % kImageSize;
        const u32 length = 8 + (k * 997) % 4000;
        crafted.Put(at, kObjectTypeRecord, RecordObjectData(static_cast<u16>(k), MakeContent(k, 1, length)));
        (*expected)[k].acknowledged = 1;
    }
    return crafted.bytes();
}

} // namespace workload
