// The host-backed device kinds and the card sector devices, for the Flash package's slots.
//
// Slot words (FISHFINDER_SLOTS and cardtool):
//   folder[:N]  a host folder "MapsN" beside the executable (N the instance, 0-9)
//   drive       a further folder device that shows a removable host drive
//   file:PATH   one host file
//   list:PATH   the host files named in a list file
// and, for the FAT device (types 2, 3 and 7), the sector devices below it:
//   image:N     card image N ("<exe>.fl0" ...)
//   mmc:PATH    a simulated MMC card over an image (or a block device named explicitly)
//   mmcport:N   the parallel-port card reader on port N
//   ata:image   the drive image "DriveImage.bin" beside the executable (or, without it,
//               the raw drive as below)
//   ata:raw[=DEV]  a raw drive: DEV, else FISHFINDER_ATA_DRIVE, else the first removable
//               disk holding FAT (read only)
//   ata:nand    the NAND image "NAND_Flash_File_System.bin"
#pragma once

#include "kernel/types.h"

class tFatBlockDevice;

// Registers "folder", "drive", "file" and "list" with the device factory (once).
void RegisterStorageDeviceKinds();

// The sector device of a card slot, from the slot's word: "image:N", "mmc:PATH" or
// "mmcport:N". The caller owns it (host heap); null when the word names none.
tFatBlockDevice* MakeCardSectorDevice(u16 instance, u16 slot);
// The same from a word.
tFatBlockDevice* MakeCardSectorDeviceFromWord(u16 instance, const char* word);

// The media identity of a sector device made above, for the presence check: the image's
// fold for a card image, the CID serial number for an MMC card (a card taken out, or an
// image renamed away, gives 0xFFFFFFFF; one put back powers up again), the IDENTIFY fold
// for an ATA drive. 0xFFFFFFFF for null.
u32 CardSectorDeviceMedia(tFatBlockDevice* device);
// The presence check's look at an absent sector device: an MMC card that is not ready is
// powered up again and its geometry read, so that a card put back (an image renamed back)
// comes up; a card image that another file has replaced is opened anew, so the card
// mounted next is the new one. Other kinds need nothing. Null is ignored.
void CardSectorDeviceMediaChanged(tFatBlockDevice* device);
// True, once, for a card image this process has just made (all zeros): its device gives it
// the unit's own card layout, so that a fresh unit's card is an empty card, not an
// unknown one. False for other kinds and for null.
bool CardSectorDeviceTakeNewImage(tFatBlockDevice* device);
