/*
 * Keeps one list of subscribers per notice and turns each broadcast into separate messages. Every
 * broadcast runs through the Broadcast template, which walks a list, skips full mailboxes and asks
 * a small lambda to build the message for one entry. Chart and range-cell clients carry a counted
 * payload that the list releases through the delete function given to Add; the other lists store
 * only code and mailbox. Range cells are the one notice shaped per client, since the payload says
 * how many samples it wants.
 */
#include "sonar/messages/sonar_subscriber_lists.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/ref.h"
#include "sonar/replay/resample_bytes.h"

#include <new>

namespace {

// A payload block holding `value`, with the one reference the list takes over; null
// when the heap is exhausted.
template <class T>
T* NewPayload(const T& value) {
    void* block = MemAlloc(sizeof(T));
    if (!block) return nullptr;
    T* payload = ::new (block) T(value);
    // The reference count is changed under the kernel lock, and the reference is taken before the
    // block is handed on, so the list receives a payload that already counts one holder.
    tKernelLockGuard lock;
    AddRef(payload);
    return payload;
}

// Posts what `make` builds for each entry whose mailbox has room.
template <class Make>
void Broadcast(const tSubscriberList& list, Make make) {
    for (i16 i = 0; i < list.Count(); ++i) {
        const tSubscriberEntry& entry = list.At(i);
        // A slow subscriber loses this notice rather than piling up messages, and the others are
        // still served.
        if (tMailboxRegistry::GetMessageCount(entry.mailbox) >= kSonarNoticeBacklog) continue;
        tMessageRef<> message;
        // A message that cannot be made skips this entry only; the loop goes on to the next.
        if (make(entry, message)) tMailboxRegistry::Post(entry.mailbox, message, kPostTimeoutMs);
    }
}

// Builds a message of type T and hands it out as a general message reference, leaving `out`
// untouched when the message cannot be made.
template <class T, class... Args>
bool Make(tMessageRef<>& out, Args&&... args) {
    tMessageRef<T> made;
    if (!NewMessage(made, std::forward<Args>(args)...)) return false;
    out = made;
    return true;
}

// Bound `row` of kSonarRangeCellRows rows on a scale of `count` rows, toward zero.
u16 ScaleRow(u16 row, u16 count) { return u16(u32(row) * count / u32(kSonarRangeCellRows)); }

// A row of kSonarRangeCellRows bytes as `count` bytes by nearest sample; none: zeros.
void ResampleRow(const u8* row, u8* out, u16 count) {
    if (row) {
        ResampleBytes(row, kSonarRangeCellRows, out, count);
    } else {
        for (u16 i = 0; i < count; ++i) out[i] = 0;
    }
}

} // namespace

tSonarSubscriberLists::tSonarSubscriberLists()
    : lists_{tSubscriberList(kSonarSubscribersPerList), tSubscriberList(kSonarSubscribersPerList),
             tSubscriberList(kSonarSubscribersPerList), tSubscriberList(kSonarSubscribersPerList),
             tSubscriberList(kSonarSubscribersPerList), tSubscriberList(kSonarSubscribersPerList)} {}

bool tSonarSubscriberLists::AddPlain(tSonarNotice list, u16 code, tMailboxId mailbox) {
    return ListOf(list).Add(code, mailbox);
}

bool tSonarSubscriberLists::AddChartClient(u16 code, tMailboxId mailbox, const tSonarChartClient& client) {
    tSubscriberList& list = ListOf(tSonarNotice::ChartUpdate);
    // Checked before the payload is made, so that a full list costs no allocation.
    if (list.Count() >= list.Capacity()) return false;
    auto* info = new tChartInfo;
    if (!info) return false;
    // The payload takes its own reference to the chart, so the client's raw pointer is needed only
    // during this call.
    info->chart = tSonarChartRef(client.chart);
    info->first = client.first;
    info->second = client.second;
    {
        tKernelLockGuard lock;
        AddRef(info);
    }
    // DeleteChartInfo goes with the entry because this payload holds a chart reference, which
    // DeletePlainBlock is not given to handle here.
    return list.Add(code, mailbox, info, DeleteChartInfo);
}

bool tSonarSubscriberLists::AddRangeCellClient(u16 code, tMailboxId mailbox, u32 sampleCountWord, u32 secondWord) {
    tSubscriberList& list = ListOf(tSonarNotice::RangeCell);
    if (list.Count() >= list.Capacity()) return false;
    // The cast keeps the low 16 bits, so a word of -1 becomes 0xFFFF, the request for a full row.
    tSonarRangeCellClient* payload = NewPayload(tSonarRangeCellClient{u16(sampleCountWord), secondWord});
    return payload && list.Add(code, mailbox, payload, DeletePlainBlock);
}

bool tSonarSubscriberLists::Remove(tSonarNotice list, u16 code, tMailboxId mailbox) {
    // The notice indexes lists_ directly, so a value past the last kind must be turned away before
    // ListOf.
    if (int(list) >= kSonarNoticeKinds) return false;
    return ListOf(list).Remove(code, mailbox);
}

void tSonarSubscriberLists::Clear() {
    for (tSubscriberList& list : lists_) list.Clear();
}

void tSonarSubscriberLists::BroadcastChartUpdate() {
    Broadcast(List(tSonarNotice::ChartUpdate), [](const tSubscriberEntry& e, tMessageRef<>& out) {
        return Make<tMsgSNChartUpdate>(out, u16(e.code));
    });
}

void tSonarSubscriberLists::BroadcastNewDepth(const tSonarDepths& depths, u32 channelB, u32 channelC) {
    Broadcast(List(tSonarNotice::NewDepth), [&](const tSubscriberEntry& e, tMessageRef<>& out) {
        return Make<tMsgSNNewDepth>(out, u16(e.code), depths.depth, depths.alternate, channelB, channelC);
    });
}

void tSonarSubscriberLists::BroadcastNewTemperature(const tSonarTemperatures& temperatures) {
    Broadcast(List(tSonarNotice::NewTemperature), [&](const tSubscriberEntry& e, tMessageRef<>& out) {
        return Make<tMsgSNNewTemperature>(out, u16(e.code), temperatures);
    });
}

void tSonarSubscriberLists::BroadcastNewWaterSpeed(tSonarReading speed) {
    Broadcast(List(tSonarNotice::NewWaterSpeed), [&](const tSubscriberEntry& e, tMessageRef<>& out) {
        return Make<tMsgSNNewWaterSpeed>(out, u16(e.code), speed);
    });
}

void tSonarSubscriberLists::BroadcastNewSensitivity(const tSonarSensitivities& sensitivities) {
    Broadcast(List(tSonarNotice::NewSensitivity), [&](const tSubscriberEntry& e, tMessageRef<>& out) {
        return Make<tMsgSNNewSensitivity>(out, u16(e.code), sensitivities);
    });
}

void tSonarSubscriberLists::BroadcastRangeCells(const tSonarRangeCells& cells) {
    Broadcast(List(tSonarNotice::RangeCell), [&](const tSubscriberEntry& e, tMessageRef<>& out) {
        const auto* client = static_cast<const tSonarRangeCellClient*>(e.payload);
        // An entry without a payload is treated as asking for the full row.
        u16 count = client ? client->sampleCount : u16(0xFFFF);
        tMessageRef<tMsgSNRangeCellUpdate> made;
        if (!MakeRangeCellMessage(cells, u16(e.code), count, made)) return false;
        out = made;
        return true;
    });
}

// Builds the message in two stages: the plain fields first, then both sample arrays, which are
// filled only after both allocations succeed. On failure `out` is emptied, so a caller never gets
// a message lacking its samples.
bool MakeRangeCellMessage(const tSonarRangeCells& cells, u16 code, u16 sampleCount,
                          tMessageRef<tMsgSNRangeCellUpdate>& out) {
    if (!NewMessage(out, code, cells.flag)) return false;
    tMsgSNRangeCellUpdate& m = *out.Get();
    bool full = sampleCount >= kSonarRangeCellRows; // 0xFFFF (-1) included
    u16 count = full ? u16(kSonarRangeCellRows) : sampleCount;
    // For a client of 480 samples a bound at row 960 becomes 960 * 480 / 1920 = 240, matching the
    // resampled row. The full row skips the scaling and keeps its bounds exactly.
    m.cellStart = full ? cells.cellStart : ScaleRow(cells.cellStart, count);
    m.cellEnd = full ? cells.cellEnd : ScaleRow(cells.cellEnd, count);
    m.rangeStart = cells.rangeStart;
    m.rangeEnd = cells.rangeEnd;
    m.alternateIndex = cells.alternateIndex;
    m.channelIndex = cells.channelIndex;
    m.bottomLocked = cells.bottomLocked;
    if (!m.samples.Allocate(count) || !m.noiseFloor.Allocate(count)) {
        // This drops the reference that `m` points through, so `m` must not be used after it.
        out.Reset();
        return false;
    }
    m.sampleCount = count;
    // Both rows are resampled with the same count, so sample i and noise floor level i belong to
    // the same display row.
    ResampleRow(cells.row, m.samples.Data(), count);
    ResampleRow(cells.noiseFloor, m.noiseFloor.Data(), count);
    return true;
}
