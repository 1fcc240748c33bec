// The RS package (package id 16, component type 16): defined with its two messages, but
// in no row of the package table, so its task never runs and nothing sends to it.
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"

inline constexpr u32 kRSPackageId = 16;

enum : u16 {
    kMsgRSAddClient = 0,
    kMsgRSDecClient = 1,
};

class tMsgRS : public tMessage {
public:
    tMsgRS(u16 id, u32 first, u32 second) : tMessage(kRSPackageId, id), first(first), second(second) {}
    u32 first;
    u32 second;
    u8 extra[8] = {};
};

class tMsgRSAddClient : public tMsgRS {
public:
    tMsgRSAddClient(u32 first = 0, u32 second = 0) : tMsgRS(kMsgRSAddClient, first, second) {}
};

class tMsgRSDecClient : public tMsgRS {
public:
    tMsgRSDecClient(u32 first = 0, u32 second = 0) : tMsgRS(kMsgRSDecClient, first, second) {}
};

// Handles one message of the RS mailbox: ids 0 and 1 go to their handlers, which do
// nothing; true when a handler took it.
bool RSPackageDispatch(const tMessage* message);

// Entry of the RS task: registers its mailbox as component type 16 and serves it.
void RSPackageTask();
