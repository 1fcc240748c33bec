// How the host reaches the unit's packages without linking to them: app/ fills one of
// these at start-up with its package calls.
#pragma once

#include "kernel/types.h"

struct tUnitLink {
    // Interrupt enter and exit around every call the front end makes into the unit.
    void (*interruptEnter)() = nullptr;
    void (*interruptExit)() = nullptr;
    // KeyServer: a firmware key pressed or released.
    void (*keyDown)(i32 keyCode) = nullptr;
    void (*keyUp)(i32 keyCode) = nullptr;
    // GroupManager: the window's close box, File > Exit, SIGINT and SIGTERM.
    void (*shutDown)() = nullptr;
    // GroupManager: redraw so that the next flush makes the screen copy.
    void (*screenCopy)() = nullptr;
    // Before the kernel starts: the factory test start mode and the alarms switch.
    void (*setTestMode)(u32 mode) = nullptr;
    void (*setAlarmsOn)(bool on) = nullptr;
};

// The link start-up installed (all entries null before).
const tUnitLink& UnitLink();
void SetUnitLink(const tUnitLink& link);

// Runs fn inside interrupt enter and exit (just fn when the link has no interrupt calls).
template <typename F> void CallUnit(F fn) {
    const tUnitLink& link = UnitLink();
    if (link.interruptEnter) link.interruptEnter();
    fn(link);
    if (link.interruptExit) link.interruptExit();
}
