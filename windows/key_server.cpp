/*
 * Passes key presses and releases from the front end to a fixed list of listener mailboxes, and on
 * request echoes presses to the serial port. Both key entry points end in Notify, which marks key
 * activity and posts one message per listener. The list and the two flags are shared state,
 * touched only under the kernel lock; building and posting messages happens after the lock is
 * released.
 */
#include "windows/key_server.h"

#include "host/startup/package_row_placeholder.h"
#include "host/serial/serial.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"

#include <cstdio>

namespace {
constinit tKeyServer gKeyServer;
}

tKeyServer& KeyServer() { return gKeyServer; }

template <class T> void tKeyServer::Notify(u32 key) {
    // The list is copied under the kernel lock and posted to outside it.
    tListener copy[kMaxListeners];
    int n;
    {
        tKernelLockGuard lock;
        keyActivity_ = 1;
        // Count and entries are taken in the same hold of the lock, so the copy is consistent. A
        // listener removed after this point can still get this one key.
        n = count_;
        for (int i = 0; i < n; ++i) copy[i] = listeners_[i];
    }
    for (int i = 0; i < n; ++i) {
        tMessageRef<T> message;
        if (!NewMessage(message, copy[i].tag, key)) continue; // a failed post is not reported
        tMailboxRegistry::Post(copy[i].mailbox, message, kPostTimeoutMs);
    }
}

void tKeyServer::OnFrontEndKeyDown(u32 key) {
    if (KeyEcho()) {
        char body[32];
        std::snprintf(body, sizeof body, "PBRMKEY,%u", unsigned(key));
        // The checksum is the XOR of the characters between '$' and '*'. For key 1 the body
        // "PBRMKEY,1" gives 0x47, so the sentence is "$PBRMKEY,1*47".
        u8 sum = 0;
        for (const char* p = body; *p; ++p) sum ^= u8(*p);
        char sentence[48];
        int n = std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, unsigned(sum));
        Serial().Write(1, sentence, u32(n)); // queued; dropped when port 1 is not open
    }
    Notify<tMsgKYKeyDown>(key);
}

void tKeyServer::SetKeyEcho(bool on) {
    tKernelLockGuard lock;
    keyEcho_ = on ? 1 : 0;
}

bool tKeyServer::KeyEcho() const {
    tKernelLockGuard lock;
    return keyEcho_ != 0;
}
void tKeyServer::OnFrontEndKeyUp(u32 key) { Notify<tMsgKYKeyUp>(key); }

bool tKeyServer::AddListener(u32 tag, tMailboxId mailbox) {
    tKernelLockGuard lock;
    for (int i = 0; i < count_; ++i) {
        // The mailbox identifies a listener, so adding it again changes the tag and keeps its
        // place in the list.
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
        // The later entries move down one place, which keeps the posting order and leaves no gap
        // below count_.
        for (int j = i + 1; j < count_; ++j) listeners_[j - 1] = listeners_[j];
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
    bool active = keyActivity_ != 0;
    keyActivity_ = 0;
    return active;
}

void tKeyServer::ResetForTests() {
    tKernelLockGuard lock;
    count_ = 0;
    keyActivity_ = 0;
    keyEcho_ = 0;
}

void KeyServerEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kKeyServerPackageId, &PlaceholderMessageHandler);
}
