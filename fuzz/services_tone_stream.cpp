// The tone-stream reader on arbitrary bytes. The first byte picks the level; the rest is
// the stream. Checks: what was read writes back to a stream that reads as the same list
// (and writes the same bytes again); the list renders a bounded number of samples in
// 20 ms buffers without a hang, every buffer full unless the sound is over, every sample
// within the level's amplitude; no block of the heap arena is left behind.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/settings/packed_options.h"
#include "services/audio/tone_render.h"
#include "services/audio/tone_sequence.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Up to 4094 stream bytes, so that the list (with an end entry added) writes back
    // within one settings record.
    if (size == 0 || size > size_t(tPackedOptions::kMaxBytes) - 1) return 0;
    const u32 heapBefore = HeapBytesInUse();
    {
        const u16 level = static_cast<u16>(data[0] * 16);
        tPackedOptions in;
        Check(in.Load(data + 1, static_cast<i32>(size - 1)));
        tAudioSequenceRef list = ReadToneSequence(in);
        Check(bool(list));
        Check(in.ReadPosition() <= in.ContentLength());

        tPackedOptions written;
        WriteToneSequence(written, *list);
        Check(!written.Overflowed());
        tAudioSequenceRef back = ReadToneSequence(written);
        Check(bool(back));
        Check(SameToneSequence(*list, *back));
        Check(written.ReadPosition() == written.ContentLength());
        tPackedOptions again;
        WriteToneSequence(again, *back);
        Check(again.ContentLength() == written.ContentLength());
        Check(std::memcmp(again.Content(), written.Content(), size_t(written.ContentLength())) == 0);

        // At most 2 s, in the Audio task's buffers.
        const i32 peak = level * 16 > 32767 ? 32767 : level * 16;
        tToneRenderState state;
        StartToneRender(state, list.Get(), level);
        i16 buffer[960];
        for (int i = 0; i < 100; ++i) {
            const u32 got = RenderToneSamples(state, buffer, 960);
            Check(got <= 960);
            for (u32 k = 0; k < got; ++k) Check(std::abs(int(buffer[k])) <= peak);
            if (got < 960) {
                Check(ToneRenderFinished(state));
                Check(RenderToneSamples(state, buffer, 960) == 0);
                break;
            }
        }
    }
    Check(HeapBytesInUse() == heapBefore);
    return 0;
}
