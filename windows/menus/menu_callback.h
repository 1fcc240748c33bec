// A menu callback: a function with the object it acts on, as a member function pointer
// would be. MenuCallback<&tClass::Method>(object) makes one from a method of the form
// `i32 Method(tMenuCall& call)`; a free function takes the object as a void pointer.
#pragma once

#include "kernel/types.h"

class tDropDownBox;
class tString;
class tWindow;

// What a callback is handed. Not every field is set for every slot:
//   slot 0 (chosen): owner, item, code (3 Right, 6 Enter), selection (the drop-down's
//          new selection for a kind-5 row, else -1);
//   slot 1 (pop-up answer): owner, item, code = the button (1 confirms);
//   slot 2 (Configure's query), slot 3 (a toggle's state): item; the result is the
//          answer (non-zero true, on);
//   slot 4 (fill): item, and either dropDown (clear it, add the entries, set the
//          selection) or valueText (the value a kind-7 row or "Ice mode" shows).
struct tMenuCall {
    tWindow* owner = nullptr;
    u32 item = 0;     // a record's index, or the window type of a row that is not a record
    u32 code = 0;
    i32 selection = -1;
    tDropDownBox* dropDown = nullptr;
    tString* valueText = nullptr;
};

using tMenuCallbackFunction = i32 (*)(void* object, tMenuCall& call);

struct tMenuCallback {
    tMenuCallbackFunction function = nullptr;
    void* object = nullptr;

    bool Empty() const { return function == nullptr; }
    // The function's result; 0 for an empty callback.
    i32 Run(tMenuCall& call) const { return function ? function(object, call) : 0; }
};

template <auto Method, class T>
tMenuCallback MenuCallback(T& object) {
    return {[](void* o, tMenuCall& call) -> i32 { return (static_cast<T*>(o)->*Method)(call); }, &object};
}
