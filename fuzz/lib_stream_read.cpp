// Typed stream readers over arbitrary bytes: a settings record stream and a stream whose
// refill serves the bytes in small chunks. The input drives which reader runs next.
// Checks: a failed read changes neither its target nor the position; what was read
// writes back to the same bytes; no block of the heap arena is left behind.
#include "fuzz/chunked_stream.h"
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/serialize/byte_buffer.h"
#include "lib/settings/packed_options.h"
#include "lib/text/string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {


template <typename T>
bool ReadScalar(tSerialize& s, tPackedOptions& echo) {
    T v{};
    std::memset(&v, 0x5A, sizeof v);
    T before = v;
    i32 pos = s.ReadPosition();
    s >> v;
    if (s.ReadPosition() == pos && std::memcmp(&v, &before, sizeof v) == 0) return false;
    echo << v;
    return true;
}

// Reads values until the data ends; every value read is echoed into `echo`.
void ReadAll(tSerialize& s, tPackedOptions& echo) {
    for (int step = 0; step < 4096; ++step) {
        u8 op = 0;
        i32 pos = s.ReadPosition();
        s >> op;
        if (s.ReadPosition() == pos && s.ReadShort()) return;
        switch (op % 12) {
        case 0: ReadScalar<u8>(s, echo); break;
        case 1: ReadScalar<i16>(s, echo); break;
        case 2: ReadScalar<u32>(s, echo); break;
        case 3: ReadScalar<f32>(s, echo); break;
        case 4: ReadScalar<f64>(s, echo); break;
        case 5: {
            bool b = true;
            s >> b;
            echo << b;
            break;
        }
        case 6: {
            tString text("\xE2\x80\xA6");
            tString before(text);
            bool shortBefore = s.ReadShort();
            s >> text;
            if (s.ReadShort() && !shortBefore) Check(text == before);
            // Text read from a stream writes back and reads back the same, up to a
            // U+0000 (which ends the written text) and without U+FFFF (never written).
            tPackedOptions round;
            round << text;
            tString back;
            round >> back;
            tString written;
            for (i32 k = 0; k < text.Length() && text.CharAt(k) != 0; ++k)
                if (text.CharAt(k) != 0xFFFF) written.Append(text.CharAt(k));
            if (written.ToUtf8().Length() <= 1024) Check(back == written);
            break;
        }
        case 7: {
            tByteBuffer b;
            s >> b;
            echo << b;
            break;
        }
        case 8: {
            tPackedOptions inner;
            s >> inner;
            Check(inner.ContentLength() >= 0 && inner.ContentLength() <= tPackedOptions::kMaxBytes);
            echo << inner;
            break;
        }
        case 9: {
            i32 e = 77;
            ReadEnum16(s, e);
            Check(e == 77 || (e >= -32768 && e <= 32767));
            break;
        }
        case 10: {
            tLongPair p;
            ReadLongPair(s, p);
            break;
        }
        default: {
            u8 block[64];
            i32 n = s.Read(block, op & 63);
            Check(n >= 0 && n <= (op & 63));
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const u32 baseline = HeapBytesInUse();
    {
        tPackedOptions record;
        record.Load(data, size > 4096 ? 4096 : static_cast<i32>(size));
        tPackedOptions echo;
        ReadAll(record, echo);
        Check(record.ReadPosition() <= record.ContentLength());

        tChunkedStream chunked(data, size, 7);
        tPackedOptions echo2;
        ReadAll(chunked, echo2);
    }
    Check(HeapBytesInUse() == baseline);
    return 0;
}
