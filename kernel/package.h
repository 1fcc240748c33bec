// The base of every package's client object, built on the caller's stack with the
// package id: it finds the package's mailbox in the component registry and owns a reply
// mailbox for requests.
#pragma once

#include "kernel/kernel_results.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"

// Finds the mailbox of the first component registered for a package id; false when
// none is. The component registry installs it; until then no package is found.
using tComponentLookup = bool (*)(u32 packageId, tMailboxId* mailbox);
void SetComponentLookupHook(tComponentLookup lookup);

// The posting time-out of the packages' calls, and "no limit" for requests.
inline constexpr u32 kPostTimeoutMs = 12000;

class tPackage {
public:
    explicit tPackage(u32 packageId);
    virtual ~tPackage() = default;
    tPackage(const tPackage&) = delete;
    tPackage& operator=(const tPackage&) = delete;

    // Posts the request to the package's mailbox and waits up to `timeoutMs` for the
    // answer, which is accepted (0) only with this package's id and `answerId`; else 10300.
    // Other results: those of Post, 10100 when no answer was queued. After any failure the
    // reply mailbox gets a new id, so a late answer is refused. The caller's reference to
    // the request is released in every case. Refused inside interrupts.
    template <class T>
    i32 Request(tMessageRef<T>& request, u16 answerId, tMessageRef<>& answer, u32 timeoutMs) {
        i32 result = RequestCore(request.Get(), answerId, answer, timeoutMs);
        request.Reset();
        return result;
    }

    bool IsAvailable() const { return unavailable == 0; }

    u32 unavailable = 0;
    u32 packageId;
    tMailboxId packageMailbox = kNoMailbox;
    tMailbox replyMailbox;
    tMailboxId replyMailboxId;

private:
    i32 RequestCore(tCertifiedMessage* request, u16 answerId, tMessageRef<>& answer,
                    u32 timeoutMs);
};
