// AppendNmeaChecksum on any text and capacity: with room the text gains "*" and the two
// hex digits of its XOR and a sentence made of it verifies; without room (or without a
// NUL inside the capacity) nothing changes; nothing is ever written past the capacity.
//
// Input: a capacity byte, then the buffer's bytes (a NUL among them ends the text).
#include "fuzz_input.h"

#include "lib/nmea/nmea.h"
#include "lib/text/string.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size);
    const size_t capacity = in.Byte();
    constexpr u8 kGuard = 0xA5;
    std::vector<char> buffer(capacity + 16, char(kGuard));
    for (size_t i = 0; i < capacity && !in.AtEnd(); ++i) buffer[i] = char(in.Byte());
    const std::vector<char> before = buffer;
    const size_t length = strnlen(before.data(), capacity);

    const bool appended = AppendNmeaChecksum(buffer.data(), capacity);
    for (size_t i = capacity; i < buffer.size(); ++i) Check(u8(buffer[i]) == kGuard);
    Check(appended == (length < capacity && length + 4 <= capacity));
    if (!appended) {
        Check(buffer == before);
        return 0;
    }
    Check(std::memcmp(buffer.data(), before.data(), length) == 0);
    u8 sum = 0;
    for (size_t i = 0; i < length; ++i) sum ^= u8(before[i]);
    const char* hex = "0123456789ABCDEF";
    Check(buffer[length] == '*' && buffer[length + 1] == hex[sum >> 4] && buffer[length + 2] == hex[sum & 15] &&
          buffer[length + 3] == '\0');

    // A sentence of text without "*" and CR verifies once it has "$" before and CR LF after.
    if (!std::memchr(before.data(), '*', length) && !std::memchr(before.data(), '\r', length)) {
        const std::string sentence = "$" + std::string(buffer.data(), length + 3) + "\r\n";
        Check(NmeaVerifyChecksum(sentence.data(), i32(sentence.size())));
    }
    return 0;
}
