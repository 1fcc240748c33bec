// Cards put in: the Flash package tells of each card that comes up (and, on subscribing,
// of those present); a card of a card kind that came up without a format the unit knows
// gets the unrecognised-card box, once per insertion, once the first page shows.
#include "storage/flash/device.h"
#include "storage/flash/interface_flash.h"
#include "windows/group_manager/group_manager_core.h"

namespace {

constexpr u16 kCardNoticeCode = 0;

bool IsCardKind(u32 type) { return type >= kDeviceTypeCardImage && type <= kDeviceTypeFolder; }

} // namespace

void tGroupManagerCore::WatchCards() { tInterfaceFlash().SubscribeNewDevice(kCardNoticeCode, mailbox_->Id()); }

void tGroupManagerCore::OnCardInserted(u16 slot) {
    if (slot < 32) insertedCards_ |= 1u << slot;
}

void tGroupManagerCore::ReportUnknownCards() {
    const u32 slots = insertedCards_;
    insertedCards_ = 0;
    for (u16 slot = 0; slot < 32; ++slot) {
        if (!(slots & 1u << slot)) continue;
        tFlashDeviceInfo info;
        if (tInterfaceFlash().GetDeviceRecord(slot, info) != 0) continue;
        if (IsCardKind(info.deviceType) && info.present && !info.status) OpenOverlaid(kUnknownCardWindow, nullptr);
    }
}
