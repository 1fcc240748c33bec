// KeyServer (package 11, no task of its own): takes the skin's key presses and releases
// from the front end and passes each to its listeners as a message.
#pragma once

#include "host/startup/package_row.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kKeyServerPackageId = 11;

enum : u16 { kMsgKYKeyDown = 0, kMsgKYKeyUp = 1, kMsgKYMouseStatus = 4 };

class tMsgKYKeyDown : public tMessage {
public:
    tMsgKYKeyDown(u32 tag, u32 key) : tMessage(kKeyServerPackageId, kMsgKYKeyDown), listenerTag(tag), keyCode(key) {}
    u32 listenerTag;
    u32 keyCode;
};

class tMsgKYKeyUp : public tMessage {
public:
    tMsgKYKeyUp(u32 tag, u32 key) : tMessage(kKeyServerPackageId, kMsgKYKeyUp), listenerTag(tag), keyCode(key) {}
    u32 listenerTag;
    u32 keyCode;
};

class tKeyServer {
public:
    static constexpr int kMaxListeners = 8;

    // Called by the front end inside interrupt enter and exit: sets the key-activity
    // byte and posts a tMsgKYKeyDown (tMsgKYKeyUp) to every listener, in list order.
    void OnFrontEndKeyDown(u32 key);
    void OnFrontEndKeyUp(u32 key);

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
    template <class T> void Notify(u32 key);

    tListener listeners_[kMaxListeners] = {};
    int count_ = 0;
    u8 keyActivity_ = 0;
    u8 keyEcho_ = 0;
};

tKeyServer& KeyServer();

// Package-table entry: registers the package mailbox and redirects it to the shared one.
void KeyServerEntry(tPackageStartRecord& record);
