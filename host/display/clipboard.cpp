/*
 * Turns LCD pictures into PNGs and puts them on the desktop clipboard, or into a numbered file
 * when no clipboard program takes them. The LCD handler Enqueue copies the picture into a short
 * queue, and one helper thread does the slow encoding and process work. The mutex guards the
 * queue, the flags and the thread handle. StartClipboardService and StopClipboardService install
 * and remove the handler around the helper's lifetime.
 */
#include "host/display/clipboard.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include "host/startup/executable_name.h"
#include "host/files/fd_io.h"
#include "host/display/png_writer.h"
#include "kernel/trace.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Copies asked for while the helper is busy wait here; more than this are dropped with a
// trace line rather than letting memory grow without bound.
constexpr size_t kMaxQueuedCopies = 4;

struct tClipboardService {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::unique_ptr<tLcdPicture>> queue;
    // True while the helper works on a picture it has already taken off the queue; without it an
    // empty queue would look idle too early.
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

constinit tGlobal<tClipboardService> gClipboard{"clipboard service"};
inline tClipboardService& S() { return *gClipboard; }

// An empty PATH element means the current directory: "/usr/bin::/opt" tries /usr/bin, then "." and
// then /opt. An unset PATH finds nothing.
bool ProgramInPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string file;
    for (const char* p = path;; ++p) {
        const char* end = std::strchr(p, ':');
        size_t length = end ? size_t(end - p) : std::strlen(p);
        if (length == 0) {
            file.assign(1, '.');
        } else {
            file.assign(p, length);
        }
        file.push_back('/');
        file.append(name);
        if (::access(file.c_str(), X_OK) == 0) return true;
        if (!end) return false;
        p = end;
    }
}

// Runs argv with the PNG on its standard input; its output goes to /dev/null, so that a
// clipboard program that stays behind to serve the selection holds none of our pipes.
bool PipeToProgram(const std::vector<const char*>& argv, const std::vector<u8>& png) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program. The duplicate made on descriptor
    // 0 does not carry the flag, so it alone survives. If the child kept the write end, it would
    // never see the end of its input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // argv has to end with a null pointer. A failure comes back as the return value, not through
    // errno.
    int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        return false;
    }
    bool wrote = WriteAll(fds[1], png.data(), png.size());
    ::close(fds[1]);
    int status = 0;
    // Reaps the child so that no zombie is left, and starts again when a signal interrupts the
    // wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return wrote && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string WriteCopyFile(const std::vector<u8>& png) {
    std::string base = ExeSiblingPath("Copy");
    for (int n = 0; n < 1000; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        std::string path = base;
        path += number;
        path += ".png";
        // O_EXCL makes the existence check and the creation one step, so an earlier copy is never
        // overwritten: if Copy000.png exists, the next try is Copy001.png. Any error but EEXIST
        // ends the search, as does having all 1000 names taken.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return "";
        }
        bool ok = WriteAll(fd, png.data(), png.size());
        // close stands first in the expression so that it runs even when the write failed; a file
        // that failed either way is deleted below.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(path.c_str());
            return "";
        }
        return path;
    }
    return "";
}

void HelperThread() {
    // A clipboard program that dies early must not end the process with SIGPIPE: the
    // signal stays blocked on this thread and the write reports EPIPE instead.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    tClipboardService& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    while (true) {
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        // Pictures still queued when stopping is set are processed first, because the loop ends
        // only on an empty queue.
        if (s.queue.empty()) break; // stopping with nothing left
        std::unique_ptr<tLcdPicture> picture = std::move(s.queue.front());
        s.queue.pop_front();
        s.busy = true;
        // The lock is released for the slow work so that Enqueue can go on adding pictures
        // meanwhile. busy was set before this, so WaitClipboardIdle keeps waiting.
        lock.unlock();
        CopyPictureToClipboard(*picture);
        lock.lock();
        s.busy = false;
        s.idle.notify_all();
    }
    s.idle.notify_all();
}

void Enqueue(const tLcdPicture& picture) {
    tClipboardService& s = S();
    // The copy is made before the lock is taken, and the helper then owns it, so the caller's
    // picture may change at once. If memory runs out, the request is dropped.
    std::unique_ptr<tLcdPicture> copy(new (std::nothrow) tLcdPicture(picture));
    if (!copy) return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The limit counts waiting pictures only, so a fifth can be in progress. Without a running
        // helper the picture is dropped as well, since nobody would take it.
        if (s.queue.size() >= kMaxQueuedCopies || !s.thread.joinable()) {
            DbgPrintf("Screen copy dropped: the clipboard is busy");
            return;
        }
        s.queue.push_back(std::move(copy));
    }
    s.wake.notify_one();
}

} // namespace

// Returns the name of the program that took the picture, the path of the file written, or
// "failed". Wayland is tried before X11, and a program that is absent or fails leads on to the
// next choice.
std::string CopyPictureToClipboard(const tLcdPicture& picture) {
    std::vector<u8> rgb(size_t(kLcdWidth) * kLcdHeight * 3);
    ComposeLcdRgb(picture.pixels, picture.palette, rgb.data(), kLcdWidth * 3);
    std::vector<u8> png;
    if (!EncodePngRgb(rgb.data(), kLcdWidth, kLcdHeight, kLcdWidth * 3, png)) {
        DbgPrintf("Screen copy failed: cannot encode the picture");
        return "failed";
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland && ProgramInPath("wl-copy") && PipeToProgram({"wl-copy", "--type", "image/png", nullptr}, png)) {
        DbgPrintf("Screen copy: PNG on the clipboard (wl-copy)");
        return "wl-copy";
    }
    if (display && *display && ProgramInPath("xclip") &&
        PipeToProgram({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", nullptr}, png)) {
        DbgPrintf("Screen copy: PNG on the clipboard (xclip)");
        return "xclip";
    }
    std::string path = WriteCopyFile(png);
    if (path.empty()) {
        DbgPrintf("Screen copy failed: cannot write %sNNN.png (%s)", ExeSiblingPath("Copy").c_str(), std::strerror(errno));
        return "failed";
    }
    DbgPrintf("Screen copy: %s", path.c_str());
    return path;
}

void StartClipboardService() {
    tClipboardService& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.thread.joinable()) return;
        s.stopping = false;
        s.thread = std::thread(&HelperThread);
    }
    // Installed last, so that the helper already exists when the first picture arrives.
    SetLcdClipboardHandler(&Enqueue);
}

void StopClipboardService() {
    tClipboardService& s = S();
    SetLcdClipboardHandler(nullptr);
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
        // Moving the handle out makes later Enqueue calls drop their pictures and allows the join
        // outside the lock. Joining under the mutex would deadlock, as the helper needs it to
        // finish.
        thread = std::move(s.thread);
    }
    s.wake.notify_all();
    if (thread.joinable()) thread.join();
}

void WaitClipboardIdle() {
    tClipboardService& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.idle.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

void BuildClipboardService() { gClipboard.Build(); }
