// The emulated board: the fixed values, stored values, switches and hardware hooks that
// the unit's software asks its circuit board for. On the host these are constants and
// plain stored values; the hooks do nothing.
#pragma once

#include "kernel/types.h"

// Numbers of the board: index 0 → 145, 1 → 4460000, 3 → 4096 (text buffer size),
// 5 → 140. Indexes 2 and 4 hold addresses (see the pointer getters below) and, like an
// index of 6 or more, leave the output unchanged.
void GetBoardValue(u32 index, u32* value);
// The board's work buffer (kBoardWorkBufferBytes bytes) and the null-terminated list of
// package names, the values behind indexes 2 and 4.
inline constexpr u32 kBoardWorkBufferBytes = 4096;
void* GetBoardWorkBuffer();
const char* const* GetBoardPackageNames();

// Layout sizes: pair index < 16, else the outputs stay unchanged.
void GetBoardPair(u32 index, u16* first, u16* second);
// Layout margins: pair index < 4, else the outputs stay unchanged.
void GetBoardPairB(u32 index, u16* first, u16* second);
// Gain limits of a sonar channel: 1 and 254 for every channel.
void GetChannelValueLimits(i32 channel, u16* minimum, u16* maximum);
// The sonar test limits: 5 rows of {100, 80, 40, 0}.
void GetSonarTestLimits(u16 table[5][4]);

// Fixed answers of the board.
u32 BoardConstant9();
u32 BoardConstant1();
u32 BoardConstant256();
u32 GetModelRowCount(); // the model table's row count
u32 BoardConstant110();
f32 BoardConstantZero();
void GetBoardTriple66(u32* a, u32* b, u32* c);

// Stored values: plain globals with a getter and a setter.
u32 GetBoardStoredWord();          // initially 5000
void SetBoardStoredWord(u32 value);
f32 GetBoardStoredFloat();         // initially 65.2
void SetBoardStoredFloat(f32 value);
u16 GetBoardStoredShort();         // initially 0
void SetBoardStoredShort(u16 value);
u32 GetBoardFlaggedWord();         // its setter also raises the "set" flag
void SetBoardFlaggedWord(u32 value);
bool IsBoardFlaggedWordSet();
// The supply voltage the board measures, in hundredths of a volt (initially 13.50 V).
inline constexpr i32 kBoardSupplyVoltage = 1350;
i32 GetBoardSupplyVoltage();
void SetBoardSupplyVoltage(i32 hundredths);
u8 GetBoardOption();               // initially 1
void SetBoardOption(u8 value);
// Table of board words (calibration and service values), kBoardWordCount entries;
// out-of-range indexes read 0 and are not written.
inline constexpr i32 kBoardWordCount = 64;
u16 GetBoardWord(i32 index);
void SetBoardWord(i32 index, u16 value);

// Host OS identity: platform 2 and the kernel release's three numbers (uname); a failing
// query leaves every output unchanged.
void GetHostOsVersion(u32* platform, u16 version[3]);

// Waits n microseconds, counted in whole milliseconds of the unit's clock (on the virtual
// clock the calling task sleeps there). While waiting the caller holds an entry of a
// 5-slot table of busy waits.
void DelayMicroseconds(u32 n);

u32 SwapBytes32(u32 value);
u16 SwapBytes16(u16 value);

// Rectangle {left, top, right, bottom} of button i of the row along a window's bottom:
// i 0..1 in two columns, 2..4 in three; other i leave the rectangle unchanged.
void GetButtonRowRect(i32 i, u16 rect[4], u16 width, u32 height);

// Hardware hooks and board queries that have no effect on the host.
void StorageWriteHook();
void GraphicsBoardHookA();
void GraphicsBoardHookB();
void SonarBoardHook();
bool ReturnTrue();
bool ReturnTrueB(); // the supply query: the host is always powered
bool ReturnFalse();
