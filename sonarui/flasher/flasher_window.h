// tWndSonarFlasher: the circular flasher view of live sonar (group 0, type 1005 one dial,
// 1006 two dials side by side). The latest column's echo strength is painted as a ring
// whose angle stands for depth, under a dial scale of depth ticks and labels, a depth
// indicator and a large depth read-out in the middle.
//
// Where the files are: flasher_window.cpp (construction, keys, menu, events, opening),
// flasher_settings.cpp (the reload of every setting), flasher_draw.cpp (the panes),
// flasher_echo_ring.cpp (the ring), flasher_depth_indicator.cpp, flasher_dial.cpp (scale,
// read-out and labels); the arithmetic in flasher_geometry, flasher_ring_mask,
// flasher_ring_samples, flasher_range, flasher_scale and flasher_title.
#pragma once

#include "kernel/array.h"
#include "lib/text/string.h"
#include "lib/settings/units.h"
#include "services/overlay/overlay_item_array.h"
#include "services/overlay/overlay_view.h"
#include "sonar/records/sonar_records.h"
#include "sonar/stream/chart_stream.h"
#include "sonarui/flasher/flasher_geometry.h"
#include "sonarui/flasher/flasher_range.h"
#include "sonarui/records/flasher_options.h"
#include "windows/window/label_keep_out.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr u32 kFlasherType = 1005;
inline constexpr u32 kDualFlasherType = 1006;

// The pane variants whose sensitivity and colour value the flasher uses: 2 on the ice
// look, else 1.
inline constexpr u32 kFlasherVariant = 1;
inline constexpr u32 kFlasherIceVariant = 2;

// One dial of the window: where it stands, which channel's latest column its ring shows and
// which frequency selection names it.
struct tFlasherPane {
    i32 x = 0;
    i32 y = 0;
    i32 w = 0;
    i32 h = 0;
    u32 channel = 0;
    u32 frequency = 0;
    i32 CentreX() const { return x + w / 2; }
    i32 CentreY() const { return y + h / 2; }
};

class tWndSonarFlasher : public tWindow {
public:
    explicit tWndSonarFlasher(const tWindowMaking& making);
    ~tWndSonarFlasher() override;

    // Up and Right step the variant's sensitivity up, Down and Left down; a refused step
    // flutters. Releases do nothing.
    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OpenContextMenu() override;
    // Reloads every setting and works out the range and the title again.
    void OnGroupEvent() override;
    void SetupKeyRepeat() override;
    // The geometry, once the window opens.
    void OnOpen() override;
    // The depth, then the dials.
    void Draw() override;
    // Event 8 (the range changed) reloads and redraws; the chart updates (3) are redrawn
    // by the broadcast itself.
    void OnCommand(u32 eventId, u32 word) override;

    // What the window works with (tests).
    bool Dual() const { return Identity().type == kDualFlasherType; }
    const tFlasherGeometry& Geometry() const { return geometry_; }
    const tFlasherRange& Range() const { return range_; }
    const tString& RangeSuffix() const { return suffix_; }
    u32 Variant() const { return variant_; }
    bool Running() const { return running_; }
    bool Simulating() const { return simulating_; }
    f32 Depth() const { return depth_; }
    bool DepthValid() const { return depthValid_; }
    const tFlasherOptions& Options() const { return options_; }
    i32 OverlayItemCount() const { return overlays_.Count(); }
    // The panes of the window: one, or the left (channel 1, record 5's second frequency)
    // and the right (channel 0, the first).
    u32 PaneCount() const { return Dual() ? 2 : 1; }
    tFlasherPane Pane(u32 index) const;
    // The ring mask's side and bytes.
    i32 MaskSide() const { return geometry_.radii.outer + 1; }
    const u8* Mask() const { return mask_.Data(); }

private:
    void StepSensitivity(u8 pressed, i32 delta);
    void UpdateDepth();
    void DrawPane(const tFlasherPane& pane);
    void DrawEchoRing(const tFlasherPane& pane, i32 cx, i32 cy);
    // Fills ring[961] with the pane's coloured samples; false when no ring is drawn.
    bool ColourRing(const tFlasherPane& pane, u8* ring);
    void DrawDepthIndicator(i32 cx, i32 cy);
    void DrawOutlines(i32 cx, i32 cy);
    // The dial's texts go in by rank, each left out (the frequency label first moved below
    // the dial) where it would meet one placed before: `labels` holds those.
    void DrawDial(const tFlasherPane& pane, i32 cx, i32 cy);
    void DrawScale(i32 cx, i32 cy, tLabelKeepOut& labels);
    void DrawZoomScale(i32 cx, i32 cy, tLabelKeepOut& labels);
    void DrawReadOut(i32 cx, i32 cy, tLabelKeepOut& labels);
    void DrawPaneTexts(const tFlasherPane& pane, i32 cx, i32 cy, tLabelKeepOut& labels);
    void DrawRadial(i32 cx, i32 cy, i32 step, i32 style);
    void DrawLabel(i32 cx, i32 cy, i32 step, const tString& text, i32 font, tLabelKeepOut& labels);
    // Draws the text where its ink meets nothing of `labels` and adds it there; false
    // (nothing drawn) where it would meet something.
    bool DrawClearText(i32 font, i32 atX, i32 atY, u32 flags, const tString& text, tLabelKeepOut& labels);
    void DrawOverlays(i32 dialBottom);
    void DrawSupplyGauge(const tFlasherPane& pane);
    bool IceLook() const;

    // Settings as the last reload read them.
    u32 preset_ = 0;
    u32 variant_ = kFlasherVariant;
    UnitsSettings units_;
    tSonarRecord5 record5_;
    tSonarRecord7 record7_;
    tSonarRecord94 record94_[2];
    tSonarColourTable record12_;
    tFlasherOptions options_;
    bool running_ = false;
    bool simulating_ = false;
    f64 factor_ = 1.0;
    f32 offset_ = 0;
    tFlasherRange range_;
    tString suffix_;

    f32 depth_ = 0;
    bool depthValid_ = false;

    tOverlayItemArray overlays_;
    tOverlayView overlayView_;
    tOverlayRectRecord overlayRect_;

    tFlasherGeometry geometry_;
    tArray<u8> mask_;
    tChartStream chartStream_;
};

tWindow* MakeSonarFlasherWindow(const tWindowMaking& making);
