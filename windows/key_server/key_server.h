// KeyServer (package 11, no task of its own): takes the skin's key presses and releases
// from the front end and passes each to its listeners as a message.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/package_row.h"
#include "kernel/types.h"

inline constexpr u32 kKeyServerPackageId = 11;

enum : u16 { kMsgKYKeyDown = 0, kMsgKYKeyUp = 1, kMsgKYMouseStatus = 4 };

class tMsgKYKeyDown : public tMessage {
public:
    tMsgKYKeyDown(u32 tag, u32 key)
        : tMessage(kKeyServerPackageId, kMsgKYKeyDown), listenerTag(tag), keyCode(key) {}
    u32 listenerTag;
    u32 keyCode;
};

class tMsgKYKeyUp : public tMessage {
public:
    tMsgKYKeyUp(u32 tag, u32 key)
        : tMessage(kKeyServerPackageId, kMsgKYKeyUp), listenerTag(tag), keyCode(key) {}
    u32 listenerTag;
    u32 keyCode;
};

// A pointer's position on the 480 x 480 screen and its buttons (bit 0 the first).
class tMsgKYMouseStatus : public tMessage {
public:
    tMsgKYMouseStatus(u32 tag = 0, u16 x = 0, u16 y = 0, u32 buttons = 0)
        : tMessage(kKeyServerPackageId, kMsgKYMouseStatus), listenerTag(tag), x(x), y(y),
          buttons(buttons) {}
    u32 listenerTag;
    u16 x;
    u16 y;
    u32 buttons;
};

class tKeyServer {
public:
    static constexpr int kMaxListeners = 8;
    static constexpr i32 kScreenSize = 480;
    // A move of fewer pixels than this on both axes, buttons unchanged, is jitter.
    static constexpr i32 kMouseJitterPixels = 2;

    // Called by the front end inside interrupt enter and exit: sets the key-activity
    // byte and posts a tMsgKYKeyDown (tMsgKYKeyUp) to every listener, in list order.
    void OnFrontEndKeyDown(u32 key);
    void OnFrontEndKeyUp(u32 key);
    // A pointer report (callable inside interrupts, as the keys): the position is held to
    // the screen, jitter around the last report is dropped, and each listener gets a
    // tMsgKYMouseStatus with its tag. Not key activity.
    void OnFrontEndMouseStatus(i32 x, i32 y, u32 buttons);

    // A listener gets every key as a message carrying its tag. False when the list is
    // full; a mailbox already listed only changes its tag.
    bool AddListener(u32 tag, tMailboxId mailbox);
    void RemoveListener(tMailboxId mailbox);
    int ListenerCount() const;

    // The NMEA key echo: with it on, each key press also goes out of serial port 1 as
    // the sentence "$PBRMKEY,<key>*<checksum>\r\n". Off at start.
    void SetKeyEcho(bool on);
    bool KeyEcho() const;

    // Reads and clears the key-activity byte.
    bool TakeKeyActivity();

    void ResetForTests();

private:
    struct tListener {
        u32 tag;
        tMailboxId mailbox;
    };
    // The listener list as it is now; the kernel lock is held by the caller.
    int CopyListeners(tListener* out) const;
    // Sets the key-activity byte and copies the list, under the kernel lock.
    int KeyListeners(tListener* out);
    template <class T, class... A>
    static void Post(const tListener* listeners, int n, A... payload);

    tListener listeners_[kMaxListeners] = {};
    int count_ = 0;
    u8 keyActivity_ = 0;
    u8 keyEcho_ = 0;
    bool mouseReported_ = false; // the last report below was posted
    u16 mouseX_ = 0;
    u16 mouseY_ = 0;
    u32 mouseButtons_ = 0;
};

tKeyServer& KeyServer();

// Package-table entry: registers the package mailbox and redirects it to the shared one.
void KeyServerEntry(tPackageStartRecord& record);
