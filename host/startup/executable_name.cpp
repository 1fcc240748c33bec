/*
 * Holds the program's folder and base name in one global object and builds the paths of files
 * beside the executable from them. SetExecutablePath fills it; if a query comes first, Ensure
 * fills it from program_invocation_name instead. Queries and updates take the same mutex.
 */
#include "host/startup/executable_name.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct tExecutableName {
    std::mutex mutex;
    bool known = false;
    std::string folder;
    std::string baseName;
};

constinit tGlobal<tExecutableName> gName{"executable name"};
inline tExecutableName& Name() { return *gName; }

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    // The regular-file test is needed because access with X_OK also succeeds for a folder that can
    // be searched.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name started without a folder was found through PATH; look for it the same way.
std::string FolderFromSearchPath(const std::string& file) {
    const char* path = std::getenv("PATH");
    if (!path) return ".";
    const char* p = path;
    while (true) {
        const char* end = std::strchr(p, ':');
        std::string dir(p, end ? size_t(end - p) : std::strlen(p));
        // An empty PATH entry means the current folder: "/bin::/usr/bin" is tried as "/bin", ".",
        // "/usr/bin".
        if (dir.empty()) dir = ".";
        if (IsExecutableFile(dir + "/" + file)) return dir;
        if (!end) break;
        p = end + 1;
    }
    return ".";
}

// The caller must hold n.mutex, since this may write the fields.
void Ensure(tExecutableName& n) {
    if (n.known) return;
    SplitExecutablePath(program_invocation_name, n.folder, n.baseName);
    n.known = true;
}

} // namespace

// "/opt/ff//Unit.x86.bin" is cut at the last slash: folder "/opt/ff/" is trimmed to "/opt/ff" and
// "Unit.x86.bin" becomes "Unit.x86". A bare name is looked up in PATH with its extension still on.
// Null or empty input gives "." and an empty base name.
void SplitExecutablePath(const char* path, std::string& folder, std::string& baseName) {
    std::string p = path ? path : "";
    size_t slash = p.find_last_of('/');
    std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
    if (slash == std::string::npos) {
        folder = file.empty() ? std::string(".") : FolderFromSearchPath(file);
    } else if (slash == 0) {
        folder = "/";
    } else {
        folder = p.substr(0, slash);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    size_t dot = file.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    baseName = (dot == std::string::npos || dot == 0) ? file : file.substr(0, dot);
}

void SetExecutablePath(const char* argv0) {
    tExecutableName& n = Name();
    std::lock_guard<std::mutex> lock(n.mutex);
    SplitExecutablePath(argv0, n.folder, n.baseName);
    n.known = true;
}

const char* GetExeFileName() {
    tExecutableName& n = Name();
    std::lock_guard<std::mutex> lock(n.mutex);
    Ensure(n);
    // The pointer refers to the shared string and outlives the lock, so it holds only until a
    // later SetExecutablePath.
    return n.baseName.c_str();
}

const char* GetExeFolder() {
    tExecutableName& n = Name();
    std::lock_guard<std::mutex> lock(n.mutex);
    Ensure(n);
    return n.folder.c_str();
}

std::string ExeSiblingPath(const char* suffix) {
    tExecutableName& n = Name();
    std::lock_guard<std::mutex> lock(n.mutex);
    Ensure(n);
    std::string path = n.folder;
    // The root folder already ends in a slash: "/" and "Unit" with ".dat" give "/Unit.dat".
    if (path != "/") path += '/';
    path += n.baseName;
    path += suffix ? suffix : "";
    return path;
}

void BuildExecutableName() { gName.Build(); }
