// The walk uses elfutils' libdw: of the unwinders Debian packages, it alone both walks
// the stack from the call-frame information and maps addresses to function, source file
// and line from DWARF, so one library serves the whole writer (libunwind has no line
// tables, and libbacktrace is not packaged as a library). The modules come from
// dl_iterate_phdr; libdw unwinds our own live thread through callbacks that read this
// process's memory with process_vm_readv, so a bad address fails instead of faulting.
#include "host/diagnostics/stack_walker.h"

#include "kernel/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <link.h>
#include <pwd.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxFrames = 256;

// What libdwfl's callbacks need to know about the thread being walked. Walk fills it on its own
// stack, and it must outlive the calls into libdwfl that use it.
struct tWalkState {
    Dwarf_Word registers[17]; // DWARF numbering of x86-64: rax..r15, then the return address
    pid_t tid;
    bool threadGiven;
};

// Presents the process to libdwfl as having a single thread. The first call returns the tid and
// passes the state on as the argument for SetInitialRegisters; the next returns 0, which ends the
// list. The flag is not set back, so one state serves one walk.
pid_t NextThread(Dwfl*, void* arg, void** threadArg) {
    tWalkState* state = static_cast<tWalkState*>(arg);
    if (state->threadGiven) return 0;
    state->threadGiven = true;
    *threadArg = state;
    return state->tid;
}

bool ReadMemory(Dwfl*, Dwarf_Addr address, Dwarf_Word* result, void*) {
    iovec local{result, sizeof *result};
    iovec remote{reinterpret_cast<void*>(address), sizeof *result};
    // Only a complete eight-byte read counts; a short read or an error makes the callback fail,
    // and the unwinder stops there.
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == ssize_t(sizeof *result);
}

bool SetInitialRegisters(Dwfl_Thread* thread, void* threadArg) {
    tWalkState* state = static_cast<tWalkState*>(threadArg);
    // Registers 0 to 16 are set in one call. Number 16 holds the instruction pointer, from which
    // the first frame starts.
    return dwfl_thread_state_registers(thread, 0, 17, state->registers);
}

// With no get_thread callback libdwfl finds the thread by going through NextThread. The two detach
// callbacks are null because the state owns nothing that needs releasing.
const Dwfl_Thread_Callbacks kCallbacks = {NextThread, nullptr, ReadMemory, SetInitialRegisters, nullptr, nullptr};

bool FillRegisters(const ucontext_t& uc, Dwarf_Word out[17]) {
#if defined(__x86_64__)
    const greg_t* g = uc.uc_mcontext.gregs;
    // The kernel's register order differs from DWARF's, so this table translates by position:
    // DWARF register 1 is RDX, 7 is RSP and 16 is RIP. A wrong entry would send the unwinder to
    // the wrong stack addresses.
    const int order[17] = {REG_RAX, REG_RDX, REG_RCX, REG_RBX, REG_RSI, REG_RDI, REG_RBP, REG_RSP, REG_R8,
                           REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP};
    for (int i = 0; i < 17; ++i) out[i] = static_cast<Dwarf_Word>(g[order[i]]);
    return true;
#else
    (void)uc;
    (void)out;
    return false;
#endif
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExecutablePath() {
    char buffer[4096];
    // readlink adds no terminator, so one byte is kept back for the zero written below. An empty
    // result makes ReportModule skip the main program.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    buffer[n] = 0;
    return buffer;
}

struct tModuleReport {
    Dwfl* dwfl;
    StackWalker* walker;
    std::string mainPath;
};

std::string Demangle(const char* name) {
    if (!name) return {};
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that is not a mangled C++ name, such as main, gives a non-zero status and is kept as
    // it stands. The demangled text comes from malloc, hence the free, which accepts null.
    std::string result = (status == 0 && demangled) ? demangled : name;
    std::free(demangled);
    return result;
}

struct tFrameWalk {
    StackWalker* walker;
    Dwfl* dwfl;
    size_t frames;
};

} // namespace

// Gives the file-local helpers access to the protected reports.
struct tStackWalkerAccess {
    // This struct stands outside the unnamed namespace because the friend declaration in the
    // header names it at global scope. The calls stay virtual, so a subclass's overrides receive
    // the reports.
    static void LoadModule(StackWalker* w, const char* image, const char* module, u64 base, u32 size, u32 result,
                           const char* symType, const char* debugFile) {
        w->OnLoadModule(image, module, base, size, result, symType, debugFile);
    }
    static void Entry(StackWalker* w, const StackWalker::tCallstackEntry& e) { w->OnCallstackEntry(e); }
    static void Error(StackWalker* w, const char* function, u32 error, u64 address) {
        w->OnDbgHelpErr(function, error, address);
    }
};

namespace {

// Called by dl_iterate_phdr for each loaded object. It returns 0 even when a module is skipped or
// fails, since any other value would end the iteration and leave later modules out.
int ReportModule(dl_phdr_info* info, size_t, void* arg) {
    tModuleReport* r = static_cast<tModuleReport*>(arg);
    // The main program is listed with an empty name, so its path comes from ExecutablePath
    // instead.
    std::string path = (info->dlpi_name && info->dlpi_name[0]) ? info->dlpi_name : r->mainPath;
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) return 0; // the vDSO has no file
    u64 low = ~u64(0), high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        low = std::min<u64>(low, ph.p_vaddr);
        high = std::max<u64>(high, ph.p_vaddr + ph.p_memsz);
    }
    // The reported base is the load bias plus the lowest segment address: bias 0 and a first
    // segment at 0x400000 give 0x400000. With no loadable segment, low still has its start value
    // and counts as 0.
    u64 base = info->dlpi_addr + (low == ~u64(0) ? 0 : low);
    u32 size = high > low ? u32(high - low) : 0;
    // libdwfl gets the bias, not the base computed above, because the last argument tells it to
    // add the segment addresses itself. The -1 makes it open the file by name.
    Dwfl_Module* mod = dwfl_report_elf(r->dwfl, BaseName(path).c_str(), path.c_str(), -1, info->dlpi_addr, true);
    if (!mod) {
        tStackWalkerAccess::Error(r->walker, "dwfl_report_elf", u32(dwfl_errno()), base);
        return 0;
    }
    const char* debugFile = nullptr;
    Dwarf_Addr bias = 0;
    const char* symType = "-nosymbols-";
    // DWARF is tried first, as it alone gives files and lines; a plain symbol table still gives
    // function names.
    if (dwfl_module_getdwarf(mod, &bias)) {
        symType = "DWARF";
        dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &debugFile);
    } else if (dwfl_module_getsymtab(mod) > 0) {
        symType = "-exported-";
    }
    tStackWalkerAccess::LoadModule(r->walker, path.c_str(), BaseName(path).c_str(), base, size, 0, symType,
                                   debugFile ? debugFile : "");
    return 0;
}

int OnFrame(Dwfl_Frame* frame, void* arg) {
    tFrameWalk* walk = static_cast<tFrameWalk*>(arg);
    Dwarf_Addr pc = 0;
    bool activation = false;
    // Aborting here ends the walk. Walk treats that as a failure only if no frame has been
    // reported before it.
    if (!dwfl_frame_pc(frame, &pc, &activation)) return DWARF_CB_ABORT;
    // A return address points after the call; look up the call itself.
    Dwarf_Addr lookup = activation ? pc : pc - 1;

    StackWalker::tCallstackEntry entry;
    // The entry shows the true pc, while the adjusted address serves only for lookups. That
    // matters when a call is the last instruction of a function, where the return address may
    // already belong to the next one.
    entry.address = pc;
    // Each lookup may fail by itself and leaves its field empty, so a frame without symbols is
    // still reported.
    if (Dwfl_Module* mod = dwfl_addrmodule(walk->dwfl, lookup)) {
        const char* name = dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (name) entry.module = name;
        GElf_Off offset = 0;
        GElf_Sym sym;
        if (const char* symbol = dwfl_module_addrinfo(mod, lookup, &offset, &sym, nullptr, nullptr, nullptr)) {
            entry.function = Demangle(symbol);
        }
        if (Dwfl_Line* line = dwfl_module_getsrc(mod, lookup)) {
            int lineNo = 0;
            if (const char* file = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
                entry.file = file;
                entry.line = u32(lineNo);
            }
        }
    }
    tStackWalkerAccess::Entry(walk->walker, entry);
    // The cap stops a damaged or endlessly recursive stack after 256 entries. The abort is not an
    // error to Walk, because frames is no longer 0.
    return ++walk->frames >= kMaxFrames ? DWARF_CB_ABORT : DWARF_CB_OK;
}

constinit char* gDebugInfoPath = nullptr;
// libdwfl keeps a pointer to this table, so it has to outlive every session. The null debug path
// selects the library's default search locations.
const Dwfl_Callbacks kDwflCallbacks = {
    dwfl_build_id_find_elf, dwfl_standard_find_debuginfo, dwfl_offline_section_address, &gDebugInfoPath,
};

} // namespace

StackWalker::StackWalker() = default;
StackWalker::~StackWalker() = default;

bool StackWalker::ShowCallstack() {
    ucontext_t context;
    if (::getcontext(&context) != 0) {
        OnDbgHelpErr("getcontext", u32(errno), 0);
        return false;
    }
    // The walk runs below this frame, so the captured frame is still live.
    return Walk(&context);
}

// The context must belong to the calling thread, because the tid is taken from gettid. The result
// is true once at least one frame was reported, even if unwinding stopped early.
bool StackWalker::Walk(const void* hostContext) {
    const ucontext_t* uc = static_cast<const ucontext_t*>(hostContext);
    tWalkState state{};
    state.tid = ::gettid();
    if (!uc || !FillRegisters(*uc, state.registers)) {
        OnDbgHelpErr("FillRegisters", 0, 0);
        return false;
    }

    char user[256] = "";
    if (passwd* pw = ::getpwuid(::getuid())) std::snprintf(user, sizeof user, "%s", pw->pw_name);
    // These values only feed the report line; changing the path here does not change where libdwfl
    // searches.
    OnSymInit(".:/usr/lib/debug", 0, user);

    Dwfl* dwfl = dwfl_begin(&kDwflCallbacks);
    if (!dwfl) {
        OnDbgHelpErr("dwfl_begin", u32(dwfl_errno()), 0);
        return false;
    }
    dwfl_report_begin(dwfl);
    tModuleReport report{dwfl, this, ExecutablePath()};
    dl_iterate_phdr(ReportModule, &report);
    // Closes the module list; address lookups and the attach below depend on it being complete.
    dwfl_report_end(dwfl, nullptr, nullptr);

    // The null ELF handle lets libdwfl take the architecture from a reported module, so the
    // modules must come first.
    bool ok = dwfl_attach_state(dwfl, nullptr, ::getpid(), &kCallbacks, &state);
    if (!ok) {
        OnDbgHelpErr("dwfl_attach_state", u32(dwfl_errno()), 0);
    } else {
        tFrameWalk walk{this, dwfl, 0};
        // An error at the outermost frame is the usual end of a walk, not a failure.
        if (dwfl_getthread_frames(dwfl, state.tid, OnFrame, &walk) != 0 && walk.frames == 0) {
            OnDbgHelpErr("dwfl_getthread_frames", u32(dwfl_errno()), state.registers[16]);
            ok = false;
        }
    }
    dwfl_end(dwfl);
    return ok;
}

void StackWalker::OnSymInit(const char* searchPath, u32 symOptions, const char* userName) {
    char text[1024];
    std::snprintf(text, sizeof text, "SymInit: Symbol-SearchPath: '%s', symOptions: %u, UserName: '%s'\n",
                  searchPath, symOptions, userName);
    OnOutput(text);
    struct utsname name;
    unsigned major = 0, minor = 0, patch = 0;
    if (::uname(&name) == 0) {
        // Parsing stops at the first mismatch: "6.1.0-18-amd64" gives 6, 1 and 0, and a part that
        // is absent stays 0.
        std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
        std::snprintf(text, sizeof text, "OS-Version: %u.%u.%u (%s %s) 0x%x-0x%x\n", major, minor, patch,
                      name.sysname, name.machine, 0u, 0u);
        OnOutput(text);
    }
}

void StackWalker::OnLoadModule(const char* image, const char* module, u64 baseAddress, u32 size, u32 result,
                               const char* symbolType, const char* debugFile) {
    char text[2048];
    std::snprintf(text, sizeof text, "%s:%s (%p), size: %u (result: %u), SymType: '%s', PDB: '%s'\n", image, module,
                  reinterpret_cast<void*>(baseAddress), size, result, symbolType, debugFile);
    OnOutput(text);
}

void StackWalker::OnCallstackEntry(const tCallstackEntry& entry) {
    const char* function = entry.function.empty() ? "(function-name not available)" : entry.function.c_str();
    char text[4096];
    // With a source file the line reads "file(line): function"; without one it falls back to the
    // address and the module name.
    if (!entry.file.empty()) {
        std::snprintf(text, sizeof text, "%s(%u): %s\n", entry.file.c_str(), entry.line, function);
    } else {
        std::snprintf(text, sizeof text, "%p (%s): %s: %s\n", reinterpret_cast<void*>(entry.address),
                      entry.module.empty() ? "(module-name not available)" : entry.module.c_str(),
                      "(filename not available)", function);
    }
    OnOutput(text);
}

void StackWalker::OnDbgHelpErr(const char* function, u32 error, u64 address) {
    char text[512];
    std::snprintf(text, sizeof text, "ERROR: %s, GetLastError: %u (Address: %p)\n", function, error,
                  reinterpret_cast<void*>(address));
    OnOutput(text);
}

// The text goes in as an argument, not as the format, so a percent sign in a path or symbol is
// printed literally.
void StackWalker::OnOutput(const char* text) { DbgPrintf("%s", text); }
