/*
 * Turns a gauge description into an XML document and hands it line by line to a sink callback.
 * WriteGaugeXml drives a line writer that formats element lines in one heap buffer, each passed on
 * before the next overwrites it, while EscapeGaugeText fills in the text parts. The first line the
 * sink refuses ends the run. WriteGaugeFile supplies a sink that feeds a block writer on an open
 * file, then flushes, commits and closes, and deletes the file if a step failed.
 */
#include "controls/gauge/gauge_xml_writer.h"

#include "kernel/heap.h"
#include "lib/serialize/byte_buffer.h"
#include "storage/fat/fat.h"
#include "storage/fat_device/block_writer.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for one line and its line end.
constexpr i32 kLineRoom = kGaugeElementLimit + 2;
// The block size of the writes to the volume.
constexpr u32 kGaugeBlockBytes = 512;

// Bytes of the UTF-8 sequence that starts with `lead` (a stray continuation byte: 1).
i32 SequenceLength(u8 lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Not copyable, because the destructor frees line_ and two owners would free it twice. A failed
// allocation shows in Ready(), which has to be checked before an element method formats into the
// buffer.
class tLineWriter {
public:
    tLineWriter(tGaugeSink sink, void* context) : sink_(sink), context_(context) {
        line_ = static_cast<char*>(MemAlloc(kLineRoom));
    }
    ~tLineWriter() {
        if (line_) MemFree(line_);
    }
    tLineWriter(const tLineWriter&) = delete;
    tLineWriter& operator=(const tLineWriter&) = delete;

    bool Ready() const { return line_ != nullptr; }

    // Sends fixed markup straight from the caller's string, so the text brings its own line end
    // and is neither escaped nor held to kLineRoom.
    bool Plain(const char* text) { return Put(text, i32(std::strlen(text))); }

    bool Text(const char* tag, const tString& value) {
        // For "dialtext" the two tags take 2 * 8 + 5 = 21 bytes, which leaves 4,075 for the
        // escaped value. A full line is then 4,096 bytes plus the line end, and snprintf's closing
        // NUL takes the last of the 4,098.
        const i32 tagLength = i32(std::strlen(tag));
        // "<tag>" text "</tag>" within the limit, then the line end.
        const i32 room = kGaugeElementLimit - (2 * tagLength + 5);
        i32 n = std::snprintf(line_, size_t(kLineRoom), "<%s>", tag);
        n += EscapeGaugeText(value, line_ + n, room);
        n += std::snprintf(line_ + n, size_t(kLineRoom - n), "</%s>\n", tag);
        return Put(line_, n);
    }

    bool Number(const char* tag, i32 v) {
        return Put(line_, std::snprintf(line_, size_t(kLineRoom), "<%s>%ld</%s>\n", tag, long(v), tag));
    }

    bool Pair(const char* tag, i32 a, i32 b) {
        return Put(line_, std::snprintf(line_, size_t(kLineRoom), "<%s>%ld,%ld</%s>\n", tag, long(a), long(b), tag));
    }

    bool Triple(const char* tag, const i32* v) {
        return Put(line_, std::snprintf(line_, size_t(kLineRoom), "<%s>%ld,%ld,%ld</%s>\n", tag, long(v[0]),
                                        long(v[1]), long(v[2]), tag));
    }

    bool Flags(const char* tag, const u8* v) {
        return Put(line_, std::snprintf(line_, size_t(kLineRoom), "<%s>%d,%d,%d</%s>\n", tag, int(v[0]), int(v[1]),
                                        int(v[2]), tag));
    }

    bool Boolean(const char* tag, u8 v) {
        return Put(line_, std::snprintf(line_, size_t(kLineRoom), "<%s>%s</%s>\n", tag, v ? "true" : "false", tag));
    }

private:
    // A negative n is snprintf's error result. It counts as a failed line and must not reach the
    // sink, where the cast would make it a huge length.
    bool Put(const char* bytes, i32 n) { return n >= 0 && sink_(bytes, u32(n), context_); }

    tGaugeSink sink_;
    void* context_;
    char* line_ = nullptr;
};

struct tFileSink {
    tBlockWriter writer;
    i16 handle;
};

bool WriteToFile(const void* bytes, u32 length, void* context) {
    tFileSink& f = *static_cast<tFileSink*>(context);
    return f.writer.Write(f.handle, bytes, length);
}

} // namespace

i32 EscapeGaugeText(const tString& text, char* out, i32 room) {
    const tByteBuffer utf8 = text.ToUtf8();
    const u8* in = utf8.Data();
    const i32 n = utf8.Length();
    i32 written = 0;
    for (i32 i = 0; i < n;) {
        const u8 c = in[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        // What the output grows by: the entity's length, or a whole UTF-8 sequence. The input
        // moves on by the same amount except for an entity, which stands for a single byte read.
        i32 take = entity ? i32(std::strlen(entity)) : SequenceLength(c);
        // A sequence cut short by the end of the text is copied as far as it goes, so the copy
        // does not read past the buffer.
        if (!entity && i + take > n) take = n - i;
        // Stops at the first piece that does not fit, even if a later one would: with room 5,
        // "ab&c" gives "ab", since the five-byte entity would bring the total to 7.
        if (written + take > room) break;
        if (entity) {
            std::memcpy(out + written, entity, size_t(take));
        } else if (c < 0x20) {
            out[written] = ' ';
        } else {
            std::memcpy(out + written, in + i, size_t(take));
        }
        written += take;
        i += entity ? 1 : take;
    }
    return written;
}

// The && chain is the document's order, so moving a term moves its line. Lines accepted before a
// refusal stay with the sink, and the caller has to discard them.
bool WriteGaugeXml(const tGaugeDescription& d, tGaugeSink sink, void* context) {
    if (!sink) return false;
    tLineWriter w(sink, context);
    if (!w.Ready()) return false;
    return w.Plain("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") && w.Plain("<dialinfo>\n") &&
           w.Text("imagename", d.imageName) && w.Text("dialtext", d.dialText) &&
           w.Text("unitstext", d.unitsText) && w.Pair("anglerange", d.angleStart, d.angleEnd) &&
           w.Pair("valuerange", d.valueMinimum, d.valueMaximum) &&
           w.Pair("tickmarks", d.tickSpacing, d.majorTickSpacing) && w.Boolean("showbezel", d.showBezel) &&
           w.Boolean("showticks", d.showTicks) && w.Boolean("showunits", d.showUnits) &&
           w.Number("tickstyle", d.tickStyle) && w.Number("needledir", d.needleDirection) &&
           w.Number("needletype", d.needleType) && w.Number("dialstyle", d.dialStyle) &&
           w.Number("transparency", d.transparency) && w.Number("colorscheme", d.colorScheme) &&
           w.Number("textplacement", d.textPlacement) && w.Plain("<showthresh>\n") &&
           w.Flags("showthreshlower", d.lower.shown) && w.Flags("showthreshupper", d.upper.shown) &&
           w.Plain("</showthresh>\n") && w.Plain("<threshmin>\n") &&
           w.Triple("threshminlower", d.lower.minimum) && w.Triple("threshminupper", d.upper.minimum) &&
           w.Plain("</threshmin>\n") && w.Plain("<threshmax>\n") &&
           w.Triple("threshmaxlower", d.lower.maximum) && w.Triple("threshmaxupper", d.upper.maximum) &&
           w.Plain("</threshmax>\n") && w.Plain("</dialinfo>\n");
}

bool WriteGaugeFile(const char* path, const tGaugeDescription& d) {
    if (!path) return false;
    tFileSink file;
    file.handle = FatOpen(path, kFatOpenWrite);
    if (file.handle < 0) return false;
    bool ok = file.writer.Init(kGaugeBlockBytes);
    ok = ok && WriteGaugeXml(d, WriteToFile, &file);
    // The buffer goes in every case; what it holds is written only after a good write.
    ok = file.writer.Flush(ok ? file.handle : i16(-1)) && ok;
    ok = FatCommitFile(file.handle) && ok;
    // The call stands left of ok so that it runs after an earlier failure too; the other way
    // round, a failed write would leave the file open.
    ok = FatClose(file.handle) == 0 && ok;
    // Half a description is no description: a failed write leaves no file behind.
    if (!ok) FatDelete(path);
    return ok;
}
