// Packages that are not built yet start as placeholders: they register their mailbox
// like the real package (so clients find them), answer every request at once with a
// tMessageError (so no client waits out its time-out) and release every other message.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/package_row.h"
#include "kernel/types.h"

// The error code a placeholder answers requests with.
inline constexpr i32 kPackageNotAvailable = 1;

// Registers a package mailbox with the component registry under the package id, with
// the precedence every package of the system uses.
i32 RegisterPackageMailbox(u32 packageId, tMailboxId mailbox);

// Answers a request with tMessageError (kPackageNotAvailable) at once; plain messages
// are left alone. True when the message was a request.
bool AnswerRequestWithError(const tMessageRef<>& message);

// The message handler of a placeholder: requests answered, everything else released.
void PlaceholderMessageHandler(tMessageRef<>& message);

// Body of an own-task placeholder: makes its mailbox, registers it under packageId
// (none when packageId is kNoPackageId) and serves it for ever with the handler.
inline constexpr u32 kNoPackageId = 0xFFFFFFFF;
[[noreturn]] void ServePackageMailbox(u32 packageId, tPackageHandler handler = &PlaceholderMessageHandler);

// Entry of a task-less package: makes its mailbox, registers it under packageId,
// redirects it to the shared mailbox and fills in the start record (slot and handler;
// a null handler leaves the package's messages unhandled).
void StartTasklessPackage(tPackageStartRecord& record, u32 packageId, tPackageHandler handler);
