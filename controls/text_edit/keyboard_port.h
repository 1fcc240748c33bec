// The keyboard port: how a text edit opens the on-screen keyboard window, which belongs
// to the window layer. The window layer installs its opener at start-up; until then a
// text edit cannot be edited.
//
// The window takes the keys until it closes. On accept it hands the text to the
// request's result target (tTextEditResult::Accept), on cancel it calls Cancel there.
#pragma once

#include "controls/value_link/value_link.h"
#include "graphics/stream/graphic_stream.h"
#include "lib/text/string.h"

class tTextEditResult;

struct tKeyboardRequest {
    // The shown text, padded with blanks to maxLength.
    tString text;
    i16 maxLength = 0;
    tString title;
    tGraphicStream* stream = nullptr;
    // Counted: the window keeps it with AddRef / ReleaseRef (DeleteObject<tTextEditResult>)
    // for as long as it is open.
    tTextEditResult* resultTarget = nullptr;
    tValueLink* companion = nullptr;
};

class tKeyboardPort {
public:
    // Opens the keyboard window; false when it could not be opened.
    virtual bool Open(const tKeyboardRequest& request) = 0;

protected:
    ~tKeyboardPort() = default;
};

// The installed port (null: none), not owned.
void InstallKeyboardPort(tKeyboardPort* port);
tKeyboardPort* InstalledKeyboardPort();
