// The component registry (ComponentServer): every package registers its mailbox under
// its component type (the package id, 0..39); clients find a package's mailbox here, and
// packages subscribe to be told when components of a type appear, when the preferred
// ("primary", the first) component of a type changes, and when components leave.
//
// One global registry, used by direct calls under its own tMutex. Within a type, records
// are ordered by precedence, larger first; a newcomer goes before records of equal
// precedence and so becomes the primary among them. Notices are posted with the 12000 ms
// posting time-out; a notice that cannot be posted is dropped.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/mutex.h"
#include "kernel/ref_list.h"
#include "kernel/subscriber_list.h"
#include "kernel/types.h"

inline constexpr u32 kComponentServerPackageId = 1;
inline constexpr u32 kComponentTypes = 40;
inline constexpr i16 kComponentSubscriberCapacity = 50;
// The precedence every package of the system registers with.
inline constexpr u8 kDefaultComponentPrecedence = 128;

// A component's 6-byte address, stored and passed on unchanged.
struct tComponentAddress {
    u32 word = 0;
    u16 half = 0;
    friend bool operator==(const tComponentAddress&, const tComponentAddress&) = default;
};

// The registry's notices (package 1): component type, mailbox and address.
enum : u16 {
    kMsgCPNewComponent = 0,
    kMsgCPNewPrimaryComponent = 1,
    kMsgCPComponentRemoved = 2,
    kMsgCPRemoteRegisterComponent = 3,
};

class tMsgCPComponent : public tMessage {
public:
    tMsgCPComponent(u16 id, u32 type, tMailboxId mailbox, tComponentAddress address)
        : tMessage(kComponentServerPackageId, id), type(type), mailbox(mailbox), address(address) {}
    u32 type;
    tMailboxId mailbox;
    tComponentAddress address;
};

class tMsgCPNewComponent : public tMsgCPComponent {
public:
    tMsgCPNewComponent(u32 type, tMailboxId mailbox, tComponentAddress address)
        : tMsgCPComponent(kMsgCPNewComponent, type, mailbox, address) {}
};
class tMsgCPNewPrimaryComponent : public tMsgCPComponent {
public:
    tMsgCPNewPrimaryComponent(u32 type, tMailboxId mailbox, tComponentAddress address)
        : tMsgCPComponent(kMsgCPNewPrimaryComponent, type, mailbox, address) {}
};
class tMsgCPComponentRemoved : public tMsgCPComponent {
public:
    tMsgCPComponentRemoved(u32 type, tMailboxId mailbox, tComponentAddress address)
        : tMsgCPComponent(kMsgCPComponentRemoved, type, mailbox, address) {}
};
class tMsgCPRemoteRegisterComponent : public tMsgCPComponent {
public:
    tMsgCPRemoteRegisterComponent(u32 type, tMailboxId mailbox, tComponentAddress address)
        : tMsgCPComponent(kMsgCPRemoteRegisterComponent, type, mailbox, address) {}
};

// One registered component: a node of its type's list.
class tComponentRecord : public tRefNode {
public:
    tComponentRecord(u8 precedence, tMailboxId mailbox, tComponentAddress address)
        : precedence(precedence), mailbox(mailbox), address(address) {}
    u8 precedence;
    tMailboxId mailbox;
    tComponentAddress address;
};

class tComponentServer {
public:
    static constexpr int kRemoteLinks = 8;

    tComponentServer();
    ~tComponentServer();
    tComponentServer(const tComponentServer&) = delete;
    tComponentServer& operator=(const tComponentServer&) = delete;

    // 0, or 1 for a type of 40 or more. A mailbox already registered for the type keeps
    // its one record, but the new-component notice goes out again.
    i32 RegisterComponent(u32 type, u8 precedence, tMailboxId mailbox, tComponentAddress address = {});
    // Drops the mailbox's subscriptions and every record of it, with removal notices and
    // the primary notices that follow.
    void RemoveComponent(tMailboxId mailbox);
    // The first record of the type: 0, else 1 with {0xFFFF, 0} and address 0.
    i32 FindComponent(u32 type, tMailboxId* mailbox, tComponentAddress* address);
    void CountComponents(u32 type, u16* count);
    // The record at `index` (from the first): 0, else 1 with {0xFFFF, 0}.
    i32 GetComponent(u32 type, u16 index, tMailboxId* mailbox, tComponentAddress* address);

    // New-component subscribers get a notice for each record the type already has.
    void Subscribe(u32 type, tMailboxId mailbox);
    // Primary subscribers get a notice for the present primary, if any.
    void SubscribePrimary(u32 type, tMailboxId mailbox);
    void SubscribeRemoval(u32 type, tMailboxId mailbox);
    void Unsubscribe(u32 type, tMailboxId mailbox);
    void UnsubscribePrimary(u32 type, tMailboxId mailbox);
    void UnsubscribeRemoval(u32 type, tMailboxId mailbox);

    // Registers every record again (new-component notices once more).
    void ReannounceAll();
    // Registers the component again through each active remote link (none is active in
    // this system).
    void RelayRegistration(u32 type, u8 precedence, tMailboxId mailbox, tComponentAddress address);

    // The first record's mailbox without the registry's mutex (tPackage's lookup; records
    // are only added during start-up).
    bool PeekPrimary(u32 type, tMailboxId* mailbox);

    // Test support, while nothing else uses the registry: forgets every record and
    // subscription.
    void ResetForTests();

private:
    void PostNotice(tMailboxId to, u16 id, u32 type, tMailboxId mailbox, tComponentAddress address);
    void NotifyPrimaryChange(u32 type, const tComponentRecord* before);
    tComponentRecord* First(u32 type) const;

    tRefList lists_[kComponentTypes];
    tMutex mutex_;
    tSubscriberList newSubscribers_{kComponentSubscriberCapacity};
    tSubscriberList removalSubscribers_{kComponentSubscriberCapacity};
    tSubscriberList primarySubscribers_{kComponentSubscriberCapacity};

    struct tRemoteLink {
        bool active = false;
        tMailboxId mailbox;
    };
    tRemoteLink remoteLinks_[kRemoteLinks];
    int remoteLinkCount_ = 0;
};

// The global registry, built on first use. Its first use also fills tPackage's component
// lookup; start-up calls InstallComponentRegistry (which fills it again, after a test's
// kernel reset too) before any package starts.
tComponentServer& ComponentServer();
void InstallComponentRegistry();

// Entry of the ComponentServer task (priority 255): registers its mailbox as type 1 and
// serves it for ever; no message sent to it has a handler, so each is released.
void ComponentServerTask();
