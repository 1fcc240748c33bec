/*
 * Splits a file name at its first dot and joins the parts again.
 */
#include "systemui/file_info/file_name_parts.h"

tFileNameParts SplitFileName(const tString& name) {
    tFileNameParts parts;
    const i32 dot = name.FindChar('.');
    if (dot < 0) {
        parts.base = name;
        return parts;
    }
    // Mid takes the first and last positions, both included: "a.b.slg" has its dot at 1, giving
    // Mid(0, 0).
    parts.base = name.Mid(0, dot - 1);
    parts.extension = name.Mid(dot + 1, name.Length() - 1);
    return parts;
}

tString JoinFileName(const tString& base, const tString& extension) {
    if (extension.IsEmpty()) return base;
    tString joined(base);
    joined.Append('.');
    joined += extension;
    return joined;
}
