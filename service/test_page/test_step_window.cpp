/*
 * Gives step windows their 480 by 480 size and ends a step when Exit is released.
 */
#include "service/test_page/test_step_window.h"

namespace {
constexpr u32 kScreenSize = 480;
constexpr u32 kScreenPacked = kScreenSize | kScreenSize << 16;
} // namespace

tTestStepWindow::tTestStepWindow(tWindow& parent, const tWindowIdentity& identity)
    : tWindow(parent, identity, 0, kScreenPacked, 0, 1) {}

void tTestStepWindow::OnExitKey(u8 pressed) {
    if (!pressed) Leave();
}

void tTestStepWindow::Leave() {
    // Asked for before Close, while this window still stands.
    NextTestOf(Parent());
    Close();
}
