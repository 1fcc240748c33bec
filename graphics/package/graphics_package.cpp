#include "graphics/package/graphics_package.h"

#include "host/startup/package_row_placeholder.h"
#include "kernel/mailbox.h"
#include "kernel/trace.h"

namespace {

// The graphics server is a static object built by the global initializers; nothing is
// left to start when the package starts.
void StartGraphicsServer() {}

} // namespace

void GraphicsEntry(tPackageStartRecord& record) {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("No memory for the package mailbox of package %u", unsigned(kGraphicsPackageId));
        return;
    }
    if (record.sharedMailbox) mailbox->RedirectTo(record.sharedMailbox->Id());
    record.slot = mailbox->Id().slot;
    record.handler = nullptr;
    StartGraphicsServer();
    RegisterPackageMailbox(kGraphicsPackageId, mailbox->Id());
}
