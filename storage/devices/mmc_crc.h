// The two checksums of the SPI card protocol.
#pragma once

#include "kernel/types.h"

// CRC-7 (polynomial 0x09, initial 0) of a command's first five bytes.
u8 MmcCrc7(const u8* data, u32 length);
// The command's last byte: the CRC-7 shifted up with the end bit set (0x95 for command 0).
inline u8 MmcCommandCrcByte(const u8* frame5) { return u8(MmcCrc7(frame5, 5) << 1 | 1); }
// CRC-16/XMODEM (polynomial 0x1021, initial 0) of a data block, from a table.
u16 MmcCrc16(const u8* data, u32 length);
