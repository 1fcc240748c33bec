#include "storage/fat/fat_boot_code.h"

#include <cstring>

namespace {

// Prints the zero-terminated text at DS:SI (SI set by the caller's code), waits for a
// key and asks the BIOS to boot elsewhere. 20 bytes, position independent.
const u8 kPrintAndWait[] = {
    0xAC,             // lodsb
    0x84, 0xC0,       // test al, al
    0x74, 0x09,       // jz wait
    0xB4, 0x0E,       // mov ah, 0Eh
    0xBB, 0x07, 0x00, // mov bx, 7
    0xCD, 0x10,       // int 10h
    0xEB, 0xF2,       // jmp print
    0x31, 0xC0,       // wait: xor ax, ax
    0xCD, 0x16,       // int 16h
    0xCD, 0x19,       // int 19h
};

// Sets up segments and stack, points SI at the message (an offset within 0x7C00) and
// falls into kPrintAndWait.
u32 PutCode(u8* out, u32 at, u16 messageOffset) {
    const u8 prologue[] = {
        0xFA,                   // cli
        0x31, 0xC0,             // xor ax, ax
        0x8E, 0xD8,             // mov ds, ax
        0x8E, 0xD0,             // mov ss, ax
        0xBC, 0x00, 0x7C,       // mov sp, 7C00h
        0xFB,                   // sti
        0xBE, u8(0x7C00 + messageOffset), u8((0x7C00 + messageOffset) >> 8), // mov si, msg
    };
    std::memcpy(out + at, prologue, sizeof prologue);
    std::memcpy(out + at + sizeof prologue, kPrintAndWait, sizeof kPrintAndWait);
    return at + u32(sizeof prologue + sizeof kPrintAndWait);
}

u32 PutText(u8* out, u32 at, const char* text) {
    size_t n = std::strlen(text) + 1;
    std::memcpy(out + at, text, n);
    return at + u32(n);
}

} // namespace

void FatPartitionSectorTemplate(u8* out) {
    // The partition sector loads at 0x7C00 too; its texts follow the code.
    u32 at = PutCode(out, 0, 0x30);
    (void)at;
    at = PutText(out, 0x30, "Invalid partition table\r\n");
    at = PutText(out, at, "Error loading operating system\r\n");
    PutText(out, at, "Missing operating system\r\n");
}

void FatBootSector16Template(u8* out) {
    const u8 head[] = {0xEB, 0x3C, 0x90, 'M', 'S', 'D', 'O', 'S', '5', '.', '0'};
    std::memcpy(out, head, sizeof head);
    u32 at = PutCode(out, 0x3E, 0x60);
    (void)at;
    at = PutText(out, 0x60, "\r\nNon-System disk or disk error\r\n");
    at = PutText(out, at, "Replace and strike any key when ready\r\n");
    PutText(out, at, "\r\nDisk Boot failure\r\n");
}

void FatBootSector32Template(u8* out) {
    const u8 head[] = {0xEB, 0x58, 0x90, 'M', 'S', 'D', 'O', 'S', '5', '.', '0'};
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + 71, "NO NAME    ", 11);
    std::memcpy(out + 82, "FAT32   ", 8);
    u32 at = PutCode(out, 0x5A, 0x80);
    (void)at;
    at = PutText(out, 0x80, "\r\nRemove disks or other media.\r\n");
    at = PutText(out, at, "Disk error\r\n");
    PutText(out, at, "Press any key to restart\r\n");
    out[510] = 0x55;
    out[511] = 0xAA;
}

void FatBoot32ContinuationTemplate(u8* out) {
    // Nothing is loaded from here; halt should the BIOS ever jump in.
    const u8 halt[] = {0xFA, 0xF4, 0xEB, 0xFD}; // cli; hlt; jmp $-1
    std::memcpy(out, halt, sizeof halt);
}
