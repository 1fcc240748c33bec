// Reading a 1 MiB description document: our reader walking it against a table, against
// libxml2 building its tree from the same bytes.
#include <libxml/parser.h>

#include <string>

#include "lib/xml/xml_reader.h"
#include "ratio.h"

namespace {

const std::string& Document() {
    // Built on the first call, which both benchmarks make before their loops, so building is not
    // timed and both read the same bytes.
    static const std::string doc = [] {
        std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<overlaydata>\n";
        // The size is tested before each item and an item is longer than 64 bytes, so the document
        // can end slightly to either side of 1 MiB. Item 100 gets datatype 20, datainstance 1 and
        // position 100,220.
        for (int i = 0; d.size() < (1u << 20) - 64; ++i) {
            d += "  <item id=\"" + std::to_string(i) + "\">\n";
            d += "    <dataident>\n      <datatype>" + std::to_string(i % 40) + "</datatype>\n";
            d += "      <datainstance>" + std::to_string(i % 3) + "</datainstance>\n    </dataident>\n";
            d += "    <caption>Water temperature " + std::to_string(i) + "</caption>\n";
            d += "    <position>" + std::to_string(i % 480) + "," + std::to_string((i * 7) % 480) + "</position>\n";
            d += "    <!-- item " + std::to_string(i) + " -->\n  </item>\n";
        }
        d += "</overlaydata>\n";
        return d;
    }();
    return doc;
}

// The context must point to a size_t. Each call with non-empty text adds one, and the context is
// handed back unchanged.
void* CountText(const char* text, void* context) {
    *static_cast<size_t*>(context) += text[0] != 0;
    return context;
}
// Passes the context on as it is, so the counter given to Parse can serve the leaf handlers at
// every depth.
void* Enter(const char*, void* context) { return context; }

// The tables are defined from the innermost outwards because each outer row points to the table of
// its children. They carry no count; a row of nulls closes each one.
const tXmlElement kIdent[] = {
    {"datatype", nullptr, CountText, nullptr},
    {"datainstance", nullptr, CountText, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kItem[] = {
    {"dataident", kIdent, Enter, nullptr},
    {"caption", nullptr, CountText, nullptr},
    {"position", nullptr, CountText, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kOverlay[] = {{"item", kItem, Enter, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
const tXmlElement kRoot[] = {{"overlaydata", kOverlay, Enter, nullptr}, {nullptr, nullptr, nullptr, nullptr}};

void BM_XmlReadOurs(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        size_t leaves = 0;
        // A new reader for each pass puts its setup and teardown into the timing, as building and
        // freeing the tree are for libxml2.
        tXmlReader reader;
        if (!reader.OpenMemory(doc.data(), static_cast<i32>(doc.size()))) state.SkipWithError("refused");
        reader.Parse(kRoot, &leaves, nullptr, nullptr);
        benchmark::DoNotOptimize(leaves);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<i64>(doc.size()));
}
BENCHMARK(BM_XmlReadOurs);

void BM_XmlReadLibxml2(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        // The file name only labels the document in messages and as its base; the bytes come from
        // memory. XML_PARSE_NONET forbids network access.
        xmlDoc* d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "bench.xml", nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(d);
        // Freed inside the loop, since otherwise each pass would leave a whole tree behind; the
        // ratio therefore includes the freeing.
        xmlFreeDoc(d);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<i64>(doc.size()));
}
BENCHMARK(BM_XmlReadLibxml2);

} // namespace

FF_BENCHMARK_MAIN({"xml_read", "BM_XmlReadOurs", "BM_XmlReadLibxml2", "libxml2 xmlReadMemory"})
