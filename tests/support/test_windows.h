// Test windows for a running GroupManager (the GroupManager task fixture or a unit booted
// by the unit harness), and the window factory that makes them: windows on the
// GroupManager's owner lock and screen canvas that log every event they are handed.
// Group 0 windows (panes) stand at their layout item's place, others are 100 x 60 boxes
// at (100, 100). An identity given a layout table builds its controls from it and is
// drawn as the window base draws (face, outline, controls); the others draw a box of
// their own grey so that pictures show where they stand. Events heard from the
// EventGenerator's broadcast are logged as 2000 + the event id.
#pragma once

#include "tests/support/numbering_window_factory.h"
#include "graphics/colors/color_ids.h"
#include "kernel/clock.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/layout_item_parameters.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_layout.h"

#include <mutex>
#include <utility>
#include <vector>

// One event a test window was handed: the window's type, its serial and the event.
struct tSeenEvent {
    u32 type;
    u32 serial;
    u32 event;
    u32 ms;
};

class tEventLog {
public:
    void Add(const tSeenEvent& e) {
        std::lock_guard<std::mutex> g(lock_);
        events_.push_back(e);
    }
    std::vector<tSeenEvent> Take() {
        std::lock_guard<std::mutex> g(lock_);
        std::vector<tSeenEvent> out;
        out.swap(events_);
        return out;
    }

private:
    std::mutex lock_;
    std::vector<tSeenEvent> events_;
};

// Logs every event it gets (and its destruction as event 1000), then acts as the base.
class tGmTestWindow : public tWindow {
public:
    tGmTestWindow(tEventLog& log, u32 serial, const tWindowIdentity& id, u32 position, u32 size, tMutex* lock,
                  const tHandle& screen, tWindowFactoryPort* factory, const tLayoutTable* layout = nullptr)
        : tWindow(id, position, size, 0, 0, lock, screen, factory, 0), log_(log), serial_(serial), layout_(layout) {}
    void HandleEvent(u32 event, u32 a, u32 b) override {
        log_.Add({Identity().type, serial_, event, ClockMilliseconds()});
        tWindow::HandleEvent(event, a, b);
    }
    void OnDestroy() override { log_.Add({Identity().type, serial_, 1000, ClockMilliseconds()}); }
    // A broadcast event heard (windows given event ids), logged as 2000 + its id.
    void OnCommand(u32 eventId, u32) override { log_.Add({Identity().type, serial_, 2000 + eventId, ClockMilliseconds()}); }
    void CreateControls() override {
        if (layout_) BuildFrame(*layout_);
    }
    // Without controls, the pane face: a box of its own grey.
    void Draw() override {
        if (layout_) return;
        if (tGraphicStream* s = Stream()) {
            s->SetSchemeColor(5, kColorPaper);
            s->DrawBox(x + 4, y + 4, Right() - 4, Bottom() - 4, 0);
        }
    }

private:
    tEventLog& log_;
    u32 serial_;
    const tLayoutTable* layout_;
};

class tGmTestFactory : public tNumberingWindowFactory {
public:
    explicit tGmTestFactory(tEventLog& log) : tNumberingWindowFactory(0), log_(log) {}

    // Identities whose windows build their controls from a table.
    struct tWithControls {
        tWindowIdentity identity;
        const tLayoutTable* layout;
    };
    std::vector<tWithControls> withControls;
    // Broadcast event ids every window made listens to (it joins the EventGenerator's
    // listeners when activated).
    std::vector<u32> eventIds;

    // Identities of group 3, and (1, 58), have no class.
    u32 CreateWindow(const tWindowIdentity& id, tWindowParameters* parameters, tHandle& window) override {
        if (id.group == 3 || (id.group == 1 && id.type == 58)) return kWindowNoClass;
        u32 position = 100u | 100u << 16, size = 100u | 60u << 16;
        if (auto* item = ParametersOf<tLayoutItemParameters>(parameters); item && id.group == 0) {
            position = u32(item->x) | u32(item->y) << 16;
            size = u32(item->w) | u32(item->h) << 16;
        }
        const tLayoutTable* layout = nullptr;
        for (const tWithControls& c : withControls)
            if (c.identity == id) layout = c.layout;
        auto* made = new tGmTestWindow(log_, ++serial_, id, position, size, GroupManager().OwnerLock(),
                                       GroupManager().Screen(), this, layout);
        if (!made) return kWindowNoMemory;
        for (u32 eventId : eventIds) made->ListenTo(eventId);
        const u32 result = HandOver(made, window);
        if (result == kWindowCreated) made_.push_back({id, made});
        return result;
    }
    // The last window made of the identity (null: none); valid while it stays open, read
    // while the unit is idle.
    tWindow* LastMade(const tWindowIdentity& id) const {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (it->first == id) return it->second;
        return nullptr;
    }
    u32 Serial() const { return serial_; }

private:
    // A handle carries the serial of the window just made.
    u32 NextSerial() override { return serial_; }

    tEventLog& log_;
    std::vector<std::pair<tWindowIdentity, tWindow*>> made_;
};
