// The ready gate: the factory waits for DataStorage, Graphics and the GroupManager. Once
// all three told it, it reads its settings, writes the default pages and has the
// GroupManager open the first group. The GroupManager's flag is cleared by that, so
// another GroupManager notice runs the sequence again.
#include "graphics/images/image_loader.h"
#include "kernel/trace.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window_factory/default_pages.h"
#include "windows/window_factory/window_factory_server.h"

void tWindowFactoryServer::OnComponentReady(u32 type) {
    if (!active_) return;
    bool run = false;
    {
        tMutexGuard lock(mutex_);
        switch (type) {
        case kReadyDataStorage: dataStorageReady_ = 1; break;
        case kReadyGraphics: graphicsReady_ = 1; break;
        case kReadyGroupManager: groupManagerReady_ = 1; break;
        default: return;
        }
        run = dataStorageReady_ && graphicsReady_ && groupManagerReady_;
        if (run) groupManagerReady_ = 0;
    }
    // The graphic resources: the built-in images (loading them again replaces them).
    if (type == kReadyGraphics && LoadBuiltInImages() != 0) DbgPrintf("window factory: images not loaded");
    if (run) RunReadySequence();
}

void tWindowFactoryServer::RunReadySequence() {
    tWindowFactorySettings settings;
    LoadWindowFactorySettings(settings);
    SetSettings(settings);
    if (const u32 r = RestoreDefaultPages(false); r != 0) DbgPrintf("default pages not stored (%u)", unsigned(r));
    tInterfaceGroupManager().OpenFirstGroup();
}
