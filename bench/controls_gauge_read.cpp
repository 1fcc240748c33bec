// Reading gauge descriptions: 1,000 documents (every preset, the rest random records,
// all written by our writer into memory) read through the gauge tag tree into records,
// against libxml2 building its tree from the same bytes.
#include <libxml/parser.h>

#include <random>
#include <string>
#include <vector>

#include "controls/gauge/gauge_presets.h"
#include "controls/gauge/gauge_xml_reader.h"
#include "controls/gauge/gauge_xml_writer.h"
#include "ratio.h"

namespace {

constexpr int kDocuments = 1000;

// The writer's output callback: context is the std::string being built, and the explicit length
// means the bytes need no terminator. It returns true every time, so a failed write never
// originates here.
bool Append(const void* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), length);
    return true;
}

// All values come from the caller's generator, so adding or reordering a draw changes every later
// document.
tGaugeDescription RandomRecord(std::mt19937& random) {
    // The ampersand and the angle brackets are markup characters that XML text must escape, and
    // the hex escapes are multi-byte UTF-8. "C" is a separate literal because the compiler would
    // otherwise read it as another digit of the hex escape before it.
    static const char* const kWords[] = {"Speed",
                                         "Fuel",
                                         "RPM",
                                         "Temp",
                                         "&",
                                         "<x>",
                                         "\xCE\xB1",
                                         "\xE4\xB8\xAD",
                                         "kn",
                                         "%",
                                         "\xC2\xB0"
                                         "C",
                                         "Depth"};
    // Joins the given number of words with single spaces; 0 gives an empty string, which the image
    // name and units can receive. The modulus 12 must match the length of kWords.
    auto text = [&](int words) {
        std::string s;
        for (int i = 0; i < words; ++i)
            s += std::string(i ? " " : "") + kWords[random() % 12];
        return tString(s.c_str());
    };
    tGaugeDescription d;
    d.kind = 1;
    d.imageName = text(int(random() % 2));
    d.dialText = text(1 + int(random() % 3));
    d.unitsText = text(int(random() % 2));
    d.angleStart = i32(random() % 360), d.angleEnd = i32(random() % 360);
    // The minimum falls in -999..0 and the maximum in 0..99999, so the range is never inverted,
    // though both can be 0.
    d.valueMinimum = -i32(random() % 1000), d.valueMaximum = i32(random() % 100000);
    // Adding 1 keeps both spacings above zero: 1..100 and 1..5000.
    d.tickSpacing = 1 + i32(random() % 100), d.majorTickSpacing = 1 + i32(random() % 5000);
    d.showBezel = random() & 1, d.showTicks = random() & 1, d.showUnits = random() & 1;
    d.tickStyle = i32(random() % 5), d.needleDirection = i32(random() % 2),
    d.needleType = i32(random() % 2);
    d.dialStyle = i32(random() % 2), d.transparency = i32(random() % 101),
    d.colorScheme = i32(random() % 2);
    d.textPlacement = i32(random() % 4);
    for (tGaugeThresholds* t : {&d.lower, &d.upper})
        for (i32 k = 0; k < kGaugeThresholdCount; ++k)
            t->shown[k] = random() & 1, t->minimum[k] = i32(random() % 50000),
            t->maximum[k] = i32(random() % 100000);
    return d;
}

// Built once, on the first call, so both benchmarks parse the same bytes and the writing is done
// before either timed loop. The fixed seed repeats the same random sequence on every run.
const std::vector<std::string>& Documents() {
    static const std::vector<std::string> docs = [] {
        std::vector<std::string> out;
        std::mt19937 random(126);
        for (int i = 0; i < kDocuments; ++i) {
            // Presets take the first places, numbered from 1 (index 0 becomes 1); random records
            // fill the rest.
            const tGaugeDescription d = i < GaugePresetCount()
                                            ? tGaugeDescription(u16(1 + i), *GaugePreset(i))
                                            : RandomRecord(random);
            std::string doc;
            // One failed write discards the whole set; the empty vector then fails the size check
            // in BM_GaugeReadOurs.
            if (!WriteGaugeXml(d, Append, &doc)) return std::vector<std::string>();
            out.push_back(std::move(doc));
        }
        return out;
    }();
    return docs;
}

i64 TotalBytes(const std::vector<std::string>& docs) {
    i64 n = 0;
    for (const std::string& d : docs)
        n += i64(d.size());
    return n;
}

void BM_GaugeReadOurs(benchmark::State& state) {
    const std::vector<std::string>& docs = Documents();
    if (docs.size() != size_t(kDocuments)) state.SkipWithError("writer failed");
    for (auto _ : state) {
        for (const std::string& doc : docs) {
            // A new record for each document keeps values from carrying over, and its construction
            // is part of the measured time.
            tGaugeDescription record;
            if (!ReadGaugeXml(doc.data(), i32(doc.size()), record)) state.SkipWithError("refused");
            benchmark::DoNotOptimize(record.valueMaximum);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(docs));
}
BENCHMARK(BM_GaugeReadOurs);

void BM_GaugeReadLibxml2(benchmark::State& state) {
    const std::vector<std::string>& docs = Documents();
    for (auto _ : state) {
        for (const std::string& doc : docs) {
            // The tree is built and freed inside the timed loop, so both costs count. xmlFreeDoc
            // accepts null, so a refused document needs no separate path.
            xmlDoc* d =
                xmlReadMemory(doc.data(), int(doc.size()), "gauge.xml", nullptr, XML_PARSE_NONET);
            if (!d) state.SkipWithError("libxml2 refused");
            benchmark::DoNotOptimize(d);
            xmlFreeDoc(d);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(docs));
}
BENCHMARK(BM_GaugeReadLibxml2);

} // namespace

FF_BENCHMARK_MAIN({"gauge_read", "BM_GaugeReadOurs", "BM_GaugeReadLibxml2", "libxml2"})
