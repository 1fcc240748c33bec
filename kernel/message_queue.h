// A first-in, first-out queue of reference-counted items linked through two counted
// links inside each item, so queueing never allocates. The owner holds the kernel lock
// (or its own package lock) around Push, Pop and Clear; every link change takes the
// kernel lock on its own as counted references do.
//
// `Links` names the item's links: Next(item) and Previous(item) return references to its
// two tCountedRef members. Messages use their header's next and previous.
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/message.h"

template <class T>
struct tMemberLinks {
    static auto& Next(T& item) { return item.next; }
    static auto& Previous(T& item) { return item.previous; }
};

template <class T, tDeleter Deleter, class Links = tMemberLinks<T>>
class tQueue {
public:
    using tRef = tCountedRef<T, Deleter>;

    tQueue() = default;
    ~tQueue() { Clear(); }
    tQueue(const tQueue&) = delete;
    tQueue& operator=(const tQueue&) = delete;

    void Push(T* item) {
        Links::Previous(*item).Assign(tail_.Get());
        Links::Next(*item).Reset();
        if (tail_) Links::Next(*tail_).Assign(item);
        else head_.Assign(item);
        tail_.Assign(item);
        ++count_;
    }

    // Hands out the first item (null when empty); the caller owns the reference.
    template <class U>
    void Pop(tCountedRef<U, Deleter>& out) {
        tRef first = head_;
        if (!first) {
            out.Reset();
            return;
        }
        head_ = Links::Next(*first);
        Links::Next(*first).Reset();
        if (head_) Links::Previous(*head_).Reset();
        else tail_.Reset();
        --count_;
        first.MoveTo(out);
    }

    // Releases every item, breaking the chain from the tail so that each item is freed by
    // its own last release without recursing through its neighbours.
    void Clear() {
        while (tail_) {
            T* item = tail_.Get();
            tRef keep(item);
            Links::Next(*item).Reset();
            tail_ = Links::Previous(*item);
            Links::Previous(*item).Reset();
        }
        head_.Reset();
        count_ = 0;
    }

    T* First() const { return head_.Get(); }
    u16 Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

private:
    u16 count_ = 0;
    tRef head_;
    tRef tail_;
};

using tMessageQueue = tQueue<tMessage, DeleteMessage>;
