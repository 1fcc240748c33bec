// A whole unit showing a page of test windows, driven by bytes: key presses and releases
// through the front end, GroupManager messages of every code, idle runs and timer passes
// on the virtual clock. After each input every key is released and the unit is put back
// to its page: no key may stay held, and the heap must be back at the quiet unit's
// baseline. A unit that powered off is shut down (the heap back to where it was before
// its boot, but for what every boot leaves) and booted again.
//
// The unit is booted once per process: booting one per input would cost far more than
// the input.
#include "booted_unit.h"
#include "fuzz_input.h"

#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "tests/support/unit_harness.h"
#include "tests/support/unit_test_windows.h"
#include "windows/group_manager/group_manager_core.h"

#include <cstdlib>

namespace {

constexpr int kMaxSteps = 64;
constexpr const char* kStatusTexts[] = {"Low Battery", "Sensor Lost"};

class tFuzzUnit {
public:
    tFuzzUnit() {
        // The heap a boot leaves behind once shut down (the abandoned tasks' frames),
        // measured after a first boot made what a process keeps.
        Check(Boot());
        ShutDown();
        const u32 before = HeapInUse();
        Check(Boot());
        ShutDown();
        bootResidue_ = HeapInUse() - before;
        Check(Boot());
    }

    void Run(tFuzzInput& in) {
        for (int step = 0; step < kMaxSteps && !in.AtEnd(); ++step) {
            switch (in.Byte() % 8) {
            case 0:
            case 1: unit_.Press(Key(in)); break;
            case 2: unit_.Release(Key(in)); break;
            case 3: Check(unit_.RunFor(10u * (1u + in.Byte() % 50))); break;
            case 4: Check(unit_.Idle()); break;
            case 5:
            case 6: SendMessage(in); break;
            default: {
                const i32 key = Key(in);
                Check(unit_.Click(key, 50u * (in.Byte() % 8)));
                break;
            }
            }
        }
        ReleaseEveryKey();
        for (const tSkinKeyRow& row : kSkinKeys) Check(!GroupManager().Core()->KeyHeld(u32(row.keyCode)));
        if (unit_.PoweredOff()) {
            // Another unit: this one is gone (every key was released first).
            const u32 before = bootHeap_;
            ShutDown();
            Check(HeapInUse() - before == bootResidue_);
            Check(Boot());
            return;
        }
        BackToThePage();
        Check(unit_.HeapInUse() == quietHeap_);
    }

    void ShutDown() {
        SetWindowFactory(nullptr);
        unit_.ShutDown();
    }

private:
    static u32 HeapInUse() { return HeapBytesInUse(); }

    // A fresh unit showing the test page, its heap in use measured once it is quiet.
    bool Boot() {
        bootHeap_ = HeapInUse();
        if (!unit_.Boot()) return false;
        SetWindowFactory(&factory_);
        bool stored = false;
        if (!unit_.RunOnTask([&] { stored = StoreUnitTestPage(); }) || !stored) return false;
        if (!BackToThePage()) return false;
        quietHeap_ = unit_.HeapInUse();
        return GroupManager().Core() && GroupManager().Core()->GroupWindowCount() == 2;
    }

    // Every key up, run to idle (a release on a key that is not down changes nothing).
    void ReleaseEveryKey() {
        for (const tSkinKeyRow& row : kSkinKeys) unit_.Release(row.keyCode);
        Check(unit_.Idle());
    }

    // What the messages changed set back, the page registry loaded, the page opened
    // afresh, and half a second for the deferred redraw and the blink.
    bool BackToThePage() {
        Send<tMsgGMExitStandby>();
        Send<tMsgGMCloseAllWindows>();
        for (const char* text : kStatusTexts) Send<tMsgGMRemoveSystemStatusMessage>(text);
        Send<tMsgGMSetSoundOptions>(tSoundOptionWords{});
        Send<tMsgGMSetToolTipOptions>(u8(1));
        Send<tMsgGMSetInitialSetupComplete>(u8(0));
        Send<tMsgGMOptionsChanged>();
        // The first group's opening loads the page registry from the whole store (the
        // default pages and the test page), as an input's own may have done.
        Send<tMsgGMOpenFirstGroup>();
        Send<tMsgGMOpenGroup>(kUnitTestGroup, 0u);
        return unit_.RunFor(500);
    }

    static i32 Key(tFuzzInput& in) { return kSkinKeys[in.Byte() % kSkinKeyCount].keyCode; }

    static tWindowIdentity Window(tFuzzInput& in) {
        switch (in.Byte() % 5) {
        case 0: return kUnitTestPanes[0];
        case 1: return kUnitTestPanes[1];
        case 2: return tGroupManagerCore::kPowerWindow;
        case 3: return {3, 1}; // no class makes it
        default: return {1, 100u + in.Byte() % 3};
        }
    }

    template <class T, class... A> void Send(A&&... args) {
        unit_.AsInterrupt([&] {
            tMessageRef<T> m;
            if (NewMessage(m, std::forward<A>(args)...)) tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
        });
    }

    void SendMessage(tFuzzInput& in) {
        const u16 code = u16(in.Byte() % 40);
        switch (code) {
        case kMsgGMOpenFirstGroup: Send<tMsgGMOpenFirstGroup>(); break;
        case kMsgGMOpenGroup: Send<tMsgGMOpenGroup>(in.Flag() ? kUnitTestGroup : u32(in.Byte()), u32(in.Byte() % 3)); break;
        case kMsgGMOpenWindow: Send<tMsgGMOpenWindow>(Window(in), tWindowParamsRef()); break;
        case kMsgGMOpenDataWindow: Send<tMsgGMOpenDataWindow>(Window(in), tDeviceDataIdent{}); break;
        case kMsgGMAddWindow: Send<tMsgGMAddWindow>(Window(in), tHandle(), u8(in.Flag())); break; // no window
        case kMsgGMCloseWindow: Send<tMsgGMCloseWindow>(Window(in)); break;
        case kMsgGMCloseAllWindows: Send<tMsgGMCloseAllWindows>(); break;
        case kMsgGMSetWindowVisible: Send<tMsgGMSetWindowVisible>(Window(in), u8(in.Flag())); break;
        case kMsgGMSetAllWindowsVisible: Send<tMsgGMSetAllWindowsVisible>(u8(in.Flag())); break;
        case kMsgGMSelectFocusedWindow: Send<tMsgGMSelectFocusedWindow>(); break;
        case kMsgGMSelectWindowForReprogram: Send<tMsgGMSelectWindowForReprogram>(u16(in.Byte()), u16(in.Byte())); break;
        case kMsgGMRequestRedraw: Send<tMsgGMRequestRedraw>(u32(in.Byte() % 4)); break;
        case kMsgGMSetSoundOptions: Send<tMsgGMSetSoundOptions>(tSoundOptionWords{{in.Raw(), in.Raw(), in.Raw()}}); break;
        case kMsgGMKeyFlutter: Send<tMsgGMKeyFlutter>(); break;
        case kMsgGMOptionsChanged: Send<tMsgGMOptionsChanged>(); break;
        case kMsgGMSetKeyRepeat: {
            const tWindowIdentity window = Window(in);
            const u32 key = in.Byte() % 16;
            const u8 enable = u8(in.Flag());
            Send<tMsgGMSetKeyRepeat>(window, key, enable, 4u * in.Byte());
            break;
        }
        case kMsgGMAllowDiagonalKeys: Send<tMsgGMAllowDiagonalKeys>(Window(in), u8(in.Flag())); break;
        case kMsgGMSetToolTipOptions: Send<tMsgGMSetToolTipOptions>(u8(in.Flag())); break;
        case kMsgGMProcessKeyCommand: Send<tMsgGMProcessKeyCommand>(u32(in.Byte() % 16)); break;
        case kMsgGMShutDown: Send<tMsgGMShutDown>(); break;
        case kMsgGMEnterStandby: Send<tMsgGMEnterStandby>(); break;
        case kMsgGMExitStandby: Send<tMsgGMExitStandby>(); break;
        case kMsgGMSetLanguage: Send<tMsgGMSetLanguage>(u32(in.Byte())); break;
        case kMsgGMSetInitialSetupComplete: Send<tMsgGMSetInitialSetupComplete>(u8(in.Flag())); break;
        case kMsgGMKeyBeep: Send<tMsgGMKeyBeep>(); break;
        case kMsgGMCycleFocusedWindow: Send<tMsgGMCycleFocusedWindow>(); break;
        case kMsgGMRedrawWindow: {
            tWindowResourceId window;
            window.id = u16(in.Flag() ? in.Byte() % 4 : 0xFFFF);
            window.index = u16(in.Byte() % 4);
            window.word = in.Byte();
            Send<tMsgGMRedrawWindow>(window, u32(in.Byte() % 4));
            break;
        }
        case kMsgGMSendBuildContextMenuWindowCommand: Send<tMsgGMSendBuildContextMenuWindowCommand>(); break;
        case kMsgGMUpdateSystemStatus: {
            const char* text = kStatusTexts[in.Byte() % 2];
            Send<tMsgGMUpdateSystemStatus>(text, in.Raw());
            break;
        }
        case kMsgGMRemoveSystemStatusMessage: Send<tMsgGMRemoveSystemStatusMessage>(kStatusTexts[in.Byte() % 2]); break;
        case kMsgGMSetVoiceFile: Send<tMsgGMSetVoiceFile>("voice.dat"); break;
        default: Send<tMessage>(kGroupManagerPackageId, code); break; // code 4, codes of 32 and more
        }
    }

    tUnitHarness unit_;
    tUnitTestWindowFactory factory_;
    u32 bootHeap_ = 0;
    u32 bootResidue_ = 0;
    u32 quietHeap_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunOnBootedUnit<tFuzzUnit>(data, size); }
