// tWndCharacterMap, window (1, 63): the 256 characters of one block of the 16-bit
// character set in one of the unit's fonts, as a 16 x 16 grid. Up and Down step the block
// (0..255), Left and Right the font (0..27); a font id without a font draws no grid.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kCharacterMapWindow{1, 63};

inline constexpr u32 kCharacterMapLastBlock = 255;
inline constexpr i32 kCharacterMapLastFont = 27;
inline constexpr i32 kCharacterMapFirstFont = 15;

// The grid of a window: its top (below the title row), the cells' width and height.
struct tCharacterGrid {
    i32 top = 0;
    i32 cellWidth = 0;
    i32 cellHeight = 0;
};
tCharacterGrid CharacterGridOf(i32 left, i32 top, i32 right, i32 bottom, i32 titleRowHeight);

class tWndCharacterMap : public tWindow {
public:
    explicit tWndCharacterMap(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    void Draw() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;

    u32 Block() const { return block_; }
    i32 Font() const { return font_; }

private:
    void UpdateReadouts();
    void DrawGrid();

    u32 block_ = 0;
    i32 font_ = kCharacterMapFirstFont;
};

tWindow* MakeCharacterMapWindow(const tWindowMaking& making);
