// Subscriber lists over real mailboxes on a fresh kernel, and helpers to take the
// notices a mailbox received.
#pragma once

#include "tests/support/kernel_fixture.h"

#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "sonar/messages/sonar_subscriber_lists.h"

#include <memory>
#include <vector>

namespace sonartest {

// Every message queued at `box`, first first.
inline std::vector<tMessageRef<>> Drain(tMailbox& box) {
    std::vector<tMessageRef<>> out;
    tMessageRef<> m;
    while (box.Poll(m) == 0) out.push_back(m);
    return out;
}

// The message as the notice class of message id `id`; fails the test for another.
template <class T>
const T& As(const tMessageRef<>& m, u16 id) {
    EXPECT_EQ(m->packageId, kMsgSNPackageId);
    EXPECT_EQ(m->messageId, id);
    return *static_cast<const T*>(m.Get());
}

class SonarMessages : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        heapBefore_ = HeapBytesInUse();
        lists_ = std::make_unique<tSonarSubscriberLists>();
    }
    void TearDown() override {
        lists_.reset();
        boxes_.clear();
        if (checkHeap_) {
            EXPECT_EQ(HeapBytesInUse(), heapBefore_) << "lists, payloads and notices are freed";
        }
        KernelFixture::TearDown();
    }

    tMailbox& NewBox() {
        boxes_.push_back(std::make_unique<tMailbox>());
        return *boxes_.back();
    }

    std::unique_ptr<tSonarSubscriberLists> lists_;
    bool checkHeap_ = true; // off for tests whose tasks the kernel reset frees
    std::vector<std::unique_ptr<tMailbox>> boxes_;

private:
    u32 heapBefore_ = 0;
};

} // namespace sonartest
