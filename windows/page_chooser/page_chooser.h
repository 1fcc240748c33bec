// tWndMode, the page chooser (window 1, 1): the window the PAGES key opens over a page. It
// shows the visible groups of the page registry as up to four boxes around a cross of
// arrows, one per cursor-pad direction, and opens the group chosen with the cursor pad.
// With fewer than two visible groups it does not stay: Down's page step runs at once; on
// a model whose chooser capability is off it steps to the next group at once.
//
// Choices (press; every release closes the window):
//   Up     the first visible group;
//   Down   with two or more visible groups the first visible one after the first whose
//          stored last page is not a flasher page (5, 6); with fewer the next choosable
//          page of the current group;
//   Right  the third visible group;  Left  the fourth.
// A direction with nothing to choose gets one key flutter. PAGES (release) closes; on a
// page of several panes it also moves the focus to the next pane.
//
// Where the files are: page_chooser.cpp (opening and keys), page_chooser_choices.cpp (what
// each direction chooses), page_chooser_draw.cpp (the picture), page_chooser_layout.cpp
// (where the cross and boxes stand).
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"
#include "lib/text/string.h"
#include "windows/mode_server/mode_nodes.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kPageChooserIdentity{1, 1};
// The window the long service key sequence opens.
inline constexpr tWindowIdentity kSonarDebugWindow{1, 1004};

// A cursor-pad direction's group box.
enum tChooserDirection : u8 { kChooseUp = 0, kChooseDown = 1, kChooseRight = 2, kChooseLeft = 3 };
inline constexpr u8 kChooserDirections = 4;

// Where a direction's box stands and what it says (the name wrapped to the box).
struct tChooserBox {
    bool shown = false;
    tRect rect;          // the whole framed box
    tString text;        // the group name, wrapped
    tRect textRect;      // where the name is drawn (its extent)
    tIntPoint mark;      // top-left of the direction mark
    bool current = false;
};

class tWndMode : public tWindow {
public:
    explicit tWndMode(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;
    void DrawFrame() override;
    void Draw() override;

    // ---- Read by tests --------------------------------------------------------------------
    const tModeGroupRef& CurrentGroup() const { return currentGroup_; }
    const tModePageRef& CurrentPage() const { return currentPage_; }
    bool SplitPage() const { return splitPage_ != 0; }
    // The group a direction chooses now (null: none).
    tModeGroupRef Target(u8 direction) const;
    // The box of a direction as it is drawn.
    tChooserBox Box(u8 direction) const;
    // The middle of the cross.
    tIntPoint CrossCentre() const;
    // The area above the help text the cross and boxes share.
    tRect ChoiceArea() const;

private:
    // The arrows' press: the direction's choice, or one key flutter; release closes.
    void ChooseDirection(u8 direction, u8 pressed);
    // Makes `group` current with its last page and opens it.
    void ChooseGroup(const tModeGroupRef& group);
    // Down with fewer than two visible groups: the current group's next choosable page.
    bool ChooseNextPage();
    // The next visible group after the current one (wrapping), never the current one.
    tModeGroupRef NextVisibleGroup() const;
    void OpenCurrentPage();
    void RefreshSplitPage();
    tString HelpText() const;
    // The service key sequence: one key of it, or a key outside it (restarts it).
    void SequenceKey(u32 digit);
    void RestartSequence();

    tModeGroupRef currentGroup_;
    tModePageRef currentPage_;
    u8 splitPage_ = 0;
    u32 enterCounter_ = 0;
    u32 zoomCounter_ = 0;
    i32 helpText_ = -1;
};

// The maker the window factory uses for (1, 1).
tWindow* MakePageChooserWindow(const tWindowMaking& making);
