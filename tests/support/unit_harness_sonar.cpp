// The unit harness's sonar chart views: made or taken on the probe task, read there under
// the sonar server's mutex.
#include "tests/support/unit_harness.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "kernel/handle.h"
#include "kernel/mutex.h"
#include "sonar/chart/sonar_chart.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/source/sonar_source.h"

// Lets tests make, take, move, scroll, read and release sonar chart views by number. A number is
// an index into the handle list that HarnessChartViews gives for the harness state, and Keep hands
// it out when it appends. The work runs in lambdas on the task, which fill the caller's locals by
// reference, so RunOnTask has to finish before those locals are returned. The readers hold the
// server mutex from resolving a handle until they have copied what they need.
std::vector<tHandle>* HarnessChartViews(tUnitHarness::tState* state);

namespace {

// The % operator keeps the dividend's sign, so a negative remainder is lifted by one size:
// Wrap(-3, 10) is 7.
int Wrap(int value, int size) {
    if (size <= 0) return 0;
    value %= size;
    return value < 0 ? value + size : value;
}

// The view's chart under the held server mutex, or null.
tSonarChart* ChartOf(std::vector<tHandle>* views, int view) {
    // The -1 given for a view that was not kept ends here as null.
    if (!views || view < 0 || size_t(view) >= views->size()) return nullptr;
    return SonarServer().ResolveChart((*views)[size_t(view)]);
}

// A handle without an object is refused with -1 and uses up no number.
int Keep(std::vector<tHandle>* views, const tHandle& handle) {
    if (!views || !handle.Object()) return -1;
    views->push_back(handle);
    return int(views->size()) - 1;
}

} // namespace

i32 tUnitHarness::MakeChartView(const tSonarChartViewRequest& request, int* view) {
    if (view) *view = -1;
    // Nonzero until the call succeeds, since 0 is what gets the handle kept.
    i32 result = 1;
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        tHandle made;
        tInterfaceSonar sonar;
        result = sonar.CreateChartView(request, &made);
        // The result can be 0 and the view still -1, when the handle made has no object.
        const int kept = result == 0 ? Keep(views, made) : -1;
        if (view) *view = kept;
    });
    return result;
}

// Each successful call appends an entry, so asking twice for one channel gives two numbers.
int tUnitHarness::PrimaryChartView(u32 channel) {
    int view = -1;
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] { view = Keep(views, SonarSource().PrimaryView(channel)); });
    return view;
}

namespace {

// A copy of the view's handle (empty when the number names none).
tHandle HandleOf(std::vector<tHandle>* views, int view) {
    // Nothing is resolved here, so unlike ChartOf this needs no server mutex.
    if (!views || view < 0 || size_t(view) >= views->size()) return {};
    return (*views)[size_t(view)];
}

} // namespace

void tUnitHarness::MoveChartView(int view, i16 topRow) {
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        const tHandle handle = HandleOf(views, view);
        tInterfaceSonar().MoveZoomView(handle, topRow);
    });
}

// With follow set, d is ignored.
void tUnitHarness::ScrollChartView(int view, i32 d, bool follow) {
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        const tHandle handle = HandleOf(views, view);
        if (follow) SonarServer().CallChartView(handle);
        else SonarServer().CallChartViewArg(handle, d);
    });
}

std::pair<tChartIdPair, tChartIdPair> tUnitHarness::ChartViewPairs(int view) {
    std::pair<tChartIdPair, tChartIdPair> pairs;
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        // One hold covers both reads, so the two pairs belong to the same moment.
        tMutexGuard hold(SonarServer().Mutex());
        if (tSonarChart* chart = ChartOf(views, view)) pairs = {chart->ShownPair(), chart->DrawnPair()};
    });
    return pairs;
}

void tUnitHarness::ReleaseChartView(int view) {
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    if (!views || views->empty()) return;
    RunOnTask([&] {
        if (view < 0) {
            // Numbering starts again from 0 after this, whereas releasing a single view leaves its
            // slot in place and the other numbers valid.
            views->clear();
        } else if (size_t(view) < views->size()) {
            (*views)[size_t(view)].Release();
        }
    });
}

tGoldenPicture tUnitHarness::ChartViewPicture(int view) {
    tGoldenPicture picture;
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        tMutexGuard hold(SonarServer().Mutex());
        tSonarChart* chart = ChartOf(views, view);
        tCanvas* canvas = chart ? CanvasOfHandle(chart->Canvas()) : nullptr;
        if (!canvas) return;
        // A chart without a history is read at its full shape, from row 0 up to its write column;
        // one with a history at its shown size, from its read position.
        const bool primary = chart->History() == nullptr;
        const tChartShape& shape = chart->Shape();
        const int width = primary ? shape.width : shape.shownWidth;
        const int height = primary ? shape.height : shape.shownHeight;
        const int endColumn = primary ? chart->WritePosition().column : chart->ReadPosition().column;
        const int firstRow = primary ? 0 : chart->ReadPosition().row;
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(size_t(width) * size_t(height) * 3);
        u8* out = picture.rgb.data();
        for (int y = 0; y < height; ++y) {
            const int row = Wrap(firstRow + y, canvas->Height());
            for (int x = 0; x < width; ++x) {
                // The columns end just before endColumn, wrapping round the canvas: with width
                // 100, endColumn 30 and a canvas 400 wide, x = 0 reads column 330, x = 70 column 0
                // and x = 99 column 29.
                const u8 v = canvas->GetPixel(Wrap(endColumn - width + x, canvas->Width()), row);
                *out++ = v;
                *out++ = v;
                *out++ = v;
            }
        }
    });
    return picture;
}

std::vector<tChartViewEntry> tUnitHarness::ChartColumnRecords(int view) {
    std::vector<tChartViewEntry> records;
    std::vector<tHandle>* views = HarnessChartViews(state_.get());
    RunOnTask([&] {
        tMutexGuard hold(SonarServer().Mutex());
        tSonarChart* chart = ChartOf(views, view);
        // A view with a history takes the records from that chart, otherwise from itself.
        tSonarChart* history = chart && chart->History() ? chart->History() : chart;
        if (!history || !history->HasColumnRecords()) return;
        const int size = history->Size();
        const int write = history->WritePosition().column;
        // Starts at the write column and goes once round: size 5 and write 3 give columns 3, 4, 0,
        // 1, 2.
        for (int i = 0; i < size; ++i) records.push_back(history->EntryAt(Wrap(write + i, size)));
    });
    return records;
}
