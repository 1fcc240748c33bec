/*
 * Runs the Flash task, which receives messages from the package mailbox and hands them to the
 * server's Dispatch, and the programmer task, which stays in WorkerLoop. FlashTaskStart has to
 * come before FlashTaskServeOne, which does nothing without a mailbox.
 */
#include "storage/flash/flash_tasks.h"

#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "storage/flash/flash_server.h"

namespace {

constinit tMailbox* gFlashMailbox = nullptr;

void FlashPingHook() { FlashServer().PingDevices(); }

} // namespace

void FlashTaskStart() {
    tFlashServer& server = FlashServer();
    // A new mailbox on every start: the unit starts once, tests start a fresh kernel.
    gFlashMailbox = new tMailbox;
    server.mailbox = gFlashMailbox ? gFlashMailbox->Id() : kNoMailbox;
    ComponentServer().RegisterComponent(kPackageFlash, kDefaultComponentPrecedence, server.mailbox);
    // The hook goes in after server.mailbox is set, because PingDevices posts to that mailbox.
    SetFlashPingHook(&FlashPingHook);
    server.CheckDevices();
}

void FlashTaskServeOne() {
    if (!gFlashMailbox) return;
    tMessageRef<> message;
    if (gFlashMailbox->Receive(kWaitForever, message) != 0 || !message) return;
    FlashServer().Dispatch(message.Get());
}

void FlashTaskEntry() {
    FlashTaskStart();
    TaskLoopHook(-1);
    for (;;) FlashTaskServeOne();
}

void FlashProgrammerTaskEntry() { FlashServer().WorkerLoop(); }

void FlashFlushDevices() { FlashServer().FlushDevices(); }
