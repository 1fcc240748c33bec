// The software update window opened for a loaded update file of 0..300 bytes of any
// content, with any size word and kind, as a damaged or foreign file would hand it.
//
// Input: a kind byte (4 is the only kind taken), four bytes of the size word, then the
// file's bytes (at most 300).
// Checks: the window takes data only for kind 4 and a buffer that holds some; it keeps
// the size word with the data; its header holds the buffer's first bytes up to 256 and
// zeros after them; the user-data flag is set only by a word 1 at bytes 12..15 that the
// buffer holds.
#include "fuzz_input.h"

#include "factory/service_screen.h"
#include "systemui/software_update/software_update_window.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kMaxFileBytes = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size);
    const u32 kind = in.Byte() & 7;
    const u32 sizeWord = in.Raw();
    const size_t skipped = std::min<size_t>(size, 5);
    const std::vector<u8> file(data + skipped, data + skipped + std::min(size - skipped, kMaxFileBytes));
    const tByteBuffer buffer = file.empty() ? tByteBuffer() : tByteBuffer(file.data(), u32(file.size()));
    Check(buffer.Length() == file.size());

    tWindowRef opener;
    opener.Assign(new tWindow({1, 200}, 0, kServiceFullScreenSize, 0, 0, nullptr, tHandle(), nullptr, 0));
    Check(opener.Get() != nullptr);
    tWindowRef ref;
    auto* window = new tWndSoftwareUpdate(*opener.Get(), buffer, sizeWord, kind);
    ref.Assign(window);
    Check(window != nullptr);

    const bool taken = kind == kUpdateKindLoadedFile && !file.empty();
    Check(window->HasData() == taken);
    Check(window->UpdateSize() == (taken ? sizeWord : 0u));
    const tUpdateHeader& header = window->Header();
    for (size_t i = 0; i < kUpdateHeaderBytes; ++i) Check(header.bytes[i] == (taken && i < file.size() ? file[i] : 0));
    bool userData = false;
    if (taken && file.size() >= 16)
        userData = file[12] == 1 && file[13] == 0 && file[14] == 0 && file[15] == 0;
    Check(window->UserDataHeader() == userData);
    Check(header.userData == userData);
    return 0;
}
