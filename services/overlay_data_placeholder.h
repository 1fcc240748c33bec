// The "Overlay Data" task (priority 50), placeholder: it has no package id of its own,
// so its mailbox is served without being registered.
#pragma once

void OverlayDataTask();
