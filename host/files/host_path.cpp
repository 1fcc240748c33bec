/*
 * Turns a path in the unit's spelling into one the host can open. A path that exists once its
 * slashes are converted is returned at once; otherwise it is rebuilt from left to right, and each
 * missing component is looked up in the folder resolved so far.
 */
#include "host/files/host_path.h"

#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

// lstat does not follow links, so a dangling symbolic link counts as existing and keeps its
// spelling.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case, or name itself.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return name;
    std::string found = name;
    while (struct dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

bool IsUnitDrivePath(const char* path) {
    // path[1] is read only after path[0] proved to be a letter, so an empty string is not read
    // past its end. The cast is needed because isalpha is undefined for negative char values.
    return path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::string HostPathFromUnitPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    if (p.empty() || Exists(p)) return p;

    // Walk the components, correcting the spelling of each one that is not found.
    std::string result;
    size_t pos = 0;
    if (p[0] == '/') {
        result = "/";
        pos = 1;
    }
    // With /data/LOG/X.SL2 on disk, /data/log/x.sl2 keeps "data", finds "LOG" in /data/, then
    // "X.SL2" in /data/LOG/. The <= lets a path ending in a slash finish with an empty last part.
    while (pos <= p.size()) {
        size_t slash = p.find('/', pos);
        std::string part = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = result + part;
            if (!Exists(candidate)) {
                // An empty result means a relative path's first component, which is searched for
                // in the current folder.
                std::string folder = result.empty() ? "." : result;
                part = FindCaseInsensitive(folder, part);
            }
        }
        result += part;
        if (slash == std::string::npos) break;
        result += '/';
        pos = slash + 1;
    }
    return result;
}
