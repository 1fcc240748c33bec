// A stand-in GroupManager mailbox for the interface's posts, registered as package 10
// through the component lookup, and a look at what reached it; the settings store on a
// RAM image.
#pragma once

#include "tests/support/kernel_fixture.h"

#include "host/files/image_file_memory.h"

#include "kernel/mailbox.h"
#include "kernel/package.h"
#include "lib/text/string.h"
#include "storage/settings/data_store.h"
#include "windows/group_manager/group_manager_messages.h"

#include <optional>
#include <string>

class GroupManagerMailboxTest : public KernelFixture {
protected:
    static void SetUpTestSuite() {
        static tMemoryImageFileSystem files;
        SettingsStore().SetImage(files, "/unit/GroupManager.dat");
    }
    void SetUp() override {
        KernelFixture::SetUp();
        box_.emplace();
        Target() = box_->Id();
        SetComponentLookupHook(&LookUp);
    }
    void TearDown() override {
        SetComponentLookupHook(nullptr);
        box_.reset();
        KernelFixture::TearDown();
    }

    // The next posted message, or null when none is queued.
    tMessageRef<> Next() {
        tMessageRef<> m;
        box_->Poll(m);
        return m;
    }
    int Queued() const { return box_->Count(); }
    void Unregister() { Target() = kNoMailbox; }

    static std::string Utf8(const tString& text) {
        char out[2048];
        text.ToUtf8(out, sizeof out);
        return out;
    }

private:
    static tMailboxId& Target() {
        static tMailboxId target = kNoMailbox;
        return target;
    }
    static bool LookUp(u32 packageId, tMailboxId* mailbox) {
        if (packageId != kGroupManagerPackageId || Target() == kNoMailbox) return false;
        *mailbox = Target();
        return true;
    }

    std::optional<tMailbox> box_;
};
