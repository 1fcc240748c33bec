// The EventGenerator's messages (package 22): what clients post to it, what it sends
// back, and the interval message of its own 20 ms tick.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kEventGeneratorPackageId = 22;

enum : u16 {
    kMsgEGDelayedCallback = 0,
    kMsgEGPulseEvent = 1,
    kMsgEGProcessInterval = 2,
    kMsgEGRequestPulseUpdate = 5,
    kMsgEGCancelPulseUpdate = 6,
    kMsgEGRequestDelayedCallback = 7,
    kMsgEGCancelDelayedCallback = 8,
    kMsgEGRedrawEvent = 48,
    kMsgEGSetDemoMode = 50,
};

// Sent once to the requester when its delay has run out; carries its cookie.
class tMsgEGDelayedCallback : public tMessage {
public:
    explicit tMsgEGDelayedCallback(u32 cookie)
        : tMessage(kEventGeneratorPackageId, kMsgEGDelayedCallback), cookie(cookie) {}
    u32 cookie;
};

// Sent to the requester every interval; carries the stored interval (at least 20 ms).
class tMsgEGPulseEvent : public tMessage {
public:
    explicit tMsgEGPulseEvent(u32 intervalMs)
        : tMessage(kEventGeneratorPackageId, kMsgEGPulseEvent), intervalMs(intervalMs) {}
    u32 intervalMs;
};

class tMsgEGProcessInterval : public tMessage {
public:
    tMsgEGProcessInterval() : tMessage(kEventGeneratorPackageId, kMsgEGProcessInterval) {}
};

class tMsgEGRequestPulseUpdate : public tMessage {
public:
    tMsgEGRequestPulseUpdate(u32 intervalMs, tMailboxId requester)
        : tMessage(kEventGeneratorPackageId, kMsgEGRequestPulseUpdate), intervalMs(intervalMs), requester(requester) {}
    u32 intervalMs;
    tMailboxId requester;
};

// The interval must be the one given when requesting.
class tMsgEGCancelPulseUpdate : public tMessage {
public:
    tMsgEGCancelPulseUpdate(u32 intervalMs, tMailboxId requester)
        : tMessage(kEventGeneratorPackageId, kMsgEGCancelPulseUpdate), intervalMs(intervalMs), requester(requester) {}
    u32 intervalMs;
    tMailboxId requester;
};

class tMsgEGRequestDelayedCallback : public tMessage {
public:
    tMsgEGRequestDelayedCallback(u32 delayMs, u16 cookie, tMailboxId requester)
        : tMessage(kEventGeneratorPackageId, kMsgEGRequestDelayedCallback), delayMs(delayMs), cookie(cookie),
          requester(requester) {}
    u32 delayMs;
    u16 cookie;
    tMailboxId requester;
};

class tMsgEGCancelDelayedCallback : public tMessage {
public:
    tMsgEGCancelDelayedCallback(u16 cookie, tMailboxId requester)
        : tMessage(kEventGeneratorPackageId, kMsgEGCancelDelayedCallback), cookie(cookie), requester(requester) {}
    u16 cookie;
    tMailboxId requester;
};

// Asks the EventGenerator task to broadcast the event id to its listeners.
class tMsgEGRedrawEvent : public tMessage {
public:
    explicit tMsgEGRedrawEvent(u32 eventId) : tMessage(kEventGeneratorPackageId, kMsgEGRedrawEvent), eventId(eventId) {}
    u32 eventId;
};

class tMsgEGSetDemoMode : public tMessage {
public:
    explicit tMsgEGSetDemoMode(u8 mode) : tMessage(kEventGeneratorPackageId, kMsgEGSetDemoMode), mode(mode) {}
    u8 mode;
};
