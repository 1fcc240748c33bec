#include "services/audio/audio_object.h"

#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

bool tAudioSequence::Append(tAudioObject* node) {
    if (!node) return false;
    if (nodes_.Count() >= kMaxNodes) {
        // Nobody holds the fresh node yet: one counted hold and release frees it.
        KernelLock();
        AddRef(node);
        ReleaseRef(node, DeleteRefNode);
        return false;
    }
    nodes_.Append(node);
    return true;
}

tAudioSequenceRef NewAudioSequence() {
    tAudioSequenceRef ref;
    ref.Assign(new tAudioSequence);
    return ref;
}
