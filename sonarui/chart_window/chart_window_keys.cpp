// The chart window's keys: zoom in and out, moving the zoom window (Up, Down), the cursor
// that stops the chart and walks back through its history (Left, Right, Exit), the
// question that turns auto range off, and the Exit presses that open the service page.
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_io.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/chart_window/history_bar.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/chart_window/zoom_window.h"
#include "sonarui/menus/sonar_record_changes.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/popup_box/popup_box.h"

#include <algorithm>

namespace {

// Keys move by a quarter of the key step, which RaiseKeyStep lifts by one at a time: the resting 4
// moves one row or column, and a held key speeds up to 80 / 4 = 20.
constexpr i16 kRestingKeyStep = 4;
constexpr i16 kMaxKeyStep = 80;
constexpr u32 kArrowRepeatMs = 20;
constexpr u32 kZoomRepeatMs = 200;
// The fourth Exit press in a row opens this group's page (the burn-in page).
constexpr u16 kServiceExitPresses = 4;
constexpr u32 kServiceGroup = 3;
constexpr u32 kServicePage = 5;
constexpr u32 kEventRangeChanged = 8;

} // namespace

void tWndSonarSonar::SetupKeyRepeat() {
    // The GroupManager keeps one period a window: the arrows' is set last.
    tInterfaceGroupManager gm;
    gm.SetKeyRepeat(Identity(), kWindowKeyZoomOut, 1, kZoomRepeatMs);
    gm.SetKeyRepeat(Identity(), kWindowKeyZoomIn, 1, kZoomRepeatMs);
    for (u32 key : {kWindowKeyLeft, kWindowKeyRight, kWindowKeyUp, kWindowKeyDown})
        gm.SetKeyRepeat(Identity(), key, 1, kArrowRepeatMs);
    gm.AllowDiagonalKeys(Identity(), 1);
}

void tWndSonarSonar::SaveViewOptions() { SaveSonarViewOptions(instance_, view_); }

void tWndSonarSonar::RaiseKeyStep() { keyStep_ = std::min<i16>(keyStep_ + 1, kMaxKeyStep); }

void tWndSonarSonar::ZoomKeyDone() {
    RebuildChartViews();
    SaveViewOptions();
    RedrawWindow();
}

void tWndSonarSonar::OnZoomInKey(u8 pressed) {
    if (!pressed) return;
    if (flags_.f[kFlagZoomOff]) {
        // With zoom off the key turns zoom back on, at the stored level.
        flags_.f[kFlagZoomOff] = 0;
        SaveSonarDisplayFlags(instance_, flags_);
        ZoomKeyDone();
        return;
    }
    if (GetZoomLevel() >= maxZoomLevel_) {
        KeyFlutterOnce();
        return;
    }
    // A stored level of 0 is lifted to 1 first, so one press goes from 0 to 2. Without it the
    // press would only reach 1, the 2X that the zoomed pane stays at anyway.
    if (Type() == kSonarChartSplitZoomType && view_.zoomLevel < 1) view_.zoomLevel = 1;
    view_.zoomLevel = i16(std::min<i32>(view_.zoomLevel + 1, maxZoomLevel_));
    ZoomKeyDone();
}

void tWndSonarSonar::OnZoomOutKey(u8 pressed) {
    if (!pressed) return;
    // The zoomed pane of a split-zoom window stays at 2X at least.
    const i16 lowest = Type() == kSonarChartSplitZoomType ? 2 : 1;
    if (flags_.f[kFlagZoomOff] || GetZoomLevel() < lowest) {
        KeyFlutterOnce();
        return;
    }
    view_.zoomLevel = i16(std::max<i32>(GetZoomLevel() - 1, 0));
    ZoomKeyDone();
}

// The answer arrives in OnPopupResult, and the key press that led here moves nothing.
bool tWndSonarSonar::AskToLeaveAutoRange() {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupYes);
    texts.labels[1] = TextString(language, kTextPopupNo);
    return tWndPopupBox::Open(*this, TextString(language, kTextSonarQuestionTitle),
                              TextString(language, kTextSonarAutoRangeQuestion), kPopupQuestionIcon, texts, 1);
}

// Returns whether the window moved. While record7_.flag is set it never does: a zoomed chart asks
// to leave auto range, others flutter, and the key step falls back to rest so that a held key does
// not go on at speed.
bool tWndSonarSonar::MoveZoomWindow(bool down, i32 rows) {
    const bool zoomOff = flags_.f[kFlagZoomOff] != 0;
    if (record7_.flag) {
        keyStep_ = kRestingKeyStep;
        if (!zoomOff && GetZoomLevel() >= 1) AskToLeaveAutoRange();
        else KeyFlutterOnce();
        return false;
    }
    const i16 level = SonarZoomMoveLevel(Type(), view_.zoomLevel, zoomOff);
    const bool moved = down ? MoveZoomWindowDown(view_, level, rows) : MoveZoomWindowUp(view_, level, rows);
    if (!moved) {
        KeyFlutterOnce();
        return false;
    }
    tInterfaceSonar sonar;
    sonar.MoveZoomView(views_[0], view_.zoomOffset[level]);
    // A split-frequency window moves both views to the one offset, so its panes keep the same zoom
    // window; other types move the first view alone.
    if (Type() == kSonarChartSplitFrequencyType) sonar.MoveZoomView(views_[1], view_.zoomOffset[level]);
    return true;
}

// Only button 1 acts. The record is read afresh, its flag cleared and the rest written back as
// read; it is saved before the redraw event and the options notice go out.
void tWndSonarSonar::OnPopupResult(u32 button) {
    if (button != 1) return;
    HideFishSymbols(preset_);
    tSonarRecord7 r7;
    tInterfaceSonar::GetRecord7(preset_, &r7);
    r7.flag = 0;
    tInterfaceSonar::SetRecord7(preset_, r7, 0);
    SaveSonarRecord(kSonarRangeRecord, PresetItem(preset_));
    tPackageEventGenerator().RedrawEvent(kEventRangeChanged);
    tInterfaceGroupManager().OptionsChanged();
}

void tWndSonarSonar::OnUpKey(u8 pressed) {
    exitPresses_ = 0;
    if (!viewsValid_) {
        KeyFlutterOnce();
        return;
    }
    if (pressed) {
        const i32 step = keyStep_ / 4;
        if (view_.cursorMode) {
            if (view_.cursorRow < 1) {
                MoveZoomWindow(false, step);
            } else {
                view_.cursorRow = i16(view_.cursorRow - step);
                // The cursor moves first and the zoom window takes the rest: from row 1 a step of
                // 3 gives -2, so the window is asked to move up 2 and the cursor stands at row 0.
                // The overrun must be used before the row is reset.
                if (view_.cursorRow < 0) {
                    MoveZoomWindow(false, -view_.cursorRow);
                    view_.cursorRow = 0;
                }
            }
        } else if (!flags_.f[kFlagZoomOff] && GetZoomLevel() >= 1) {
            MoveZoomWindow(false, step);
        } else {
            KeyFlutterOnce();
        }
        RaiseKeyStep();
    } else {
        keyStep_ = kRestingKeyStep;
    }
    SaveViewOptions();
    RedrawWindow();
}

void tWndSonarSonar::OnDownKey(u8 pressed) {
    exitPresses_ = 0;
    if (!viewsValid_) {
        KeyFlutterOnce();
        return;
    }
    if (!pressed) {
        keyStep_ = kRestingKeyStep;
        return;
    }
    const i32 step = keyStep_ / 4;
    // With the sonar on, the history bar takes the last 20 rows: 400 chart rows give a lowest
    // cursor row of 379, without the bar 399.
    const i32 lowest = chartRows_ - 1 - (record7_.sonarOn ? kHistoryBarRows : 0);
    if (view_.cursorMode) {
        if (view_.cursorRow >= lowest) {
            MoveZoomWindow(true, step);
        } else {
            const i32 row = view_.cursorRow + step;
            // The mirror of the Up key: from row 375 a step of 10 passes 379 by 6, so the window
            // is asked to move down 6 and the cursor stops at 379.
            if (row > lowest) MoveZoomWindow(true, row - lowest);
            view_.cursorRow = i16(std::min(row, lowest));
        }
    } else if (!flags_.f[kFlagZoomOff] && GetZoomLevel() >= 1) {
        MoveZoomWindow(true, step);
    } else {
        KeyFlutterOnce();
    }
    SaveViewOptions();
    RedrawWindow();
    RaiseKeyStep();
}

// Puts the cursor in the middle of the first pane's chart, above the history bar: a chart width of
// 300 and a height of 420 give column 150 and row 200. The stored chart width comes from DrawPane,
// so a draw has to come first.
void tWndSonarSonar::EnterCursorMode(bool clearPendingScroll) {
    tSonarServer& server = SonarServer();
    server.CallChartView(views_[0]);
    if (SplitType()) server.CallChartView(views_[1]);
    server.SetWindowFlag(1);
    view_.cursorColumn = chartWidths_[0] / 2;
    view_.cursorRow = i16((i32(h) - kHistoryBarRows) / 2);
    if (clearPendingScroll) view_.pendingScroll = 0;
    view_.cursorMode = 1;
    SaveViewOptions();
    RedrawWindow();
}

// The first Left only enters cursor mode; later ones move the cursor. The scroll gathered here
// waits for the next redraw, where ApplyCursor decides whether the cursor is near enough to the
// edge to send it.
void tWndSonarSonar::OnLeftKey(u8 pressed) {
    if (!view_.cursorMode) {
        EnterCursorMode(true);
        return;
    }
    if (!pressed) {
        keyStep_ = kRestingKeyStep;
        return;
    }
    view_.cursorColumn += keyStep_ / 4;
    // At the limit the cursor stops but the scroll is still gathered, so the history can go on
    // moving under it; the flutter tells that no older columns are left.
    if (view_.cursorColumn > cursorLimit_) {
        view_.cursorColumn = cursorLimit_;
        if (historyEnd_ == kHistoryAtOldest) KeyFlutterOnce();
    }
    RaiseKeyStep();
    view_.pendingScroll += keyStep_ / 4;
    RedrawWindow();
    SaveViewOptions();
}

void tWndSonarSonar::OnRightKey(u8 pressed) {
    if (!view_.cursorMode && historyEnd_ != kHistoryAtNewest) {
        EnterCursorMode(false);
        return;
    }
    if (!pressed) {
        keyStep_ = kRestingKeyStep;
        return;
    }
    view_.cursorColumn -= keyStep_ / 4;
    if (view_.cursorColumn < 0) {
        view_.cursorColumn = 0;
        // Moving past the newest column ends cursor mode. Elsewhere in the history column 0 is
        // just a stop, and the gathered scroll brings newer columns in.
        if (historyEnd_ == kHistoryAtNewest) {
            KeyFlutterOnce();
            view_.cursorMode = 0;
        }
    }
    RaiseKeyStep();
    view_.pendingScroll -= keyStep_ / 4;
    RedrawWindow();
    SaveViewOptions();
}

void tWndSonarSonar::OnExitKey(u8 pressed) {
    if (pressed) return;
    if (view_.cursorMode) {
        exitPresses_ = 0;
        tSonarServer& server = SonarServer();
        server.SetWindowFlag(0);
        // Back to the newest columns.
        server.CallChartView(views_[0]);
        if (SplitType()) server.CallChartView(views_[1]);
        view_.cursorMode = 0;
        SaveViewOptions();
        RedrawWindow();
        return;
    }
    ++exitPresses_;
    // The test is for equality, so the page opens on the fourth press and not again on the fifth.
    // Up, Down and a loss of focus reset the count.
    if (LoadProductFeatures() == 0 && exitPresses_ == kServiceExitPresses)
        tInterfaceGroupManager().OpenGroup(kServiceGroup, kServicePage);
    KeyFlutterOnce();
}
