/*
 * Keeps one list of component records per type and posts messages to subscribers when a list gains
 * a record, loses one or gets a different first record. Registration and removal note the first
 * record, change the list, then have NotifyPrimaryChange compare. They and the subscription calls
 * go through tRegistryLock, whereas PeekPrimary, reached through the lookup hook, uses just the
 * kernel lock. The task at the end registers a mailbox for the registry itself and drains it.
 */
#include "kernel/component_server.h"

#include "kernel/global_object.h"
#include "kernel/kernel_globals.h"

#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/task.h"

namespace {

// Holds the registry's mutex when the caller may take it (a task, or anyone before the
// kernel runs); the registry's work runs either way.
class tRegistryLock {
public:
    // Remembers whether Lock succeeded, so that the destructor gives back only a mutex this object
    // took.
    explicit tRegistryLock(tMutex& m) : m_(m), locked_(m.Lock()) {}
    ~tRegistryLock() {
        if (locked_) m_.Unlock();
    }
    tRegistryLock(const tRegistryLock&) = delete;
    tRegistryLock& operator=(const tRegistryLock&) = delete;

private:
    tMutex& m_;
    bool locked_;
};

// The unchecked cast holds because RegisterComponent, the one place that inserts into lists_, adds
// only tComponentRecord nodes. Null stays null, which First relies on for a type without records.
tComponentRecord* AsRecord(tRefNode* node) { return static_cast<tComponentRecord*>(node); }

bool LookupComponent(u32 packageId, tMailboxId* mailbox) {
    return ComponentServer().PeekPrimary(packageId, mailbox);
}

} // namespace

tComponentServer::tComponentServer() = default;
tComponentServer::~tComponentServer() = default;

tComponentRecord* tComponentServer::First(u32 type) const { return AsRecord(lists_[type].First()); }

// Builds the common base message for each kind of notice, so a receiver must tell them apart by id
// and not by C++ class. Neither failure is reported, and the registry change behind the notice
// stands.
void tComponentServer::PostNotice(tMailboxId to, u16 id, u32 type, tMailboxId mailbox, tComponentAddress address) {
    tMessageRef<tMsgCPComponent> notice;
    if (!NewMessage(notice, id, type, mailbox, address)) return; // heap exhausted: dropped
    (void)tMailboxRegistry::Post(to, notice, kPostTimeoutMs);  // a failed post is dropped
}

// `before` is compared by address and never dereferenced, because RemoveComponent passes a record
// that may just have left the list. When the last record of a type goes, subscribers still get a
// notice, carrying kNoMailbox and an empty address.
void tComponentServer::NotifyPrimaryChange(u32 type, const tComponentRecord* before) {
    tComponentRecord* now = First(type);
    if (now == before) return;
    tMailboxId mailbox = now ? now->mailbox : kNoMailbox;
    tComponentAddress address = now ? now->address : tComponentAddress{};
    for (i16 i = 0; i < primarySubscribers_.Count(); ++i) {
        const tSubscriberEntry& s = primarySubscribers_.At(i);
        if (s.code == type) PostNotice(s.mailbox, kMsgCPNewPrimaryComponent, type, mailbox, address);
    }
}

i32 tComponentServer::RegisterComponent(u32 type, u8 precedence, tMailboxId mailbox, tComponentAddress address) {
    if (type >= kComponentTypes) return 1;
    tRegistryLock lock(mutex_);
    tRefList& list = lists_[type];
    tComponentRecord* before = First(type);

    bool known = false;
    // A mailbox counts as known within this type only; the same mailbox may hold records under
    // several types.
    for (tRefNode* n = list.Next(nullptr); n; n = list.Next(n)) known |= AsRecord(n)->mailbox == mailbox;
    if (!known) {
        tComponentRecord* record = new tComponentRecord(precedence, mailbox, address);
        if (!record) return 1; // heap exhausted: not registered
        tRefNode* position = nullptr;
        // Stops at the first record whose precedence is not larger. With 200, 128, 100 in the
        // list, a new 128 goes before the old 128, giving 200, 128 (new), 128, 100.
        for (tRefNode* n = list.Next(nullptr); n; n = list.Next(n)) {
            if (AsRecord(n)->precedence <= precedence) {
                position = n;
                break;
            }
        }
        list.InsertBefore(position, record);
    }
    // Runs for a known mailbox too, which is what ReannounceAll depends on.
    for (i16 i = 0; i < newSubscribers_.Count(); ++i) {
        const tSubscriberEntry& s = newSubscribers_.At(i);
        if (s.code == type) PostNotice(s.mailbox, kMsgCPNewComponent, type, mailbox, address);
    }
    NotifyPrimaryChange(type, before);
    TaskLoopHook(i32(type));
    return 0;
}

void tComponentServer::RemoveComponent(tMailboxId mailbox) {
    tRegistryLock lock(mutex_);
    // Subscriptions go first, so the leaving mailbox is not sent notices about its own removal.
    newSubscribers_.RemoveMailbox(mailbox);
    removalSubscribers_.RemoveMailbox(mailbox);
    primarySubscribers_.RemoveMailbox(mailbox);
    for (u32 type = 0; type < kComponentTypes; ++type) {
        tRefList& list = lists_[type];
        tRefNode* n = list.Next(nullptr);
        while (n) {
            tComponentRecord* record = AsRecord(n);
            // Steps on before the record can be unlinked, since its own link is no use afterwards.
            n = list.Next(n);
            if (!(record->mailbox == mailbox)) continue;
            // Taken afresh for each removal: if the leaving record is the first, the next one
            // becomes primary and is announced; if it stood further back, no primary notice
            // follows.
            tComponentRecord* before = First(type);
            for (i16 i = 0; i < removalSubscribers_.Count(); ++i) {
                const tSubscriberEntry& s = removalSubscribers_.At(i);
                if (s.code == type) PostNotice(s.mailbox, kMsgCPComponentRemoved, type, mailbox, record->address);
            }
            // Keep the walk's next node alive while the record leaves.
            tRefNode* keep = nullptr;
            tRefNode::Assign(keep, n);
            list.Remove(record);
            NotifyPrimaryChange(type, before);
            tRefNode::Assign(keep, nullptr);
        }
    }
}

// Both outputs are set before the first check, so they hold defined values on every failure path.
i32 tComponentServer::FindComponent(u32 type, tMailboxId* mailbox, tComponentAddress* address) {
    *mailbox = kNoMailbox;
    *address = tComponentAddress{};
    if (type >= kComponentTypes) return 1;
    tRegistryLock lock(mutex_);
    tComponentRecord* first = First(type);
    if (!first) return 1;
    *mailbox = first->mailbox;
    *address = first->address;
    return 0;
}

void tComponentServer::CountComponents(u32 type, u16* count) {
    *count = 0;
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    *count = u16(lists_[type].Count());
}

// Index 0 is the primary, the same record FindComponent gives. An index at or past the count runs
// off the list and returns 1.
i32 tComponentServer::GetComponent(u32 type, u16 index, tMailboxId* mailbox, tComponentAddress* address) {
    *mailbox = kNoMailbox;
    *address = tComponentAddress{};
    if (type >= kComponentTypes) return 1;
    tRegistryLock lock(mutex_);
    const tRefList& list = lists_[type];
    u16 i = 0;
    for (tRefNode* n = list.Next(nullptr); n; n = list.Next(n), ++i) {
        if (i == index) {
            *mailbox = AsRecord(n)->mailbox;
            *address = AsRecord(n)->address;
            return 0;
        }
    }
    return 1;
}

void tComponentServer::Subscribe(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    if (!newSubscribers_.Add(type, mailbox)) return; // full: refused silently
    const tRefList& list = lists_[type];
    // Replayed under the same lock as the Add, so that a registration by another task is either
    // already in the list here or finds the new subscriber afterwards.
    for (tRefNode* n = list.Next(nullptr); n; n = list.Next(n)) {
        PostNotice(mailbox, kMsgCPNewComponent, type, AsRecord(n)->mailbox, AsRecord(n)->address);
    }
}

void tComponentServer::SubscribePrimary(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    if (!primarySubscribers_.Add(type, mailbox)) return;
    if (tComponentRecord* first = First(type)) {
        PostNotice(mailbox, kMsgCPNewPrimaryComponent, type, first->mailbox, first->address);
    }
}

// Nothing is replayed here, unlike the other two subscriptions: removals that came earlier are not
// reported.
void tComponentServer::SubscribeRemoval(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    removalSubscribers_.Add(type, mailbox);
}

void tComponentServer::Unsubscribe(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    newSubscribers_.Remove(type, mailbox);
}

void tComponentServer::UnsubscribePrimary(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    primarySubscribers_.Remove(type, mailbox);
}

void tComponentServer::UnsubscribeRemoval(u32 type, tMailboxId mailbox) {
    if (type >= kComponentTypes) return;
    tRegistryLock lock(mutex_);
    removalSubscribers_.Remove(type, mailbox);
}

void tComponentServer::ReannounceAll() {
    struct tCopy {
        u32 type;
        u8 precedence;
        tMailboxId mailbox;
        tComponentAddress address;
    };
    tRegistryLock lock(mutex_);
    u32 total = 0;
    for (const tRefList& list : lists_) total += u32(list.Count());
    if (total == 0) return;
    // The records are copied first so that no list is being walked while RegisterComponent works
    // on it. If the copy cannot be allocated, nothing is announced.
    tArray<tCopy> copies;
    if (!copies.Allocate(total)) return;
    u32 k = 0;
    for (u32 type = 0; type < kComponentTypes; ++type) {
        for (tRefNode* n = lists_[type].Next(nullptr); n; n = lists_[type].Next(n)) {
            *copies.At(k++) = tCopy{type, AsRecord(n)->precedence, AsRecord(n)->mailbox, AsRecord(n)->address};
        }
    }
    for (u32 i = 0; i < k; ++i) {
        const tCopy& c = *copies.At(i);
        // Each mailbox is already known for its type, so this adds no record and leaves the
        // primary as it was; only the new-component notices go out.
        RegisterComponent(c.type, c.precedence, c.mailbox, c.address);
    }
}

// The notice has no field for the precedence. The type needs no range check because it is only
// passed on and does not index lists_.
void tComponentServer::RelayRegistration(u32 type, u8 precedence, tMailboxId mailbox, tComponentAddress address) {
    (void)precedence;
    tRegistryLock lock(mutex_);
    for (int i = 0; i < remoteLinkCount_; ++i) {
        if (remoteLinks_[i].active) PostNotice(remoteLinks_[i].mailbox, kMsgCPRemoteRegisterComponent, type, mailbox, address);
    }
}

// On failure `mailbox` is left untouched, unlike in FindComponent, so callers must test the result
// before using it.
bool tComponentServer::PeekPrimary(u32 type, tMailboxId* mailbox) {
    if (type >= kComponentTypes) return false;
    tKernelLockGuard guard; // a consistent read of the first node
    tComponentRecord* first = First(type);
    if (!first) return false;
    *mailbox = first->mailbox;
    return true;
}

// Clears the lists directly, so no removal or primary notices are posted.
void tComponentServer::ResetForTests() {
    // Test support between scenarios: nothing else uses the registry then.
    for (tRefList& list : lists_) list.Clear();
    newSubscribers_.Clear();
    removalSubscribers_.Clear();
    primarySubscribers_.Clear();
}

namespace {
// Destroyed only by RunGlobalDestructors, when no task can use it any more.
constinit tGlobal<tComponentServer> gComponentServer{"component registry"};
} // namespace

void BuildComponentRegistry() {
    gComponentServer.Build();
    // Set after the build, because LookupComponent goes straight to the registry object.
    SetComponentLookupHook(LookupComponent);
}

tComponentServer& ComponentServer() { return *gComponentServer; }

void InstallComponentRegistry() {
    (void)ComponentServer();
    SetComponentLookupHook(LookupComponent);
}

void ComponentServerTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) return;
    ComponentServer().RegisterComponent(kComponentServerPackageId, kDefaultComponentPrecedence, mailbox->Id());
    TaskLoopHook(-1);
    for (;;) {
        // Declared inside the loop so that each message's reference is dropped before the next
        // wait.
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0) continue;
        // Messages of package 1 (ids 0..13 and 10000..10003) have no handler here: each
        // is released unhandled.
    }
}
