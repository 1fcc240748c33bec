/*
 * Formats a card after a yes/no question and names it from a counter kept in the settings store.
 * The question opens together with the window, which closes on the answer, or at once when the box
 * cannot open. The counter is taken only on Yes, so a refusal uses up no number.
 */
#include "systemui/card_windows/format_flash_window.h"

#include "lib/settings/packed_options.h"
#include "lib/text/text_table.h"
#include "storage/flash/interface_flash.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/popup_box/popup_box.h"

namespace {

constexpr u32 kCardCounterRecord = 75;
constexpr u16 kNoDevice = 65535;

} // namespace

tString CardVolumeName(u32 counter) {
    tString name("Card ");
    // The modulo keeps the name within 8 characters: 999 gives "Card 999", 1000 gives "Card 0".
    name += tString::FromU32(counter % 1000, false);
    return name;
}

u32 ReadCardCounter() {
    u32 record = kCardCounterRecord;
    tPackedOptions stored;
    u32 counter = 0;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0) stored >> counter;
    // A record too short to hold a counter counts as 0, like a missing one.
    return stored.ReadPastEnd() ? 0 : counter;
}

u32 TakeCardCounter() {
    const u32 counter = ReadCardCounter();
    u32 record = kCardCounterRecord;
    tPackedOptions next;
    next << u32(counter + 1);
    tInterfaceDataStorage storage;
    if (storage.WriteItem(&record, 0, next) == 0) storage.SaveItem(&record, 0);
    return counter;
}

tWndFormatFlash::tWndFormatFlash(tWindow& parent, u16 device)
    : tWindow(parent, kFormatFlashWindow, 0, 0, 0, 1), device_(device) {}

void tWndFormatFlash::OnOpen() {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupYes);
    texts.labels[1] = TextString(language, kTextPopupNo);
    if (!tWndPopupBox::Open(*this, TextString(language, kTextCardQuestionTitle),
                            TextString(language, kTextFormatFlashQuestion), kPopupQuestionIcon, texts))
        Close();
}

void tWndFormatFlash::OnPopupResult(u32 button) {
    if (button == 1 && device_ < kNoDevice) tPackageFlash().FormatDevice(device_, CardVolumeName(TakeCardCounter()));
    Close();
}
