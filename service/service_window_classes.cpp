/*
 * Makes MakeTestPage the window maker for the pair 0, 1.
 */
#include "service/service_window_classes.h"

#include "service/test_page/test_page.h"
#include "windows/window_factory/window_classes.h"

void InstallServiceWindowClasses() {
    OverrideWindowClassMaker(0, 1, &MakeTestPage);
}
