// Messages: reference-counted heap objects that packages post to each other's
// mailboxes. A message id of 10000 or more marks a request that expects an answer; such
// a message must be a tCertifiedMessage, which carries the mailbox the answer goes to.
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/mailbox_id.h"
#include "kernel/types.h"

#include <new>
#include <utility>

class tMessage;

// The deleter of every message: runs the message's virtual destructor and frees it.
void DeleteMessage(void* p);

template <class T = tMessage>
using tMessageRef = tCountedRef<T, DeleteMessage>;

// Message ids from here on are requests that wait for an answer.
inline constexpr u16 kFirstRequestId = 10000;

class tMessage : public tHeapObject {
public:
    tMessage(u32 packageId, u16 messageId) : packageId(packageId), messageId(messageId) {}
    // A class that wants its receivers to check what they got before reading its fields
    // tells its size here (`sizeof` of itself).
    tMessage(u32 packageId, u16 messageId, u16 objectBytes)
        : packageId(packageId), messageId(messageId), objectBytes_(objectBytes) {}
    virtual ~tMessage() = default;
    tMessage(const tMessage&) = delete;
    tMessage& operator=(const tMessage&) = delete;

    bool IsRequest() const { return messageId >= kFirstRequestId; }
    // The size its class told (0 for one that told nothing): a receiver that finds a
    // size other than that of the class the id names must not read it as that class.
    u16 ObjectBytes() const { return objectBytes_; }
    bool IsCertified() const { return certified_; }

    u32 packageId;
    u16 messageId;
    u16 postedToSlot = kNoMailboxSlot; // written by Post: the slot before any redirect
    tMessageRef<> next;                // queue links (tMessageQueue)
    tMessageRef<> previous;

protected:
    bool certified_ = false;

private:
    u16 objectBytes_ = 0;
};

// A request: the sender waits for the answer in the reply mailbox.
class tCertifiedMessage : public tMessage {
public:
    tCertifiedMessage(u32 packageId, u16 messageId) : tMessage(packageId, messageId) {
        certified_ = true;
    }
    tMailboxId replyTo;
};

// The error answer, and what a receiver finds when its wait timed out (code 10002).
class tMessageError : public tMessage {
public:
    explicit tMessageError(i32 code = 0) : tMessage(0, 0), errorCode(code) {}
    i32 errorCode;
};

// Makes a message in the firmware heap and holds it in `out` (dropping what `out` held).
// False, with `out` null, when the heap is exhausted.
template <class T, class... Args>
bool NewMessage(tMessageRef<T>& out, Args&&... args) {
    T* m = new T(std::forward<Args>(args)...);
    out.Assign(m);
    return m != nullptr;
}

// True for the time-out / error answer shape (package 0, message 0).
inline bool IsErrorMessage(const tMessage* m) { return m && m->packageId == 0 && m->messageId == 0; }
