// Importing a layout file of 16 window instances (20 items each) into the bytes of their
// record-84 items, against libxml2 building its tree from the same bytes.
#include <libxml/parser.h>

#include <string>

#include "lib/settings/packed_options.h"
#include "ratio.h"
#include "services/overlay/overlay_layout_file.h"
#include "services/overlay/overlay_record.h"

namespace {

constexpr int kItemsPerInstance = 20;

// Sink for the XML writer: context is the std::string that collects the pieces. The length is
// explicit, so a piece needs no terminator, and the result never reports a failure.
bool Append(const char* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(bytes, length);
    return true;
}

const std::string& Document() {
    static const std::string doc = [] {
        tOverlayLayout* layout = new tOverlayLayout;
        for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
            layout->present[i] = true;
            for (i32 k = 0; k < kItemsPerInstance; ++k) {
                tDeviceDataIdent ident;
                // The remainders have different periods, so the fields vary in different
                // combinations. For k = 7 they give 7, 3 and 1, with device class 2.
                ident.data = {u32(k % 8), u8(k % 4), u8(k % 3), 0x10};
                ident.device.deviceclass = u32(k % 5);
                // Differs for each item of an instance, and even the largest product, for k = 19,
                // fits 32 bits.
                ident.device.devicename.word0 = 0x12345u * u32(k + 1);
                tOverlayItem item(ident, 1 + k % 3, k % 2, k & 1, k & 2, true);
                // The remainder keeps positions within 0 to 399: k = 7 gives x 259 and y 371,
                // while k = 11 wraps from 407 to x 7.
                item.x = i16((k * 37) % 400);
                item.y = i16((k * 53) % 400);
                item.width = i16(60 + k);
                item.height = i16(30 + k);
                layout->arrays[i].Append(item);
            }
        }
        std::string d;
        WriteOverlayLayoutXml(*layout, Append, &d);
        // The layout is needed only until its text is in d; the benchmarks work from the text
        // alone.
        delete layout;
        return d;
    }();
    return doc;
}

void BM_OverlayImportOurs(benchmark::State& state) {
    const std::string& doc = Document();
    // One layout serves all passes, so allocating the object is not timed, but filling it is.
    tOverlayLayout* layout = new tOverlayLayout;
    for (auto _ : state) {
        if (!ReadOverlayLayoutXml(doc.data(), i32(doc.size()), *layout)) state.SkipWithError("refused");
        i32 bytes = 0;
        for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
            // A fresh record for each instance keeps the instances apart, so ContentLength counts
            // one instance at a time.
            tPackedOptions record;
            WriteOverlayRecord(record, layout->arrays[i]);
            bytes += record.ContentLength();
        }
        // Using the summed lengths keeps the record writing from being optimised away. Our side
        // thus does parsing and packing, while the baseline only builds and frees a tree.
        benchmark::DoNotOptimize(bytes);
    }
    delete layout;
    state.SetBytesProcessed(state.iterations() * static_cast<i64>(doc.size()));
}
BENCHMARK(BM_OverlayImportOurs);

void BM_OverlayImportLibxml2(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        xmlDoc* d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "layout.xml", nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(d);
        // The tree belongs to the caller of xmlReadMemory, so it is released on every pass.
        xmlFreeDoc(d);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<i64>(doc.size()));
}
BENCHMARK(BM_OverlayImportLibxml2);

} // namespace

// The names must match the registered benchmarks, or no ratio is printed. A value below 1 means
// the import took less time than libxml2.
FF_BENCHMARK_MAIN({"overlay_import", "BM_OverlayImportOurs", "BM_OverlayImportLibxml2", "libxml2"})
