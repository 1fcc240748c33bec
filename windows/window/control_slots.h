// The colour slots a window leaves set for its controls' text: plain, engraved and
// highlighted captions and the focus boxes. The window base sets them before it draws the
// controls; a window that draws in the controls' styles itself sets them first.
#pragma once

class tGraphicStream;

void PrimeControlSlots(tGraphicStream& s);
