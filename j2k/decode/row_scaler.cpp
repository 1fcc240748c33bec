/*
 * Takes rows one at a time and hands finished output rows to the emit call-back. Where the scale
 * asks for it, a row is averaged across and folded into the mean of its block, and a completed
 * block is enlarged down, then across. Block progress, the kept row and the output row number stay
 * in the struct between pushes. Create clears the whole struct, so emit and context must be set
 * after it and before the first push.
 */
#include "j2k/decode/row_scaler.h"

namespace {

// With inWidth 10, factor 4 and 3 groups, the groups cover samples 0-3, 4-7 and 8-9, and the last
// divides by 2; with 2 groups the last covers 4-9 and divides by 6.
void AverageColumns(const J2kRowScaler& s, const i32* in, i32* out) {
    for (u32 g = 0; g < s.groupsAcross; ++g) {
        u64 first = u64(g) * s.factor;
        u64 end = g + 1 == s.groupsAcross ? s.inWidth : first + s.factor;
        if (end > s.inWidth) end = s.inWidth;
        if (first >= end) {
            out[g] = first > 0 ? in[s.inWidth - 1] : 0;
            continue;
        }
        i64 sum = 0;
        for (u64 x = first; x < end; ++x)
            sum += in[x];
        out[g] = static_cast<i32>(sum / static_cast<i64>(end - first));
    }
}

i32 EmitEnlarged(J2kRowScaler& s, const i32* row) {
    const i32* out = row;
    if (s.enlargement > 1) {
        for (u32 j = 0; j < s.groupsAcross; ++j) {
            // t stays below the enlargement, so the right neighbour itself is not produced here:
            // 10 and 16 enlarged by 3 give 10, 12, 14.
            i64 a = row[j], b = j + 1 < s.groupsAcross ? row[j + 1] : row[j];
            for (u32 t = 0; t < s.enlargement; ++t)
                s.wide[u64(j) * s.enlargement + t] =
                    static_cast<i32>(a + (b - a) * t / s.enlargement);
        }
        out = s.wide;
    }
    return s.emit(s.context, out, s.nextOut++);
}

// One averaged row, through the vertical enlargement.
i32 TakeAveraged(J2kRowScaler& s, const i32* row, bool last) {
    if (s.enlargement == 1) return EmitEnlarged(s, row);
    i32 result = 0;
    // The first row is only kept; a later one releases the rows from the kept row up to itself.
    // Three rows enlarged by 2 give 0, 2 and then 2 + 2 output rows.
    if (s.haveKept) {
        for (u32 t = 0; t < s.enlargement && result == 0; ++t) {
            for (u32 j = 0; j < s.groupsAcross; ++j) {
                i64 a = s.kept[j], b = row[j];
                s.mixed[j] = static_cast<i32>(a + (b - a) * t / s.enlargement);
            }
            result = EmitEnlarged(s, s.mixed);
        }
    }
    for (u32 j = 0; j < s.groupsAcross; ++j)
        s.kept[j] = row[j];
    s.haveKept = true;
    for (u32 t = 0; last && t < s.enlargement && result == 0; ++t)
        result = EmitEnlarged(s, s.kept);
    return result;
}

} // namespace

i32 J2kRowScalerCreate(J2kRowScaler* s, J2kCsAllocator memory, u32 inWidth, u32 inHeight,
                       u32 factor, u32 enlargement, u32 outWidth, u32 outHeight) {
    *s = J2kRowScaler{};
    s->inWidth = inWidth;
    s->inHeight = inHeight;
    s->factor = factor != 0 ? factor : 1;
    s->enlargement = enlargement != 0 ? enlargement : 1;
    s->groupsAcross = outWidth / s->enlargement;
    s->groupsDown = outHeight / s->enlargement;
    s->outWidth = outWidth;
    // Only the rows the scale uses: none at scale 1.
    const u64 words = u64(s->groupsAcross) + 1;
    // Push bypasses averaging under the exact opposite of this condition; if the two drift apart,
    // it would write averages through a null pointer.
    const bool averages = s->factor > 1 || s->groupsAcross != s->inWidth;
    const bool enlarges = s->enlargement > 1;
    struct Part {
        i32** row;
        bool used;
        u64 words;
    };
    const Part parts[5] = {{&s->mean, s->factor > 1, words},
                           {&s->averaged, averages, words},
                           {&s->kept, enlarges, words},
                           {&s->mixed, enlarges, words},
                           {&s->wide, enlarges, u64(outWidth) + 1}};
    for (const Part& part : parts) {
        if (!part.used) continue;
        *part.row = static_cast<i32*>(memory.allocate(memory.context, part.words * sizeof(i32)));
        if (*part.row == nullptr) return -1;
    }
    return 0;
}

void J2kRowScalerRelease(J2kRowScaler* s, J2kCsAllocator memory) {
    i32* parts[5] = {s->mean, s->averaged, s->kept, s->mixed, s->wide};
    for (i32* part : parts)
        memory.release(memory.context, part);
    s->mean = s->averaged = s->kept = s->mixed = s->wide = nullptr;
}

i32 J2kRowScalerPush(J2kRowScaler* s, const i32* row) {
    const u32 y = s->rowsIn++;
    if (s->groupsAcross == 0 || s->groupsDown == 0) return 0;
    u32 block = y / s->factor;
    if (block >= s->groupsDown)
        block = s->groupsDown - 1; // the last block takes the rows that remain
    const bool lastOfImage = y + 1 == s->inHeight;
    if (s->factor == 1 && s->groupsAcross == s->inWidth) {
        // One sample a group: the row is its own average.
        return y < s->groupsDown ? TakeAveraged(*s, row, y + 1 == s->groupsDown) : 0;
    }
    AverageColumns(*s, row, s->averaged);
    if (s->factor == 1)
        return y < s->groupsDown ? TakeAveraged(*s, s->averaged, y + 1 == s->groupsDown) : 0;
    const bool lastBlock = block + 1 == s->groupsDown;
    const u32 k = s->foldedRows;
    // Every step truncates, so the mean can fall below the true one: rows 1, 2, 3 give 1, then 3 /
    // 2 = 1, then 5 / 3 = 1.
    for (u32 j = 0; j < s->groupsAcross; ++j)
        s->mean[j] = k == 0
                         ? s->averaged[j]
                         : static_cast<i32>((i64(s->mean[j]) * k + s->averaged[j]) / (i64(k) + 1));
    s->foldedRows = k + 1;
    // The last block stays open until the image ends; an image that ends early also closes an
    // earlier block, and the kept row is then flushed.
    const bool blockDone = lastBlock ? lastOfImage : (y + 1) % s->factor == 0 || lastOfImage;
    if (!blockDone) return 0;
    s->foldedRows = 0;
    return TakeAveraged(*s, s->mean, lastBlock || lastOfImage);
}
