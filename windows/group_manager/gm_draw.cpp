// Redraw requests and the drawing of the screen: background, panes, overlaid windows
// bottom up, the focus frame of a page with several panes, the status bar, one flush.
// Windows draw themselves through their own streams onto the screen canvas when they
// get their redraw-state event.
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/window/window.h"
#include "windows/window/window_layer.h"

namespace {

constexpr u32 kDemoModeRecord = 85;
constexpr i32 kFillStyle = 0;
constexpr i32 kOutlineStyle = 14;
// The status label: inside the title bar's height at the screen's right end, in a font
// small enough for it.
constexpr i32 kStatusFont = 5;
constexpr i32 kStatusMargin = 2;
constexpr i32 kStatusPadding = 4;

} // namespace

// True when a lone pane leaves part of the screen uncovered: it is hidden, has no window, is off
// the origin or is smaller than the screen. With no pane or several it returns false, so callers
// must test the count themselves.
bool tGroupManagerCore::CoverFlag() const {
    if (groupCount_ != 1) return false;
    const tWindowRecord& pane = groupWindows_[0];
    const tWindow* w = WindowOfHandle(pane.handle);
    return !pane.visible || !w || w->x != 0 || w->y != 0 || w->w < kScreenSize || w->h < kScreenSize;
}

// Records what has to be drawn and how urgently; the drawing itself happens in Redraw.
void tGroupManagerCore::OnRedrawRequest(u32 scope) {
    // A lone pane that fills the screen with nothing above it can be repainted by itself. In other
    // cases the layers have to be composed again from the background up.
    if (groupCount_ == 1 && overlaidCount_ == 0 && !CoverFlag()) {
        groupWindows_[0].repaint = 1;
    } else {
        wholeScreen_ = 1;
    }
    // The pending scope can rise from deferred to changed to whole screen, but a weaker request
    // never lowers it. A changed request drops to deferred when kOverlaidForDeferral or more
    // windows are overlaid, unless a stronger scope is already pending.
    if (scope == kRedrawWholeScreen || scope_ == kRedrawWholeScreen) {
        scope_ = kRedrawWholeScreen;
    } else if (scope_ == kRedrawChanged || (scope == kRedrawChanged && overlaidCount_ < kOverlaidForDeferral)) {
        scope_ = kRedrawChanged;
    } else {
        scope_ = kRedrawDeferred;
        // A running timer is not started again, so a steady flow of requests cannot keep pushing
        // the draw back.
        if (!deferredTimerRunning_) {
            StartTimer(kTimerDeferredRedraw, kDeferredRedrawMs);
            // The flag follows whether the timer really runs; if it could not be started, the next
            // deferred request tries again.
            deferredTimerRunning_ = TimerRunning(kTimerDeferredRedraw) ? 1 : 0;
        }
    }
    redrawPending_ = 1;
}

void tGroupManagerCore::OnRedrawWindow(const tWindowResourceId& window, u32 scope) {
    const tWindowHandleId id{i16(window.id), window.index, window.word};
    tWindowRecord* record = FindByHandleId(id);
    if (!record) return;
    // The window on top is drawn again on its own; any other needs the screen composed.
    const tWindowRecord* top = overlaidCount_ > 0 ? &overlaid_[overlaidCount_ - 1] : nullptr;
    // Nothing lies over the top window except the status label, so it can be drawn at once and the
    // label put back over it. A hidden window or a deferred request takes the normal route.
    if (record == top && record->visible && scope != kRedrawDeferred) {
        tOwnerLockGuard lock(ownerLock_);
        PlaceStatusLabel();
        SendEvent(record->handle, kEventRedrawChanged);
        DrawStatusBar();
        if (stream_) stream_->Flush();
        return;
    }
    OnRedrawRequest(scope);
}

void tGroupManagerCore::Redraw() {
    redrawPending_ = 0;
    scope_ = kRedrawDeferred;
    // This draw serves the deferred request too, so its timer would only cause a second one.
    if (deferredTimerRunning_) {
        StopTimer(kTimerDeferredRedraw);
        deferredTimerRunning_ = 0;
    }
    if (stream_) {
        tOwnerLockGuard lock(ownerLock_);
        // The label's area is settled before the windows draw, while the label itself is drawn
        // after them so that it ends up on top.
        PlaceStatusLabel();
        if (wholeScreen_) {
            DrawWholeScreen();
        } else {
            for (u16 i = 0; i < groupCount_; ++i) {
                tWindowRecord& pane = groupWindows_[i];
                if (!pane.repaint) continue;
                SendEvent(pane.handle, !pane.visible ? kEventHide
                                       : i == focusedPane_ ? kEventPaneFocused
                                                            : kEventPaneUnfocused);
            }
        }
        DrawStatusBar();
        stream_->Flush();
    }
    // Cleared even when there is no stream, so requests made without one are dropped and not kept
    // for later.
    wholeScreen_ = 0;
    for (u16 i = 0; i < groupCount_; ++i) groupWindows_[i].repaint = 0;
    GroupManager().ScreenCopyServed();
}

void tGroupManagerCore::DrawWholeScreen() {
    tGraphicStream& s = *stream_;
    // DrawStatusBar leaves the clip narrowed to its label, so the whole screen has to be opened up
    // again first.
    s.SetClipRect(tRect{0, 0, kScreenSize - 1, kScreenSize - 1});
    s.SetSchemeColor(5, kColorWindowBack);
    s.DrawBox(0, 0, kScreenSize - 1, kScreenSize - 1, kFillStyle);
    for (u16 i = 0; i < groupCount_; ++i) {
        const tWindowRecord& pane = groupWindows_[i];
        SendEvent(pane.handle, !pane.visible ? kEventHide : i == focusedPane_ ? kEventPaneFocused : kEventPaneUnfocused);
    }
    // Drawn after all panes, so that no neighbour paints over it, and before the overlaid windows,
    // which may cover it.
    if (groupCount_ > 1 && focusedPane_ < groupCount_ && groupWindows_[focusedPane_].visible)
        if (const tWindow* pane = WindowOfHandle(groupWindows_[focusedPane_].handle)) DrawFocusFrame(*pane);
    for (u16 i = 0; i < overlaidCount_; ++i)
        SendEvent(overlaid_[i].handle, overlaid_[i].visible ? kEventShow : kEventHide);
}

void tGroupManagerCore::DrawFocusFrame(const tWindow& pane) {
    // Two nested outlines need four pixels each way: at a width of 4 the outer spans columns 0 to
    // 3 and the inner 1 to 2.
    if (pane.w < 4 || pane.h < 4) return;
    tGraphicStream& s = *stream_;
    s.SetClipRect(tRect{0, 0, kScreenSize - 1, kScreenSize - 1});
    s.SetSchemeColor(0, kColorInk);
    s.DrawBox(pane.x, pane.y, pane.Right(), pane.Bottom(), kOutlineStyle);
    s.DrawBox(pane.x + 1, pane.y + 1, pane.Right() - 1, pane.Bottom() - 1, kOutlineStyle);
}

bool tGroupManagerCore::DemoMode() const {
    u32 record = kDemoModeRecord;
    tPackedOptions stored;
    // A record that cannot be read counts as demo mode off.
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) != 0) return false;
    u8 mode = 0;
    stored >> mode;
    return mode != 0;
}

// Joins the parts that apply, in a fixed order with two spaces between them, for example "Standby
// LOW BATT  Demo Mode". An empty result means no label.
tString tGroupManagerCore::StatusLabelText() const {
    const tGroupManagerHooks& hooks = GroupManagerHooks();
    tString text;
    auto add = [&](const tString& part) {
        if (part.IsEmpty()) return;
        if (!text.IsEmpty()) text += tString("  ");
        text += part;
    };
    if (standby_) add(tString("Standby"));
    add(statusText_);
    const u32 battery = hooks.batteryState ? hooks.batteryState() : kBatteryFine;
    if (battery == kBatteryMissing) add(tString("NO BATT"));
    if (battery == kBatteryLow) add(tString("LOW BATT"));
    if (DemoMode()) add(tString("Demo Mode"));
    if (hooks.simulating && hooks.simulating()) add(tString("Simulating"));
    return text;
}

// The label is made again at each draw rather than kept, so the heap holds no copy of it
// between draws.
void tGroupManagerCore::PlaceStatusLabel() {
    const tString text = StatusLabelText();
    if (text.IsEmpty()) {
        // An inverted rectangle stands for no label; DrawStatusBar tests for it with IsValid.
        SetStatusLabelArea(tRect{0, 0, -1, -1});
        return;
    }

    const i32 font = kStatusFont;
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    const i32 right = kScreenSize - 1 - kStatusMargin;
    // Right-aligned: with the right edge at 317, a text 60 wide gives 317 - 60 - 8 = 249. A text
    // too long for the screen starts at the left margin and loses its tail to the clip.
    i32 left = right - size.width - 2 * kStatusPadding;
    if (left < kStatusMargin) left = kStatusMargin;
    const i32 bar = LayoutMetrics().titleRowHeight;
    SetStatusLabelArea(tRect{left, kStatusMargin, right, bar - 1 - kStatusMargin});
}

void tGroupManagerCore::DrawStatusBar() {
    // Relies on PlaceStatusLabel having run earlier in the same draw.
    const tRect box = StatusLabelArea();
    if (!stream_ || !box.IsValid()) return;
    const tString text = StatusLabelText();
    if (text.IsEmpty()) return;
    tGraphicStream& s = *stream_;
    s.SetClipRect(tRect{0, 0, kScreenSize - 1, kScreenSize - 1});
    s.SetSchemeColor(5, kColorToolTipFace);
    s.SetSchemeColor(0, kColorToolTipInk);
    s.DrawBox(box.left, box.top, box.right, box.bottom, kFillStyle);
    s.DrawBox(box.left, box.top, box.right, box.bottom, kOutlineStyle);
    s.SetFont(kStatusFont);
    s.SetSchemeColor(1, kColorToolTipInk);
    s.SetClipRect(box);
    s.DrawText(box.left + kStatusPadding, (box.top + box.bottom + 1) / 2, kTextMiddle, 0, text);
}
