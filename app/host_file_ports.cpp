#include "app/host_file_ports.h"

#include "host/files/host_file.h"
#include "lib/xml/xml_file_port.h"

namespace {

// The XML reader reads a file in chunks; the host file table reads whole items, so a
// chunk is cut to what is left of the file.
i64 XmlFileSize(i16 slot) {
    u16 negative = 0;
    u32 end = HostFileSeek(slot, 0, 2, &negative);
    if (negative) return -1;
    HostFileSeek(slot, 0, 0, &negative);
    return i64(end);
}

i32 XmlFileRead(i16 slot, u8* buffer, i32 max) {
    if (max <= 0) return 0;
    u16 negative = 0;
    u32 position = HostFileSeek(slot, 0, 1, &negative);
    if (negative) return -1;
    u32 end = HostFileSeek(slot, 0, 2, &negative);
    if (negative) return -1;
    HostFileSeek(slot, i32(position), 0, &negative);
    if (position >= end) return 0;
    u32 left = end - position;
    i32 n = left < u32(max) ? i32(left) : max;
    return HostFileRead(slot, buffer, n) == u32(n) ? n : -1;
}

const tXmlFileAccess kXmlFileAccess = {&XmlFileSize, &XmlFileRead};

} // namespace

void InstallHostXmlFileAccess() { InstallXmlFileAccess(&kXmlFileAccess); }
