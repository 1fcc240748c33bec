// A scratch folder of a test, benchmark or fuzz replay: made fresh under the temporary
// folder ($TMPDIR, else /tmp) with a name "<prefix>XXXXXX", and removed with everything in
// it when its owner goes. Removal works on the path this object made and still holds,
// without a shell, and only in the process that made it (a forked child that exits does
// not take the parent's folder). FF_KEEP_TEST_FOLDERS=1 keeps the folders for a look.
//
// A program that cannot make its scratch folder stops at once with a message: a run
// without one would only write to wrong places.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

class tTempFolder {
public:
    explicit tTempFolder(const std::string& prefix = "ff-") : owner_(::getpid()) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = (base / (prefix + "XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            std::fprintf(stderr, "no scratch folder %s\n", pattern.c_str());
            std::abort();
        }
        path_ = name.data();
    }
    ~tTempFolder() { Remove(); }
    tTempFolder(const tTempFolder&) = delete;
    tTempFolder& operator=(const tTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Removes the folder now (once); later calls do nothing.
    void Remove() {
        if (path_.empty() || ::getpid() != owner_) return;
        const char* keep = std::getenv("FF_KEEP_TEST_FOLDERS");
        if (!keep || !*keep) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
        path_.clear();
    }

private:
    std::string path_;
    pid_t owner_;
};
