/*
 * Turns front end key and pointer reports into messages for up to eight listener mailboxes. Each
 * report first copies the listener list under the kernel lock, then posts from the copy through
 * the shared Post template. Keys also mark key activity and may be echoed to the serial port,
 * while pointer reports are held to the screen and filtered for jitter first.
 */
#include "windows/key_server/key_server.h"

#include "host/serial/serial.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "lib/nmea/nmea.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
constinit tKeyServer gKeyServer;
}

tKeyServer& KeyServer() {
    return gKeyServer;
}

// The list is copied under the kernel lock and posted to outside it: the front end calls
// inside interrupts, where no tMutex may be taken.
int tKeyServer::CopyListeners(tListener* out) const {
    // The caller's array must have room for kMaxListeners entries, as no size is passed.
    for (int i = 0; i < count_; ++i)
        out[i] = listeners_[i];
    return count_;
}

int tKeyServer::KeyListeners(tListener* out) {
    tKernelLockGuard lock;
    // The mark is set even when nobody listens, so TakeKeyActivity sees keys that were posted to
    // no one.
    keyActivity_ = 1;
    return CopyListeners(out);
}

template <class T, class... A>
void tKeyServer::Post(const tListener* listeners, int n, A... payload) {
    for (int i = 0; i < n; ++i) {
        tMessageRef<T> message;
        // A message that cannot be made costs only this listener its copy; the others are still
        // served.
        if (!NewMessage(message, listeners[i].tag, payload...))
            continue; // a failed post is not reported
        tMailboxRegistry::Post(listeners[i].mailbox, message, kPostTimeoutMs);
    }
}

void tKeyServer::OnFrontEndKeyDown(u32 key) {
    if (KeyEcho()) {
        char body[32];
        std::snprintf(body, sizeof body, "PBRMKEY,%u", unsigned(key));
        // The checksum is added to the body before the '$' goes in front, so the '$' is not part
        // of it.
        AppendNmeaChecksum(body, sizeof body);
        char sentence[48];
        int n = std::snprintf(sentence, sizeof sentence, "$%s\r\n", body);
        Serial().Write(1, sentence, u32(n)); // queued; dropped when port 1 is not open
    }
    tListener copy[kMaxListeners];
    // The echo is written before this, so a key goes to the serial port ahead of the listeners.
    const int n = KeyListeners(copy);
    Post<tMsgKYKeyDown>(copy, n, key);
}

void tKeyServer::SetKeyEcho(bool on) {
    tKernelLockGuard lock;
    keyEcho_ = on ? 1 : 0;
}

bool tKeyServer::KeyEcho() const {
    tKernelLockGuard lock;
    return keyEcho_ != 0;
}

void tKeyServer::OnFrontEndKeyUp(u32 key) {
    tListener copy[kMaxListeners];
    const int n = KeyListeners(copy);
    Post<tMsgKYKeyUp>(copy, n, key);
}

void tKeyServer::OnFrontEndMouseStatus(i32 x, i32 y, u32 buttons) {
    // Clamping comes before the jitter test, so moves beyond an edge count as no move: 490 and 500
    // both become 479.
    const u16 heldX = u16(std::clamp(x, 0, kScreenSize - 1));
    const u16 heldY = u16(std::clamp(y, 0, kScreenSize - 1));
    tListener copy[kMaxListeners];
    int n;
    {
        tKernelLockGuard lock;
        // The comparison is with the last report let through, not the last one received, so a slow
        // drift still gets out: after x = 100, 101 is dropped and 102 is posted. mouseReported_
        // lets the first report pass even if it equals the zeroed fields.
        if (mouseReported_ && buttons == mouseButtons_ &&
            std::abs(heldX - mouseX_) < kMouseJitterPixels &&
            std::abs(heldY - mouseY_) < kMouseJitterPixels)
            return;
        mouseReported_ = true;
        mouseX_ = heldX;
        mouseY_ = heldY;
        mouseButtons_ = buttons;
        n = CopyListeners(copy);
    }
    Post<tMsgKYMouseStatus>(copy, n, heldX, heldY, buttons);
}

bool tKeyServer::AddListener(u32 tag, tMailboxId mailbox) {
    tKernelLockGuard lock;
    for (int i = 0; i < count_; ++i) {
        // One entry per mailbox is kept by this test, which is why RemoveListener can stop at its
        // first match.
        if (listeners_[i].mailbox == mailbox) {
            listeners_[i].tag = tag;
            return true;
        }
    }
    if (count_ >= kMaxListeners) return false;
    listeners_[count_++] = {tag, mailbox};
    return true;
}

void tKeyServer::RemoveListener(tMailboxId mailbox) {
    tKernelLockGuard lock;
    for (int i = 0; i < count_; ++i) {
        if (listeners_[i].mailbox != mailbox) continue;
        // Shifting rather than swapping in the last entry keeps the listeners in the order they
        // were added.
        for (int j = i + 1; j < count_; ++j)
            listeners_[j - 1] = listeners_[j];
        --count_;
        return;
    }
}

int tKeyServer::ListenerCount() const {
    tKernelLockGuard lock;
    return count_;
}

bool tKeyServer::TakeKeyActivity() {
    tKernelLockGuard lock;
    // Reading and clearing share one hold of the lock, so a key arriving in between cannot be
    // lost.
    bool active = keyActivity_ != 0;
    keyActivity_ = 0;
    return active;
}

void tKeyServer::ResetForTests() {
    tKernelLockGuard lock;
    count_ = 0;
    keyActivity_ = 0;
    keyEcho_ = 0;
    mouseReported_ = false;
    mouseX_ = mouseY_ = 0;
    mouseButtons_ = 0;
}

void KeyServerEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kKeyServerPackageId, &PlaceholderMessageHandler);
}
