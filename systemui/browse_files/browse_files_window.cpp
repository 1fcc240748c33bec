/*
 * Shows the files of the first present card in a list, under a caption with the card's free and
 * total size. Refresh picks the card and passes its file count to FillList, which sorts the names
 * and fills the list together with rowFiles_ and fullNames_. These two arrays are indexed by list
 * row, and the commit and input handlers look the selected row up in them. Group events and a
 * completed zoom key sequence both lead to Refresh; OnOpen itself loads no files.
 */
#include "systemui/browse_files/browse_files_window.h"

#include "controls/list_view/list_view.h"
#include "lib/text/text_table.h"
#include "systemui/files/card_file_name.h"
#include "systemui/files/card_size_text.h"
#include "systemui/files/file_window_opener.h"
#include "factory/service_screen.h"
#include "storage/flash/interface_flash.h"

#include <algorithm>

namespace {

constexpr i32 kList = 0;

bool IsCardKind(u32 kind) {
    return kind == kDeviceTypeCardImage || kind == kDeviceTypeMmc || kind == kDeviceTypeFolder;
}

} // namespace

// Returns how many codes of the sequence are matched so far. A wrong code gives 0 and is not tried
// as a new first code; a position at or past the end also gives 0, without reading beyond the
// array.
u32 NextBrowseSequencePosition(u32 position, u8 code) {
    if (position < kBrowseSequenceLength && kBrowseSequence[position] == code) return position + 1;
    return 0;
}

// Needs used to be no larger than total, as the difference is unsigned: total 1000 and used 400
// show 600 free. A total of 0 gives an empty caption.
tString BrowseCaption(u32 language, u64 total, u64 used) {
    if (total == 0) return tString();
    const tCardSizeText size(language);
    tString caption = TextString(language, kTextBrowseFilesFree);
    caption += size.Of(i64(total - used));
    caption += TextString(language, kTextBrowseFilesGap);
    caption += TextString(language, kTextBrowseFilesSize);
    caption += size.Of(i64(total));
    return caption;
}

tWndBrowseFiles::tWndBrowseFiles(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface, making.factory,
              0) {}

void tWndBrowseFiles::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tPoint16 at{i16(x + kMargin), i16(y + kMargin + kTitleRow)};
    const tSize16 size{u16(w - 2 * kMargin), u16(h - 2 * kMargin - kTitleRow)};
    // The list has to be the first control added: kList is 0, and List() casts whatever control
    // stands at that index.
    if (AddControl(new tListView(at, size, *stream, 1)) == kList) SetRectEntry(kList, kList, kList, kList, kList);
}

tListView* tWndBrowseFiles::List() const { return static_cast<tListView*>(Control(kList)); }

void tWndBrowseFiles::OnOpen() {
    title = TextString(language, kTextBrowseFilesTitle);
    sequencePosition_ = 0;
    tListView* list = List();
    if (!list) return;
    // Enter on a row chooses it rather than ending the edit.
    list->enterToCommit = 1;
    SetFocusedControl(kList);
}

void tWndBrowseFiles::OnGroupEvent() { Refresh(); }

void tWndBrowseFiles::Refresh() {
    tListView* list = List();
    if (!list) return;
    title = TextString(language, kTextBrowseFilesTitle); // the language may have changed
    // Reset before the search, so that a card shown earlier does not stay selected once it is
    // gone.
    shownCard_ = kNoCardShown;
    tInterfaceFlash flash;
    u16 devices = 0;
    flash.GetDeviceCount(&devices);
    tFlashDeviceInfo card;
    for (u16 i = 0; i < devices; ++i) {
        tFlashDeviceInfo d;
        // A device whose record can't be read is passed over like one of another kind or one not
        // present; the first match ends the search, so later cards are not shown.
        if (flash.GetDeviceRecord(i, d) != 0 || !IsCardKind(d.deviceType) || !d.present) continue;
        shownCard_ = i;
        card = d;
        break;
    }
    if (devices > 0) {
        const bool shown = shownCard_ != kNoCardShown;
        list->SetText(shown ? BrowseCaption(language, card.totalBytes, card.usedBytes) : tString(), 0);
    }
    if (shownCard_ != kNoCardShown) {
        FillList(*list, card.fileHandleCount);
    } else {
        // Emptied so that the message row maps to no file and choosing it opens nothing.
        rowFiles_.Clear();
        fullNames_.Clear();
        ShowSingleRow(*list, kTextBrowseFilesNoCards);
    }
    RedrawWindow();
}

void tWndBrowseFiles::FillList(tListView& list, u16 cardFileCount) {
    fullNames_.Clear();
    rowFiles_.Clear();
    // Read before Clear empties the list. It is a row number, not a file, so after a refresh the
    // same row may hold another file.
    const i32 remembered = list.GetSelectedRow();
    list.Clear();
    tGrowableArray<tFlashFileRow> files;
    if (cardFileCount >= 1) {
        list.AddColumn(0, 0, kNameRight, kListFont, nullptr, nullptr, 0);
        list.AddColumn(0, kSizeLeft, kRowRight, kListFont, nullptr, nullptr, 0);
        tInterfaceFlash().GetDeviceFiles(shownCard_, files);
    }
    const tString root = CardRootFolder(shownCard_);
    // The rows in name order, whatever order the Flash file table holds them in (a delete
    // moves its last entry into the gap).
    tGrowableArray<tString> names;
    // Sorting moves only these indexes, so one index still finds both the name and the file row:
    // names "b", "a" give the order 1, 0.
    tGrowableArray<u32> order;
    for (u32 i = 0; i < files.Count(); ++i) {
        tString* name = names.Touch(i);
        u32* at = order.Touch(i);
        if (!name || !at) break;
        *name = NameUnderRoot(files.At(i)->info.name, root);
        *at = i;
    }
    // If the second Touch fails, names is one entry longer than order; the smaller count keeps the
    // sort and the loop within both.
    const u32 named = order.Count() < names.Count() ? order.Count() : names.Count();
    std::stable_sort(order.Data(), order.Data() + named, [&](u32 a, u32 b) {
        const tString& nameA = *names.At(a);
        const tString& nameB = *names.At(b);
        const i32 natural = nameA.Compare(nameB);
        // Names that Compare calls equal but whose codes differ still get a fixed order, whatever
        // the table order was.
        return natural != 0 ? natural < 0 : nameA.CompareCodes(nameB) < 0;
    });
    const tCardSizeText sizeText(language);
    tString size;
    for (u32 k = 0; k < named; ++k) {
        const u32 i = *order.At(k);
        const tFlashFileRow& file = *files.At(i);
        // Each file adds one entry to both arrays and one cell to each column, which keeps array
        // index and list row equal.
        u16* rowFile = rowFiles_.Touch(rowFiles_.Count());
        tString* fullName = fullNames_.Touch(fullNames_.Count());
        if (!rowFile || !fullName) break;
        *rowFile = file.index;
        *fullName = *names.At(i);
        // Sizes are unsigned: a file of 2 GiB or more is no negative count.
        sizeText.Write(size, i64(u32(file.info.size)));
        list.AddCell(0, *fullName, 1, 0);
        list.AddCell(1, size, 1, 0);
    }
    const u32 rows = rowFiles_.Count();
    list.enterToCommit = rows > 0 ? 1 : 0;
    list.enterTogglesEdit = rows > 0 ? 1 : 0;
    if (rows == 0) ShowSingleRow(list, kTextBrowseFilesNoFiles);
    SetFocusedControl(kList);
    list.SetEditMode(1);
    if (rows == 0) return;
    // Keeps the selection within a list that has shrunk: remembered row 4 with 3 rows left selects
    // row 2.
    list.SelectRow(remembered >= i32(rows) ? i32(rows) - 1 : remembered, 0);
}

void tWndBrowseFiles::ShowSingleRow(tListView& list, u32 textId) {
    list.Clear();
    list.AddColumn(0, 0, kRowRight, kListFont, nullptr, nullptr, 0);
    list.AddCell(0, TextString(language, textId), 1, 0);
}

// Gives 0xFFFF for a row without a file, such as the message row.
u16 tWndBrowseFiles::FileIndexOfRow(u32 row) const {
    const u16* file = rowFiles_.At(row);
    return file ? *file : 0xFFFF;
}

tString tWndBrowseFiles::FullNameOfRow(u32 row) const {
    const tString* name = fullNames_.At(row);
    return name ? *name : tString();
}

void tWndBrowseFiles::OnCommit(i32 index) {
    if (index != kList) return;
    const tListView* list = List();
    // A negative selected row turns into a huge index in the cast, so At finds no entry and no
    // window opens.
    const u16* file = list ? rowFiles_.At(u32(list->GetSelectedRow())) : nullptr;
    if (file) OpenFileWindow(*this, *file);
}

void tWndBrowseFiles::OnInputResult(i32 index) {
    // No names means the list holds only a message row, which has no full name to show.
    if (index != kList || fullNames_.Count() == 0) return;
    tListView* list = List();
    // The help line shows the whole name the name column may cut.
    if (const tString* name = fullNames_.At(u32(list->GetSelectedRow()))) list->SetToolTipText(*name);
}

// Only the press counts; the release is ignored, so one keystroke advances the sequence by one
// step at most.
void tWndBrowseFiles::OnZoomInKey(u8 pressed) {
    if (pressed) ZoomKey(kZoomInKeyCode);
}

void tWndBrowseFiles::OnZoomOutKey(u8 pressed) {
    if (pressed) ZoomKey(kZoomOutKeyCode);
}

void tWndBrowseFiles::ZoomKey(u8 code) {
    sequencePosition_ = NextBrowseSequencePosition(sequencePosition_, code);
    if (sequencePosition_ < kBrowseSequenceLength) return;
    // Back to the start before the refresh, so the next refresh by keys needs the whole sequence
    // again.
    sequencePosition_ = 0;
    Refresh();
}

tWindow* MakeBrowseFilesWindow(const tWindowMaking& making) { return new tWndBrowseFiles(making); }
