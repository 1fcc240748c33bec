// StackWalker: writes the call stack of the calling thread as text lines, with module,
// function, file and line where the debug information tells them.
//
// A diagnostic ready for a crash handler; nothing in the unit creates it. Subclasses
// override OnOutput to send the finished lines elsewhere (the default writes them to
// the debug trace); the other reports format a line and pass it to OnOutput.
#pragma once

#include "kernel/types.h"

#include <string>

class StackWalker {
public:
    // One entry of the call stack; empty texts when the information is not available.
    struct tCallstackEntry {
        u64 address = 0;
        std::string function;   // demangled
        std::string file;
        u32 line = 0;
        std::string module;     // base name of the module file
    };

    StackWalker();
    virtual ~StackWalker();
    StackWalker(const StackWalker&) = delete;
    StackWalker& operator=(const StackWalker&) = delete;

    // Reports the symbol engine, the loaded modules and the call stack of the calling
    // thread, innermost frame first. False when the walk could not start (an error line
    // says why).
    bool ShowCallstack();

protected:
    virtual void OnSymInit(const char* searchPath, u32 symOptions, const char* userName);
    virtual void OnLoadModule(const char* image, const char* module, u64 baseAddress, u32 size, u32 result,
                              const char* symbolType, const char* debugFile);
    virtual void OnCallstackEntry(const tCallstackEntry& entry);
    virtual void OnDbgHelpErr(const char* function, u32 error, u64 address);
    virtual void OnOutput(const char* text);

private:
    friend struct tStackWalkerAccess;
    bool Walk(const void* hostContext);
};
