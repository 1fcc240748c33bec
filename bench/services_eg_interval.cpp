// The EventGenerator's interval step with a full load, 50 timers and 45 listeners,
// against the 20 ms it has: `ratio eg_interval_step <step time / 20 ms> vs interval_20ms`.
// The step runs on the main thread before any kernel starts (its lock only counts); the
// pulses it posts are taken out of their mailboxes after each step, as their tasks would.
#include "ratio.h"

#include "host/files/image_file_memory.h"
#include "kernel/mailbox.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"
#include "storage/settings/data_store.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

class Listener : public tEventListener {
public:
    explicit Listener(u32 first) : ids_{first, 45, 53} {}
    const u32* ListenedEvents(i16* count) const override {
        *count = 3;
        return ids_;
    }
    void HandleCommandLocked(u32 eventId) override { benchmark::DoNotOptimize(told_ += eventId); }
    void RetainListener() override { ++refs_; }
    void ReleaseListener() override { --refs_; }

private:
    u32 ids_[3];
    u32 told_ = 0;
    int refs_ = 0;
};

double gStepNs = 0;

void BM_IntervalStep(benchmark::State& state) {
    static tMemoryImageFileSystem files;
    SettingsStore().SetImage(files, "/bench/EventGenerator.dat");
    tEventGeneratorServer& eg = EventGenerator();
    eg.Reset();
    tEventGeneratorHooks hooks;
    hooks.requestRedraw = [](u32 scope) { benchmark::DoNotOptimize(scope); };
    hooks.storeDataValue = [](u32, f64 value, u8) { benchmark::DoNotOptimize(value); };
    SetEventGeneratorHooks(hooks);

    std::vector<std::unique_ptr<tMailbox>> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(std::make_unique<tMailbox>());
    // 50 timers: pulses of 20 ms to 1 s, and call-backs that are requested again as they run out.
    for (int i = 0; i < 40; ++i) eg.RequestPulseUpdate(20u * u32(1 + i % 10), boxes[size_t(i % 10)]->Id());
    for (int i = 0; i < 10; ++i) eg.RequestDelayedCallback(200, u16(i), boxes[size_t(i)]->Id());
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < kMaxEventListeners; ++i) {
        listeners.push_back(std::make_unique<Listener>(i % 2 ? 1 : 9));
        eg.AddListener(listeners.back().get());
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        eg.ProcessInterval();
        for (auto& box : boxes) {
            tMessageRef<> m;
            while (box->Poll(m) == 0) {
                if (m->messageId == kMsgEGDelayedCallback)
                    eg.RequestDelayedCallback(200, u16(static_cast<tMsgEGDelayedCallback*>(m.Get())->cookie), box->Id());
            }
        }
    }
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    if (state.iterations() > 0) gStepNs = ns / double(state.iterations());
    if (eg.TimerCount() != 50) state.SkipWithError("the timer table lost entries");
    for (auto& l : listeners) eg.RemoveListener(l.get());
    eg.Reset();
    SetEventGeneratorHooks({});
}
BENCHMARK(BM_IntervalStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    ffbench::ReportRatio("eg_interval_step", gStepNs / 20e6, "interval_20ms");
    for (const std::string& line : ffbench::ExtraRatioLines()) std::printf("%s\n", line.c_str());
    benchmark::Shutdown();
    return 0;
}
