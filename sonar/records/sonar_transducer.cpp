// Records 70 and 72: choosing a transducer moves the frequencies to ones it offers.
#include "sonar/records/interface_sonar.h"

#include "sonar/records/sonar_record_hooks.h"
#include "sonar/records/sonar_record_io.h"
#include "sonar/records/transducer_table.h"

namespace {

// Uses the server's state when the hook supplies one, else a static local. The result is a live
// reference, so ApplyTransducer takes it with the lock held.
tSonarTransducerState& TransducerState() {
    static tSonarTransducerState own;
    const tSonarRecordHooks& hooks = SonarRecordHooks();
    tSonarTransducerState* server = hooks.transducerState ? hooks.transducerState() : nullptr;
    return server ? *server : own;
}

// Works in two stages: the alternate index changes under the server lock, then record 5 is
// corrected after its release.
void ApplyTransducer(u32 id) {
    const tSonarRecordHooks& hooks = SonarRecordHooks();
    if (hooks.lockServer) hooks.lockServer();
    tSonarTransducerState& state = TransducerState();
    // Choosing the id already in use changes nothing: record 5 is not rewritten and optionsChanged
    // is not called.
    if (state.transducerId == id) {
        if (hooks.unlockServer) hooks.unlockServer();
        return;
    }
    state.transducerId = id;
    const u32 mask = FindTransducer(id).channelMask;
    const u32 previous = state.alternateIndex;
    // Going from index 0 to id 5 (mask 0x4) finds bit 0 clear, so the index becomes
    // FrequencyRow(2); an index still offered is kept.
    if (!OffersFrequency(mask, previous)) state.alternateIndex = FirstOfferedFrequency(mask);
    if (state.alternateIndex != previous)
        for (int i = 0; i < 2; ++i) state.previousFrequency[i] = state.presentFrequency[i];
    const u32 alternate = state.alternateIndex;
    // Record 5's write hands it to the server, which takes the mutex again.
    if (hooks.unlockServer) hooks.unlockServer();

    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord5 receiver;
    tInterfaceSonar::GetRecord5(preset, &receiver);
    // Each index is checked on its own, so one may stay while the other takes the copy made under
    // the lock.
    if (!OffersFrequency(mask, receiver.b)) receiver.b = alternate;
    if (!OffersFrequency(mask, receiver.c)) receiver.c = alternate;
    tInterfaceSonar::SetRecord5(preset, receiver, 0);
    if (hooks.optionsChanged) hooks.optionsChanged();
}

} // namespace

void tInterfaceSonar::SetRecord70(u32 transducerId) {
    PutSonarRecord(kSonarTransducerApplyRecord, 0, transducerId, EncodeWord);
    ApplyTransducer(transducerId);
}

void tInterfaceSonar::GetRecord72(u32* transducerId) {
    if (!transducerId) return;
    *transducerId = 0;
    GetSonarRecord(kSonarTransducerRecord, 0, *transducerId, EncodeWord, DecodeWord);
}

void tInterfaceSonar::SetRecord72(u32 transducerId, u8 notify) {
    PutSonarRecord(kSonarTransducerRecord, 0, transducerId, EncodeWord, &notify);
    ApplyTransducer(transducerId);
}

// Clears bit 7 alone: 0x85 selects id 5.
void tInterfaceSonar::SetRecord72Masked(u32 transducerId, u8 notify) { SetRecord72(transducerId & ~0x80u, notify); }
