// The nodes of the page registry: a group of pages (tModeGroup) and one page (tModePage),
// reference-counted heap blocks linked both ways by counted references. The registry
// (page_registry.h) builds and links them; the page chooser only reads them.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"

class tModePage;
class tModeGroup;
using tModePageRef = tCountedRef<tModePage, &DeleteObject<tModePage>>;
using tModeGroupRef = tCountedRef<tModeGroup, &DeleteObject<tModeGroup>>;

class tModePage : public tHeapObject {
public:
    u32 pageId = 0;           // the stored entry id
    tString name;
    i16 width = 0;            // name width in the page-name font + 16 + twice the margin
    u16 position = 0;         // sort key inside the group
    u8 hidden = 0;
    u8 disabled = 0;
    tModePageRef previous;
    tModePageRef next;

    // Neither hidden nor disabled: the page may be chosen.
    bool Choosable() const { return hidden == 0 && disabled == 0; }
};

class tModeGroup : public tHeapObject {
public:
    u32 groupId = 0;          // the stored group id
    i16 widestPage = 0;       // widest page that is neither hidden nor disabled
    i16 listHeight = 0;       // 32 for every page that is not hidden
    tString name;
    i16 width = 0;            // name width in the group-name font + 20
    u16 position = 0;         // sort key of the group
    u8 hidden = 0;            // never drawn or chosen
    u8 disabled = 0;          // never drawn or chosen
    i16 pageCount = 0;
    tModePageRef firstPage;
    tModePageRef lastPage;
    tModeGroupRef previous;
    tModeGroupRef next;

    bool Choosable() const { return hidden == 0 && disabled == 0; }
};
