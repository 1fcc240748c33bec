// Added by ff_build_unit_globals (cmake/Firmware.cmake) to programs that use the unit's
// libraries without the emulator's initializer list: builds the global objects of the
// program's layer and those below it before main(). FF_BUILD_LAYER_GLOBALS holds the calls.
#include "graphics/graphics_globals.h"
#include "host/host_globals.h"
#include "kernel/kernel_globals.h"
#include "lib/lib_globals.h"
#include "factory/tests_package/tests_package.h"
#include "services/services_globals.h"
#include "storage/storage_globals.h"
#include "windows/mode_server/page_registry.h"

namespace {

[[maybe_unused]] const bool gUnitGlobalsBuilt = [] {
    FF_BUILD_LAYER_GLOBALS
    return true;
}();

} // namespace
