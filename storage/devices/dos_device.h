// tDOSDevice (device type 2): a memory card whose sectors live in a host image beside the
// executable, "<exe>.fl0", ".fl1" or ".fl2" for cards 0-2 (card 3 and above are never
// present). The image is 8 MiB; a missing one is created empty and sparse. It holds the
// unit's own card layout, never a FAT volume (the FAT layer refuses this type).
//
// This is the sector part; the unit's card layout above it belongs to the FAT device.
#pragma once

#include "storage/fat/fat_block_device.h"

#include <string>

inline constexpr u16 kFatDeviceTypeCardImage = 2;
inline constexpr u32 kDosSectorBytes = 512;
inline constexpr u32 kDosSectors = 16384;
inline constexpr u32 kDosMostSectors = 256;
inline constexpr u16 kDosCards = 3;

class tDOSDevice : public tFatBlockDevice {
public:
    explicit tDOSDevice(u16 cardNumber);
    ~tDOSDevice() override;

    // Opens the image, creating it when missing. False when it can be neither.
    bool Open();
    void Close();

    u16 GetDeviceType() const override { return kFatDeviceTypeCardImage; }
    bool IsPresent() const override { return card_ < kDosCards; }
    u32 GetSectorCount() const override { return card_ < kDosCards ? kDosSectors : 0; }
    u32 GetMaxSectorsPerRead() const override { return kDosMostSectors; }
    u32 GetMaxSectorsPerWrite() const override { return kDosMostSectors; }
    // Sectors past the end of a short image read as zeros; an I/O error fails.
    bool ReadSectors(u32 first, u32 count, u8* out) override;
    // Written to the host before it returns; Flush makes it durable.
    u32 WriteSectors(u32 first, u32 count, const u8* data) override;
    bool Flush() override;

    // A fold of the image's device and inode: a replaced image is another card.
    u32 DetectMedia() const;
    // When another file has been put in the image's place, opens that one (the presence
    // check calls it before mounting the card again); a card without an open image tries
    // again. An image moved away stays open. True when it opened an image.
    bool FollowImage();
    const std::string& ImagePath() const { return path_; }
    // True once after Open made the image (it holds only zeros then).
    bool TakeCreated() {
        const bool made = created_;
        created_ = false;
        return made;
    }

private:
    u16 card_;
    std::string path_;
    i32 fd_ = -1;
    u64 openIdentity_ = 0; // of the file at the path when it was opened
    bool created_ = false;
};

// The image of a card: the executable's name with ".fl" and the card's digit.
std::string CardImagePath(u16 cardNumber);
