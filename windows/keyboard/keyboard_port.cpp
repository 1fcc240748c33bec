// The window layer's keyboard port: a text edit's request opens tWndKeyboard over
// whatever the GroupManager shows, on its screen and owner lock.
#include "windows/group_manager/group_manager.h"
#include "windows/keyboard/keyboard.h"
#include "windows/window/window_factory_port.h"

namespace {

class tWindowKeyboardPort final : public tKeyboardPort {
public:
    bool Open(const tKeyboardRequest& request) override {
        return tWndKeyboard::Open(request, GroupManager().OwnerLock(), GroupManager().Screen(), WindowFactory());
    }
};

constinit tWindowKeyboardPort gPort;

} // namespace

void InstallWindowKeyboard() { InstallKeyboardPort(&gPort); }
