/*
 * Checks the life of a scratch folder through the file system: made on construction, gone with its
 * contents on destruction, on an explicit Remove or at program exit. Process-dependent cases run
 * in a forked child, which reports through its wait status and, where the parent needs a path,
 * through a file in a folder the parent owns. The last test changes environment variables of the
 * whole process, so it puts TMPDIR back before its checks.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs body in a forked child that ends through exit(), so static destructors run there.
template <class F> int InChild(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        // exit() does not unwind the stack, so automatic objects copied from the parent are not
        // destroyed here; only static ones are.
        std::exit(0);
    }
    // If no child can be waited for, -1 stays and does not count as a normal exit, so the callers'
    // assertions fail.
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status;
}

// Child and parent share the name through a file the parent owns.
std::string ReadName(const std::string& file) {
    std::ifstream in(file);
    std::string name;
    std::getline(in, name);
    return name;
}

TEST(TempFolder, GoesWithEverythingInItButNotWhatItLinksTo) {
    const tTempFolder outside("ff-support-outside-");
    std::ofstream(outside / "target.bin") << "stays";
    std::string made;
    {
        const tTempFolder folder("ff-support-");
        made = folder.Path();
        EXPECT_EQ(fs::path(made).filename().string().rfind("ff-support-", 0), 0u) << made;
        EXPECT_TRUE(fs::is_directory(made));
        fs::create_directories(folder / "a/b");
        std::ofstream(folder / "a/b/file.bin") << "data";
        fs::create_symlink(outside / "target.bin", folder / "link");
        // Removal must delete both links themselves; following this one would empty the outside
        // folder.
        fs::create_directory_symlink(outside.Path(), folder / "dirlink");
        const tTempFolder second("ff-support-");
        EXPECT_NE(second.Path(), made);
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::exists(outside / "target.bin"));
}

TEST(TempFolder, AStaticOneIsRemovedWhenTheProgramExits) {
    const tTempFolder shared("ff-support-shared-");
    const std::string nameFile = shared / "name";
    const int status = InChild([&] {
        // First reached in the child, so the child is the owner and its exit removes the folder.
        static const tTempFolder folder("ff-support-static-");
        std::ofstream(folder / "data.bin") << "data";
        std::ofstream(nameFile) << folder.Path() << "\n";
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string made = ReadName(nameFile);
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made)) << made;
}

TEST(TempFolder, AForkedChildLeavesTheParentsFolder) {
    // The child inherits this object and destroys it at exit, but its process id differs from the
    // owner's, so the folder stays.
    static const tTempFolder folder("ff-support-parent-");
    std::ofstream(folder / "data.bin") << "data";
    tTempFolder local("ff-support-local-");
    const int status = InChild([&] { local.Remove(); });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(folder / "data.bin"));
    EXPECT_TRUE(fs::is_directory(local.Path()));
    local.Remove();
    EXPECT_TRUE(local.Path().empty());
    local.Remove(); // once is enough
}

TEST(TempFolder, MadeUnderTmpdirAndKeptOnRequest) {
    const tTempFolder base("ff-support-base-");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string saved = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", base.Path().c_str(), 1);
    std::string made;
    {
        // TMPDIR is read at construction, the keep flag only at removal, so setting the flag
        // before the scope ends is enough.
        const tTempFolder folder("ff-support-");
        made = folder.Path();
        ::setenv("FF_KEEP_TEST_FOLDERS", "1", 1);
    }
    ::unsetenv("FF_KEEP_TEST_FOLDERS");
    if (oldTmp) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(base.Path()));
    EXPECT_TRUE(fs::is_directory(made));
}

} // namespace
