// Helpers for the settings image tests: crafted images, trace capture, a RAM file system.
#pragma once

#include "host/files/image_file_memory.h"
#include "tests/support/trace_capture.h"
#include "storage/settings/persistant.h"

#include <cstring>
#include <string>
#include <vector>

namespace imagetest {

inline const char* const kPath = "/unit/Fishfinder.dat";

// An erased image with objects placed at chosen offsets.
class tCraftedImage {
public:
    tCraftedImage() : bytes_(kImageSize, 0xFF) {}
    // Places an object; returns its size in bytes.
    u32 Put(u32 offset, u8 type, const std::vector<u8>& data) {
        std::vector<u8> object(ObjectBytes(static_cast<u32>(data.size())));
        EncodeObject(type, data.data(), static_cast<u16>(data.size()), object.data());
        std::memcpy(bytes_.data() + offset, object.data(), object.size());
        return static_cast<u32>(object.size());
    }
    void Fill(u32 offset, u32 count, u8 value) { std::memset(bytes_.data() + offset, value, count); }
    std::vector<u8>& bytes() { return bytes_; }

private:
    std::vector<u8> bytes_;
};

// Record-like object data: u16 key, u16 0, u16 length, then filler bytes.
inline std::vector<u8> KeyedData(u16 key, u32 fillerBytes, u8 filler = 0x11) {
    std::vector<u8> d = {static_cast<u8>(key), static_cast<u8>(key >> 8), 0, 0,
                         static_cast<u8>(fillerBytes), static_cast<u8>(fillerBytes >> 8)};
    d.resize(6 + fillerBytes, filler);
    return d;
}

using fftest::tTraceCapture;

// Remembers what the scan reported, in order.
struct tReported {
    u32 location;
    u8 type;
    std::vector<u8> data;
};

class tRecordingSink final : public tImageObjectSink {
public:
    explicit tRecordingSink(tPersistant& image) : image_(image) {}
    void OnImageObject(u32 location, u8 type, const u8* cached) override {
        u32 t = 0;
        u16 n = 0;
        if (image_.ReadObject(location, &t, &n, cached) != 0) return;
        objects.push_back({location, type, std::vector<u8>(image_.ObjectData(), image_.ObjectData() + n)});
    }
    std::vector<tReported> objects;

private:
    tPersistant& image_;
};

// Appends one object with these data bytes; returns the location or kNoLocation.
inline u32 Append(tPersistant& image, u8 type, const std::vector<u8>& data,
                  tObjectMoveReport* moves = nullptr) {
    image.BeginObject(type);
    image.Write(data.data(), static_cast<i32>(data.size()));
    u32 location = kNoLocation;
    return image.CommitObject(&location, moves) == 0 ? location : kNoLocation;
}

} // namespace imagetest
