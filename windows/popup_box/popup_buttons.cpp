// Which buttons a pop-up box shows for its icon and labels.
#include "lib/text/text_table.h"
#include "windows/popup_box/popup_box.h"

namespace {

// There is no room check here: each path below adds at most one button per label slot.
void Add(tPopupButtons& out, u32 id, const tString& label) {
    out.ids[out.count] = id;
    out.labels[out.count] = label;
    ++out.count;
}

} // namespace

tPopupButtons ChoosePopupButtons(u32 imageId, const tString (&labels)[kPopupMaxButtons], u32 language) {
    tPopupButtons out;
    const tString& first = labels[0].IsEmpty() ? TextString(language, kTextPopupOk) : labels[0];
    if (imageId == kPopupErrorIcon) {
        Add(out, 1, first);
        return out;
    }
    // With both labels empty the box answers Yes or No; a label in either slot sends it to the
    // general path below.
    if (imageId == kPopupQuestionIcon && labels[0].IsEmpty() && labels[1].IsEmpty()) {
        Add(out, 1, TextString(language, kTextPopupYes));
        Add(out, 2, TextString(language, kTextPopupNo));
        for (u32 i = 2; i < kPopupMaxButtons; ++i)
            if (!labels[i].IsEmpty()) Add(out, i + 1, labels[i]);
        return out;
    }
    Add(out, 1, first);
    // An id is the slot number plus one, not the place in the row: labels "A", "", "C" give ids 1
    // and 3.
    for (u32 i = 1; i < kPopupMaxButtons; ++i)
        if (!labels[i].IsEmpty()) Add(out, i + 1, labels[i]);
    return out;
}
