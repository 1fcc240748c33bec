/*
 * Turns slot words into storage devices: it registers the folder, file and list makers with the
 * device factory, and builds the sector device under a FAT volume from a word such as ata:raw. The
 * media functions take such a device back, read its type number and cast to the matching class, so
 * they rely on that number being true to the object.
 */
#include "storage/devices/device_kinds.h"

#include "storage/devices/ata_drive_device.h"
#include "storage/devices/directory_device.h"
#include "storage/devices/dos_device.h"
#include "storage/devices/file_device.h"
#include "storage/devices/mmc_card_device.h"
#include "storage/devices/mmc_x86_device.h"
#include "storage/devices/registry_device.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/slot_table.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <strings.h>

namespace {
constinit bool gStorageKindsRegistered = false; // main thread, before any task
} // namespace

void RegisterStorageDeviceKinds() {
    if (gStorageKindsRegistered) return;
    gStorageKindsRegistered = true;
    RegisterDeviceKind(kDeviceTypeFolder, "folder", &MakeDirectoryDevice);
    // The alias shares the folder's type and maker; MakeDirectoryDevice tells the two apart by the
    // flag that GetSlotArgument fills in.
    RegisterDeviceKindAlias("drive", kDeviceTypeFolder);
    RegisterDeviceKind(kDeviceTypeSingleFile, "file", &MakeFileDevice);
    RegisterDeviceKind(kDeviceTypeList, "list", &MakeRegistryDevice);
}

// A null word acts as an empty one and gives null. The result of Mount is not passed on, so an ATA
// word yields a device even when its drive could not be opened.
tFatBlockDevice* MakeCardSectorDeviceFromWord(u16 instance, const char* word) {
    std::string w(word ? word : "");
    size_t colon = w.find(':');
    // Only the first colon splits: mmc:a:b has the argument a:b. Without a colon the whole word is
    // the kind.
    std::string kind = w.substr(0, colon);
    std::string argument = colon == std::string::npos ? std::string() : w.substr(colon + 1);
    // The argument as a number from 0 to 99, else the fallback: 7 gives 7, while an empty
    // argument, 7x and 100 give the fallback.
    auto number = [&](u16 fallback) {
        char* end = nullptr;
        unsigned long n = std::strtoul(argument.c_str(), &end, 10);
        return !argument.empty() && end && *end == 0 && n < 100 ? u16(n) : fallback;
    };
    if (strcasecmp(kind.c_str(), "image") == 0) {
        auto* d = new tDOSDevice(number(instance));
        d->Open();
        return d;
    }
    if (strcasecmp(kind.c_str(), "mmc") == 0 && !argument.empty()) {
        auto* d = new tMMCCardDevice(instance, argument);
        d->Start();
        return d;
    }
    if (strcasecmp(kind.c_str(), "mmcport") == 0) {
        auto* d = new tMMCx86Device(instance);
        u16 port = number(1);
        // Another port has to be chosen before Start; port 1, also the fallback, needs no call.
        if (port != 1) d->OpenPort(port);
        d->Start();
        return d;
    }
    if (strcasecmp(kind.c_str(), "ata") == 0) {
        tATADevice* d = nullptr;
        if (strcasecmp(argument.c_str(), "nand") == 0) d = new tATANANDDevice(instance);
        else if (strcasecmp(argument.c_str(), "image") == 0 || argument.empty()) d = new tATAWin32Device(instance);
        else if (strcasecmp(argument.c_str(), "raw") == 0) d = new tATAWin32Device(instance, "", true);
        else if (strncasecmp(argument.c_str(), "raw=", 4) == 0) d = new tATAWin32Device(instance, argument.substr(4));
        // An unknown argument, as in ata:foo, leaves d null, and the caller gets null.
        if (d) d->Mount();
        return d;
    }
    return nullptr;
}

tFatBlockDevice* MakeCardSectorDevice(u16 instance, u16 slot) {
    char word[4096];
    if (GetSlotWord(slot, word, sizeof word) < 0) return nullptr;
    return MakeCardSectorDeviceFromWord(instance, word);
}

u32 CardSectorDeviceMedia(tFatBlockDevice* device) {
    if (!device) return 0xFFFFFFFF;
    // Every device made here is one of these kinds, told apart by its type.
    switch (device->GetDeviceType()) {
    case kFatDeviceTypeCardImage: return static_cast<tDOSDevice*>(device)->DetectMedia();
    case kFatDeviceTypeMmc: return static_cast<tMMCDevice*>(device)->DetectMedia();
    case kFatDeviceTypeAta: return static_cast<tATADevice*>(device)->DetectMedia();
    default: return 0xFFFFFFFF;
    }
}

bool CardSectorDeviceTakeNewImage(tFatBlockDevice* device) {
    return device && device->GetDeviceType() == kFatDeviceTypeCardImage &&
           static_cast<tDOSDevice*>(device)->TakeCreated();
}

void CardSectorDeviceMediaChanged(tFatBlockDevice* device) {
    if (device && device->GetDeviceType() == kFatDeviceTypeCardImage) {
        static_cast<tDOSDevice*>(device)->FollowImage();
        return;
    }
    if (!device || device->GetDeviceType() != kFatDeviceTypeMmc) return;
    // Covers both the mmc and the mmcport device through their common base.
    auto* card = static_cast<tMMCDevice*>(device);
    if (!card->IsPresent()) card->Start();
}
