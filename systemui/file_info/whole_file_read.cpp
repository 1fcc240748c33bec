/*
 * Reads a card file into one buffer, which is allocated once the file has opened.
 */
#include "systemui/file_info/whole_file_read.h"

#include "storage/flash/file_read.h"
#include "storage/flash/flash_messages.h"

#include <algorithm>

tByteBuffer ReadWholeFile(u32 fileId, u32 size) {
    tByteBuffer data;
    tFileRead* stream = new tFileRead;
    if (!stream) return data;
    tFileReadRef hold(stream);
    if (size == 0 || stream->Open(fileId, true) != 1 || !data.Allocate(size)) return data;
    const u32 length = u32(std::max(stream->Length(), 0));
    const i32 got = stream->Read(data.Data(), i32(std::min(size, length)));
    // A negative result counts as zero bytes, so a failed read leaves an empty buffer.
    data.Shorten(u32(std::max(got, 0)));
    return data;
}
