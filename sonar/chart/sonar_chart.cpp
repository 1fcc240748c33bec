/*
 * Decides which columns of a history chart are on view. The history is a ring of column records,
 * and this code translates between ring indexes, which wrap, and column ids. ShowNewest and
 * ScrollBy set the pair of ids in shown_, held within the ring's ends by ClampPair;
 * MoveReadToShown then moves the history's read position there, and QueryColumn and
 * ReadTemperatures count back from it. Without a history, id and index lookups give -1 and the
 * moves do nothing.
 */
#include "sonar/chart/sonar_chart.h"

#include <algorithm>

namespace {

i32 ClampToI32(i64 v) {
    return i32(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

} // namespace

tSonarChart::tSonarChart(const tChartShape& shape) : shape_(shape) {}

bool tSonarChart::MakeColumnRecords() {
    // A negative width would turn into a huge count in the cast to u32.
    if (shape_.width <= 0) return false;
    return records_.Allocate(u32(shape_.width));
}

void tSonarChart::Destroy() {
    if (registry_) registry_->RemoveChart(this);
}

// Corrects by one turn only, so column must lie within one size of the ring: with size 10, -1
// gives 9 and 10 gives 0, but 25 gives 15.
i16 tSonarChart::WrapColumn(i32 column, i16 size) {
    if (column < 0) column += size;
    else if (column >= size) column -= size;
    return i16(column);
}

void tSonarChart::SetWritePosition(tChartPosition p) {
    write_ = {WrapColumn(p.column, Size()), p.row};
}

void tSonarChart::SetReadPosition(tChartPosition p) {
    read_ = {WrapColumn(p.column, Size()), p.row};
}

i32 tSonarChart::EntryId(i32 i) const {
    const tSonarChart* h = History();
    if (!h || !h->HasColumnRecords() || i < 0 || i >= h->Size()) return -1;
    return i32(h->EntryAt(i).id);
}

// Searches from index 0, not from the oldest column. Unfilled records have an id that reads as -1.
i32 tSonarChart::FindViewIndex(i32 id) const {
    const tSonarChart* h = History();
    if (!h || !h->HasColumnRecords()) return -1;
    for (i32 i = 0; i < h->Size(); ++i)
        if (i32(h->EntryAt(i).id) == id) return i;
    return -1;
}

tChartIdPair tSonarChart::NeighbourIds() const {
    tChartIdPair ids;
    const tSonarChart* h = History();
    if (!h || h->Size() <= 0) {
        ids.first = ids.second = -1;
        return ids;
    }
    i32 p = h->ReadPosition().column;
    i32 previous = p - 1;
    if (previous < 0) previous += h->Size();
    i32 next = p + 1;
    if (next > h->Size() - 1) next -= h->Size();
    ids.first = EntryId(previous);
    ids.second = EntryId(next);
    return ids;
}

// The write position is one past the newest column, hence the step back.
i32 tSonarChart::NewestId() const {
    const tSonarChart* h = History();
    return h ? EntryId(WrapColumn(h->WritePosition().column - 1, h->Size())) : -1;
}

i32 tSonarChart::OldestId() const {
    const tSonarChart* h = History();
    return h ? EntryId(WrapColumn(h->DrawColumn() + 1, h->Size())) : -1;
}

tChartViewCount tSonarChart::ViewCount() const {
    tChartViewCount count;
    const tSonarChart* h = History();
    i64 size = h ? std::max<i16>(h->Size(), 0) : 0;
    i64 span = Span();
    // The shown pair holds its ids in either order.
    i64 behind = i64(NewestId()) - std::max(shown_.first, shown_.second);
    count.size = u16(size);
    // With size 1000, span 300, newest id 900 and 850 as the newer shown id, the position is 300 +
    // 50 = 350.
    count.position = u16(behind >= 0 ? span + std::min(behind, size) : size);
    count.span = u16(span);
    return count;
}

// With ids 200 to 500 and a span of 100, (450, 550) becomes (500, 400) and (150, 250) becomes
// (300, 200): the span is restored, not just the end that ran over.
tChartIdPair tSonarChart::ClampPair(i32 x, i32 y) const {
    i32 newest = NewestId();
    i32 oldest = OldestId();
    // Either end may be the newer one: ShowNewest stores the older first.
    if (std::max(x, y) > newest) return {newest, ClampToI32(i64(newest) - Span())};
    if (std::min(x, y) < oldest) return {ClampToI32(i64(oldest) + Span()), oldest};
    return {x, y};
}

void tSonarChart::ShowNewest() {
    const tSonarChart* h = History();
    if (!h || h->Size() <= 0) return;
    i32 size = h->Size();
    i32 p = h->WritePosition().column - 1;
    if (p < 0) p += size;
    // The remainder can be negative in C++, so size is added after it. With size 1000, span 300
    // and p 4, -297 becomes 703.
    i32 q = (p - Span() - 1) % size;
    if (q < 0) q += size;
    shown_ = ClampPair(EntryId(q), EntryId(p));
}

void tSonarChart::ScrollBy(i32 d) {
    const tSonarChart* h = History();
    if (!h) return;
    // A step beyond this is ignored, not shortened: size 1000 and span 300 allow 701. A positive d
    // moves to older ids.
    i64 limit = i64(h->Size()) - Span() + 1;
    i64 magnitude = d < 0 ? -i64(d) : i64(d);
    if (magnitude > limit) return;
    shown_ = ClampPair(ClampToI32(i64(shown_.first) - d), ClampToI32(i64(shown_.second) - d));
}

void tSonarChart::MoveReadToShown() {
    tSonarChart* h = History();
    if (!h || h->Size() <= 0 || shown_.first <= 0) return;
    tChartIdPair clamped = ClampPair(shown_.first, shown_.second);
    i32 a = FindViewIndex(clamped.first);
    i32 b = FindViewIndex(clamped.second);
    // A clamped id is computed and need not be in the ring; if either is missing, nothing moves.
    if (a < 0 || b < 0) return;
    i32 newer = clamped.first >= clamped.second ? a : b;
    // One past the newer column, so that k = 0 in QueryColumn reads that column. Index 999 of 1000
    // gives 1000, which SetReadPosition wraps to 0.
    h->SetReadPosition({i16(newer + 1), h->ReadPosition().row});
    shown_ = clamped;
}

i32 tSonarChart::QueryColumn(i32 k, tChartColumnValue& out) const {
    out = {};
    const tSonarChart* h = History();
    if (!h || !h->HasColumnRecords()) return -1;
    i32 size = h->Size();
    // A k outside the ring would index before it.
    k = std::clamp(k, 0, size - 1);
    // k counts back from the newest column before the read position: read column 2, k 4 and size
    // 1000 give -3, so 997.
    i32 index = h->ReadPosition().column - k - 1;
    if (index < 0) index += size;
    const tChartViewEntry& entry = h->EntryAt(index);
    out.valueByte = entry.valueByte;
    out.value = entry.value;
    out.waterTemperature = entry.waterTemperature;
    return index;
}

i32 tSonarChart::ReadTemperatures(f32* out, i32 count) const {
    const tSonarChart* h = History();
    if (!h || !h->HasColumnRecords() || !out) return 0;
    const i32 size = h->Size();
    // At most one turn of the ring is read, so no column appears twice; out needs room for the
    // clamped count, newest first.
    count = std::clamp(count, 0, size);
    for (i32 k = 0; k < count; ++k)
        out[k] = h->EntryAt(WrapColumn(h->ReadPosition().column - k - 1, size)).waterTemperature;
    return count;
}
