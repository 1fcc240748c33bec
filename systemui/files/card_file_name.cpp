/*
 * Cuts the card's root folder off a file name by exact comparison, so a difference in case keeps
 * the name whole.
 */
#include "systemui/files/card_file_name.h"

#include "storage/flash/interface_flash.h"

namespace {

bool IsSeparator(u16 c) { return c == '/' || c == '\\'; }

} // namespace

tString CardRootFolder(u16 device) {
    tString root;
    tInterfaceFlash().GetDeviceRoot(device, root);
    return root;
}

tString NameUnderRoot(const tString& name, const tString& root) {
    i32 n = root.Length();
    if (n == 0 || name.Length() <= n) return name;
    for (i32 i = 0; i < n; ++i)
        if (name.CharAt(i) != root.CharAt(i)) return name;
    // A root given with its closing separator ("/media/card/") still matches.
    if (!IsSeparator(root.CharAt(n - 1)) && !IsSeparator(name.CharAt(n))) return name;
    // With root "/media/card" and name "/media/card//a.crt", start moves from 11 to 13, leaving
    // "a.crt".
    i32 start = n;
    while (start < name.Length() && IsSeparator(name.CharAt(start))) ++start;
    if (start >= name.Length()) return name;
    return name.Mid(start, name.Length() - 1);
}

tString ShownCardFileName(const tFlashFileInfo& file) {
    // A negative slot must not reach the cast: -1 would become device 65535.
    if (file.slot < 0) return file.name;
    return NameUnderRoot(file.name, CardRootFolder(u16(file.slot)));
}
