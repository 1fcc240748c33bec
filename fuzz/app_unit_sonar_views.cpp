// Chart views, range scales and channel settings of a whole booted unit (default model:
// the built-in scene runs), driven by bytes: views of small sizes made at any level, top
// row, channel, owner and primary flag; zoom moves, scrolls and follows; record 7 with
// any range and chart speed, record 5 with any frequency indexes and flags, records 6
// and 94 with any values; the range ladders asked with any range, depth and unit; and
// columns processed and drawn in between on the virtual clock.
//
// Checks: every creation gives 0, 1 or 2 and never more than four views live; the ladder
// gives an entry of its unit (never the filler) and keeps it when asked again; the unit
// stays idle-able (no hang). The sanitizers catch out-of-bounds access and undefined
// behaviour. After each input every view is let go and records 5 and 7 are put back.
#include "booted_unit.h"
#include "fuzz_input.h"
#include "unit_defaults.h"

#include "kernel/mutex.h"
#include "sonar/range/range_scales.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "tests/support/unit_harness.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kMaxSteps = 40;
constexpr int kMaxCanvas = 64;

i16 RawI16(tFuzzInput& in) { return i16(u16(in.Byte() << 8 | in.Byte())); }

class tFuzzUnit {
public:
    tFuzzUnit() {
        Check(BootSeeded(unit_, 7));
        Check(unit_.RunOnTask([this] {
            tInterfaceSonar::GetRecord108(&preset_);
            tInterfaceSonar::GetRecord7(preset_, &record7_);
            tInterfaceSonar::GetRecord5(preset_, &record5_);
        }));
        quietViews_ = ViewCount();
    }

    void Run(tFuzzInput& in) {
        for (int step = 0; step < kMaxSteps && !in.AtEnd(); ++step) {
            switch (in.Byte() % 10) {
            case 0:
            case 1: MakeView(in); break;
            case 2: MoveZoom(in); break;
            case 3: Scroll(in); break;
            case 4: SetRange(in); break;
            case 5: SetFrequencies(in); break;
            case 6: SetGains(in); break;
            case 7: AskLadder(in); break;
            case 8: Check(unit_.RunFor(50u * (1u + in.Byte() % 4))); break;
            default: {
                const size_t i = in.Byte();
                if (!views_.empty()) unit_.ReleaseChartView(views_[i % views_.size()]);
                break;
            }
            }
        }
        unit_.ReleaseChartView(-1);
        views_.clear();
        Check(unit_.RunOnTask([this] {
            tInterfaceSonar::SetRecord7(preset_, record7_, 0);
            tInterfaceSonar::SetRecord5(preset_, record5_, 0);
        }));
        Check(unit_.Idle());
        Check(ViewCount() <= quietViews_); // the primary views and the first page's stay
    }

    void ShutDown() { unit_.ShutDown(); }

private:
    u16 ViewCount() {
        u16 count = 0;
        Check(unit_.RunOnTask([&] {
            tMutexGuard hold(SonarServer().Mutex());
            count = SonarServer().charts.Count();
        }));
        return count;
    }

    void MakeView(tFuzzInput& in) {
        tSonarChartViewRequest r;
        r.width = u16(in.Byte() % (kMaxCanvas + 1));
        r.height = u16(in.Byte() % (kMaxCanvas + 1));
        r.level = u16(in.Byte() % 5);
        r.topRow = RawI16(in);
        const u8 flags = in.Byte();
        r.primary = flags & 1;
        r.scaledFlag = (flags >> 1) & 1;
        r.channel = (flags >> 2) % 3;
        r.owner[0] = (flags >> 4) & 1;
        r.frequency = u16(in.Byte() % 7);
        int view = -1;
        const i32 result = unit_.MakeChartView(r, &view);
        Check(result >= 0 && result <= 2);
        Check((result == 0) == (view >= 0));
        if (view >= 0) views_.push_back(view);
        Check(ViewCount() <= 4);
    }

    void MoveZoom(tFuzzInput& in) {
        if (views_.empty()) return;
        const int view = views_[in.Byte() % views_.size()];
        unit_.MoveChartView(view, RawI16(in));
        (void)unit_.ChartViewPicture(view); // the shown part, read as a ring
    }

    void Scroll(tFuzzInput& in) {
        if (views_.empty()) return;
        const int view = views_[in.Byte() % views_.size()];
        const i32 d = RawI16(in);
        unit_.ScrollChartView(view, d, in.Flag());
    }

    void SetRange(tFuzzInput& in) {
        tSonarRecord7 r = record7_;
        r.rangeStart = in.Flag() ? 0.0f : in.F32();
        r.rangeEnd = in.Flag() ? f32(in.Byte()) * 10.0f : in.F32();
        r.chartSpeed = u16(in.Byte());
        r.flag = in.Byte() & 1;
        Check(unit_.RunOnTask([&] { tInterfaceSonar::SetRecord7(preset_, r, 0); }));
    }

    void SetFrequencies(tFuzzInput& in) {
        tSonarRecord5 r = record5_;
        r.b = in.Byte() % 8;
        r.c = in.Byte() % 8;
        const u8 flags = in.Byte();
        r.d = flags & 1;
        r.e = (flags >> 1) & 1;
        Check(unit_.RunOnTask([&] { tInterfaceSonar::SetRecord5(preset_, r, 0); }));
    }

    void SetGains(tFuzzInput& in) {
        const tSonarChannelKey key{u32(in.Byte() % 2), preset_};
        tSonarRecord6 six;
        six.automaticSensitivity = in.Byte() & 1;
        six.second = u16(in.Byte() << 8 | in.Byte());
        six.third = u16(in.Byte() % 8);
        tSonarRecord94 words;
        for (u16& w : words.value) w = u16(in.Byte());
        Check(unit_.RunOnTask([&] {
            tInterfaceSonar::SetRecord6(key, six, 0);
            tInterfaceSonar::SetRecord94(key, words);
        }));
    }

    void AskLadder(tFuzzInput& in) {
        const f32 range = in.F32();
        const f32 depth = in.F32();
        const u32 unit = in.Byte();
        const f32 found = FindRangeForDepth(range, depth, unit);
        const u32 ladder = unit < kRangeUnitCount ? unit : kRangeUnitFeet;
        bool entry = false;
        for (int i = 0; i <= RangeTopIndex(ladder); ++i) entry = entry || f32(SonarRangeTable[ladder][i]) == found;
        Check(entry);
        Check(FindRangeForDepth(found, depth, unit) == found);
        (void)IsDepthInRangeWindow(range, depth, unit);
    }

    tUnitHarness unit_;
    u32 preset_ = 0;
    tSonarRecord7 record7_;
    tSonarRecord5 record5_;
    std::vector<int> views_;
    u16 quietViews_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnBootedUnit<tFuzzUnit>(data, size);
}
