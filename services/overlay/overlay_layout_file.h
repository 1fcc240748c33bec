// The overlay layout file: the overlay arrays of window instances 0 to 15 as XML.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <overlaydata>
//   <screen> <width>480</width> <height>480</height> </screen>
//   <overlayarray> <instance>0</instance>
//     <overlayitem> <devicedataident>...</devicedataident> <overlaysize> <overlaystyle>
//       <overlayflags> <x> <y> <width> <height> </overlayitem> ...
//   </overlayarray> ...
//   </overlaydata>
//
// one element a line. Positions and sizes are in units of the file's screen; the unit
// writes a 480 x 480 screen and scales what it reads to its own. Flags are written
// without the run-time bits (present, drawn).
#pragma once

#include "kernel/heap_object.h"
#include "services/data/data_ident_xml.h"
#include "services/overlay/overlay_item_array.h"

inline constexpr i32 kOverlayInstanceCount = 16;
inline constexpr i32 kOverlayFileMaxBytes = 1 << 20;

// The arrays of a layout file, by window instance.
struct tOverlayLayout : tHeapObject {
    i32 screenWidth = 480;
    i32 screenHeight = 480;
    bool present[kOverlayInstanceCount] = {};
    tOverlayItemArray arrays[kOverlayInstanceCount];
};

// Writes the layout (the present instances) line by line into the sink; false when the
// sink refused a line.
bool WriteOverlayLayoutXml(const tOverlayLayout& layout, tXmlLineSink sink, void* context);

// Reads a whole document. True only for a document whose root element "overlaydata"
// ends it (a file cut short is refused) and whose screen is 1..32767 units each way;
// `out` then holds every instance 0..15 the file names, its items (at most 99, further
// ones skipped) scaled from the file's screen to 480 x 480. Instances outside 0..15 are
// skipped; its screen is then 480 x 480. On false `out` is left in an unspecified state.
bool ReadOverlayLayoutXml(const char* text, i32 length, tOverlayLayout& out);
