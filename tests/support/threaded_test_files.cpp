// Which test files start threads. The full test run builds its ThreadSanitizer programs
// from those files only (tests/CMakeLists.txt, FF_THREADED_TESTS); the AddressSanitizer
// run before it finds them. With FF_THREADED_TESTS_FILE naming a file, every test program
// appends a line per test file it runs, "N <file>", and "T <file>" once a thread starts
// while a test of the file (or its suite's set-up) runs. The line is written when the
// thread starts, so a child process killed in its test has told it already.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

std::atomic<const char*> gCurrentFile{nullptr};
std::atomic<bool> gMarkedThreaded{false};

void AppendLine(char kind, const char* file) {
    const char* path = std::getenv("FF_THREADED_TESTS_FILE");
    if (!path || !*path || !file) return;
    const std::string line = std::string(1, kind) + " " + file + "\n";
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write of a short line: lines of parallel programs do not interleave.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

void EnterFile(const char* file) {
    gCurrentFile.store(file);
    gMarkedThreaded.store(false);
    AppendLine('N', file);
}

class tThreadedTestFiles : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        if (suite.total_test_count() > 0) EnterFile(suite.GetTestInfo(0)->file());
    }
    void OnTestStart(const ::testing::TestInfo& test) override {
        if (test.file() != gCurrentFile.load()) EnterFile(test.file());
    }
};

[[maybe_unused]] const bool kListening =
    (::testing::UnitTest::GetInstance()->listeners().Append(new tThreadedTestFiles), true);

} // namespace

// Every thread of a test program starts here first (std::thread included): the program's
// own definition comes before the C library's and the sanitizers', which it then calls.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using tCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const tCreate next = reinterpret_cast<tCreate>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!gMarkedThreaded.exchange(true)) AppendLine('T', gCurrentFile.load());
    return next(thread, attributes, start, argument);
}
