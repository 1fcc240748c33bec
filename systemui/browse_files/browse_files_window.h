// tWndBrowseFiles, window (1, 7): the files of the first ready memory card, one row each
// with its name and size, and the card's free space and size in the list's caption.
// Enter on a row opens the file information window for that file. The rows stand in name
// order (natural order, case-blind, digit runs by value). The rows follow the
// cards: every refresh event (51; the GroupManager sends one whenever the Flash package's
// files change) reads them again.
//
// A hidden sequence of six zoom-key presses refreshes the list at once; a wrong key
// starts the sequence over.
#pragma once

#include "kernel/growable_array.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tListView;

inline constexpr tWindowIdentity kBrowseFilesWindow{1, 7};
inline constexpr u16 kNoCardShown = 0xFFFF;

// The service key sequence: firmware key codes of the zoom keys (10 in, 9 out).
inline constexpr u32 kBrowseSequenceLength = 6;
inline constexpr u8 kZoomInKeyCode = 10;
inline constexpr u8 kZoomOutKeyCode = 9;
inline constexpr u8 kBrowseSequence[kBrowseSequenceLength] = {10, 9, 10, 10, 9, 9};

// The sequence position after a press of key `code`: one on when the code is the next
// of the sequence, else 0 (a wrong key is not tried as the first). kBrowseSequenceLength
// when the sequence is complete.
u32 NextBrowseSequencePosition(u32 position, u8 code);

// The caption of a card: "Free: <free> Size: <total>" in the language, empty for a
// total of 0.
tString BrowseCaption(u32 language, u64 total, u64 used);

class tWndBrowseFiles : public tWindow {
public:
    // Layout: the list inside a margin of 5 below the title row of 30.
    static constexpr i32 kMargin = 5;
    static constexpr i32 kTitleRow = 30;
    static constexpr u16 kNameRight = 299;
    static constexpr u16 kSizeLeft = 300;
    static constexpr u16 kRowRight = 429;
    static constexpr u32 kListFont = 15;

    explicit tWndBrowseFiles(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    void OnGroupEvent() override;
    void OnCommit(i32 index) override;
    void OnInputResult(i32 index) override;
    void OnZoomInKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;

    // Reads the cards again and fills the list.
    void Refresh();

    // Read by tests while the unit is idle.
    u16 ShownCard() const { return shownCard_; }
    u32 FileRowCount() const { return rowFiles_.Count(); }
    // The Flash file-table index of a file row; 0xFFFF outside.
    u16 FileIndexOfRow(u32 row) const;
    // The whole shown name of a file row; empty outside.
    tString FullNameOfRow(u32 row) const;
    u32 SequencePosition() const { return sequencePosition_; }
    tListView* List() const;

private:
    void FillList(tListView& list, u16 cardFileCount);
    void ShowSingleRow(tListView& list, u32 textId);
    void ZoomKey(u8 code);

    u16 shownCard_ = kNoCardShown;
    tGrowableArray<u16> rowFiles_;
    tGrowableArray<tString> fullNames_;
    u32 sequencePosition_ = 0;
};

tWindow* MakeBrowseFilesWindow(const tWindowMaking& making);
