// The XML reader against libxml2 on a corpus of good files, and on bad files that must
// end quietly without inventing elements.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lib/xml/xml_file_port.h"
#include "lib/xml/xml_reader.h"

namespace xml_reader_test {

namespace {

namespace fs = std::filesystem;

// Runs tXmlReader over whole documents and checks the sequence of handler calls it makes. For
// corpus files libxml2 supplies both the expected events and a Shape, from which Tables builds the
// element table; ReadWithOurs then walks the same bytes and the two event lists are compared.
// Damaged input is held to looser rules, such as a prefix of the good events. The recording
// handlers use the globals gRecorder and gLeafNames, so names must be cleared before a table is
// built and a recorder set before Parse. Later tests use small fixed tables and file access
// installed for the test.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sorted because a directory iterator gives entries in no specified order, and failures should
// come up in the same order on each run.
std::vector<fs::path> CorpusFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(FF_XML_CORPUS_DIR) / folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Events in document order: "<name" for an element with children, "name=text" for a leaf.
using Events = std::vector<std::string>;

// libxml2's reading ---------------------------------------------------------------------

bool HasElementChild(xmlNode* n) {
    // Text and comments are child nodes too. Only elements count, so an element holding just text
    // or a comment is still a leaf.
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) return true;
    }
    return false;
}

// Loops over siblings and recurses only into children, so the stack grows with the depth of the
// document and not with its length.
void LibxmlEvents(xmlNode* n, Events& out) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(n->name);
        if (HasElementChild(n)) {
            out.push_back("<" + name);
            LibxmlEvents(n->children, out);
        } else {
            // libxml2 returns a newly allocated string here. It is copied into the event first and
            // then released with xmlFree.
            xmlChar* text = xmlNodeGetContent(n);
            out.push_back(name + "=" + (text ? reinterpret_cast<const char*>(text) : ""));
            xmlFree(text);
        }
    }
}

// The shape of a document: for every element path, its child names and whether it is a
// leaf. Our reader walks the document against tables built from it.
struct Shape {
    // Keyed by name, so repeated elements under one parent share an entry. The pointer is needed
    // because a Shape contains Shapes.
    std::map<std::string, std::unique_ptr<Shape>> children;
    // Starts true and is only ever cleared: a single occurrence with element children makes the
    // path a parent.
    bool leaf = true;
};

void LibxmlShape(xmlNode* n, Shape& shape) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        // Repeats merge: for "<a/><a><b/></a>" the second a finds the first one's entry, adds b to
        // it and clears its leaf flag.
        auto& child = shape.children[reinterpret_cast<const char*>(n->name)];
        if (!child) child = std::make_unique<Shape>();
        if (HasElementChild(n)) {
            child->leaf = false;
            LibxmlShape(n->children, *child);
        }
    }
}

// Reads the document once and fills whichever outputs are not null. Returns false when libxml2
// cannot parse it. Names and texts are copied into std::string, so nothing points into the tree
// after xmlFreeDoc.
bool ReadWithLibxml(const std::string& doc, Events* events, Shape* shape) {
    xmlDoc* d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "corpus.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (!d) return false;
    xmlNode* root = xmlDocGetRootElement(d);
    if (events) LibxmlEvents(root, *events);
    if (shape) LibxmlShape(root, *shape);
    xmlFreeDoc(d);
    return true;
}

// Our reading ---------------------------------------------------------------------------

struct Recorder {
    Events events;
    std::deque<std::string> names; // contexts of open elements
    // Length of the longest text a handler received, for checking the 4096-byte cut.
    size_t maxText = 0;
    int ends = 0;
};

// Points to a recorder only while a parse runs. The recording handlers write through it without a
// null check.
Recorder* gRecorder = nullptr;
// Filled by Tables::Build in the order rows are made. Clearing it while a table is still in use
// would break that table's leaf handlers.
std::vector<std::string> gLeafNames; // leaf handler k records leaf k's name

// The text for a parent row is expected to be its tag name, which makes the event equal to the one
// LibxmlEvents writes. Returning the context hands it on to the children.
void* StartParent(const char* text, void* context) {
    gRecorder->events.push_back(std::string("<") + text);
    gRecorder->maxText = std::max(gRecorder->maxText, std::strlen(text));
    return context;
}

void EndParent(void*) { ++gRecorder->ends; }

// A handler is given the text but not the row it was called for. Each leaf row therefore gets its
// own instance, and K finds the name; at() throws if no name was recorded for K.
template <size_t K>
void* StartLeaf(const char* text, void* context) {
    gRecorder->events.push_back(gLeafNames.at(K) + "=" + text);
    gRecorder->maxText = std::max(gRecorder->maxText, std::strlen(text));
    return context;
}

// Expands the index pack into an array whose element k is &StartLeaf<k>.
template <size_t... K>
constexpr std::array<tXmlStartHandler, sizeof...(K)> MakeLeafHandlers(std::index_sequence<K...>) {
    return {&StartLeaf<K>...};
}
// 256 is the most leaf rows a set of tables can have; Build's at() throws beyond that.
constexpr auto kLeafHandlers = MakeLeafHandlers(std::make_index_sequence<256>());

// Tables built from a shape; rows stay where they are once built.
struct Tables {
    // Rows of each level. Appending to a deque does not move its elements, and moving a vector
    // into it keeps the vector's buffer, so pointers to rows stay valid while more levels are
    // added.
    std::deque<std::vector<tXmlElement>> storage;
    // Owns the tag names that rows point to. A deque matters here too: short strings may hold
    // their characters inside the object, and a growing vector would move them and leave c_str()
    // pointers dangling.
    std::deque<std::string> tags;

    // Builds children first, because a parent row needs the address of its finished child table.
    // The result is valid as long as this object lives.
    const tXmlElement* Build(const Shape& shape) {
        std::vector<tXmlElement> rows;
        for (const auto& [name, child] : shape.children) {
            tags.push_back(name);
            const char* tag = tags.back().c_str();
            if (child->leaf) {
                gLeafNames.push_back(name);
                // The name was just appended, so size() - 1 is its index and also the number of
                // the handler that looks it up.
                rows.push_back({tag, nullptr, kLeafHandlers.at(gLeafNames.size() - 1), nullptr});
            } else {
                rows.push_back({tag, Build(*child), StartParent, EndParent});
            }
        }
        // A row with a null tag ends the table.
        rows.push_back({nullptr, nullptr, nullptr, nullptr});
        storage.push_back(std::move(rows));
        return storage.back().data();
    }
};

struct Ours {
    bool opened = false;
    Recorder recorder;
    std::vector<i32> progress;
};

// The argument is the Ours that was passed to Parse next to this function.
void OnProgress(i32 percent, void* argument) { static_cast<Ours*>(argument)->progress.push_back(percent); }

Ours ReadWithOurs(const std::string& doc, const tXmlElement* table) {
    Ours ours;
    // Points into a local object, so it must be set back to null before returning.
    gRecorder = &ours.recorder;
    tXmlReader reader;
    ours.opened = reader.OpenMemory(doc.data(), static_cast<i32>(doc.size()));
    // A refused document is not parsed; its result has opened false and no events.
    if (ours.opened) reader.Parse(table, &ours, OnProgress, &ours);
    // Every element must be closed again when parsing ends, also in a truncated or damaged
    // document.
    EXPECT_EQ(reader.Depth(), 0);
    gRecorder = nullptr;
    return ours;
}

// Progress must stay within 0 to 100 and never go back; equal neighbours are allowed. A failed
// ASSERT leaves only this function, not the calling test.
void ExpectProgressSane(const std::vector<i32>& progress) {
    for (size_t i = 0; i < progress.size(); ++i) {
        ASSERT_GE(progress[i], 0);
        ASSERT_LE(progress[i], 100);
        if (i) {
            ASSERT_GE(progress[i], progress[i - 1]);
        }
    }
}

TEST(XmlReaderTest, GoodCorpusMatchesLibxml2) {
    const auto files = CorpusFiles("good");
    // Without this a missing or emptied corpus folder would pass with nothing checked.
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string doc = ReadFile(file);
        Events expected;
        Shape shape;
        ASSERT_TRUE(ReadWithLibxml(doc, &expected, &shape));
        // Handler numbers start from 0 again for this file's table, which Build fills in below.
        gLeafNames.clear();
        Tables tables;
        const tXmlElement* table = tables.Build(shape);
        const Ours ours = ReadWithOurs(doc, table);
        ASSERT_TRUE(ours.opened);
        EXPECT_EQ(ours.recorder.events, expected);
        ExpectProgressSane(ours.progress);
        ASSERT_FALSE(ours.progress.empty());
        EXPECT_EQ(ours.progress.back(), 100);
    }
}

// A truncated or damaged document yields a prefix of the good document's events; the
// last leaf text may be cut short.
void ExpectPrefixOf(const Events& got, const Events& full) {
    ASSERT_LE(got.size(), full.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Only the last event may be partial: "v=12" is accepted for "v=1234". Any earlier event
        // must match in full.
        if (i + 1 == got.size()) {
            ASSERT_EQ(full[i].compare(0, got[i].size(), got[i]), 0) << got[i] << " vs " << full[i];
        } else {
            ASSERT_EQ(got[i], full[i]);
        }
    }
}

TEST(XmlReaderTest, EveryTruncationEndsQuietly) {
    for (const char* name : {"gauge.xml", "comments.xml", "overlay.xml", "crlf.xml", "line_4097.xml", "space_in_tags.xml",
                             "byte_order_mark.xml", "comment_on_declaration_line.xml"}) {
        SCOPED_TRACE(name);
        const std::string doc = ReadFile(fs::path(FF_XML_CORPUS_DIR) / "good" / name);
        Events full;
        Shape shape;
        ASSERT_TRUE(ReadWithLibxml(doc, &full, &shape));
        gLeafNames.clear();
        Tables tables;
        const tXmlElement* table = tables.Build(shape);
        // Tries each proper prefix, from the empty document up to one byte short of the whole.
        for (size_t n = 0; n < doc.size(); ++n) {
            const Ours ours = ReadWithOurs(doc.substr(0, n), table);
            ExpectProgressSane(ours.progress);
            ExpectPrefixOf(ours.recorder.events, full);
            // ASSERT in a helper returns only from that helper. Checking here stops the test at
            // the first bad length and names it, instead of failing again for each longer one.
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "truncated at " << n;
                return;
            }
        }
    }
}

// The table every bad document is read against: the gauge's tags, and "a" rows that
// nest into themselves.
struct BadTables {
    // Must live as long as root, which points into it.
    Tables tables;
    const tXmlElement* root;
    std::vector<tXmlElement> selfNested;
    BadTables() {
        const std::string doc = ReadFile(fs::path(FF_XML_CORPUS_DIR) / "good" / "gauge.xml");
        Shape shape;
        ReadWithLibxml(doc, nullptr, &shape);
        gLeafNames.clear();
        root = tables.Build(shape);
        // Row b uses handler 255, which looks up name 255. The list of names is therefore filled
        // up with "b" below, after the gauge's own leaves have taken the first numbers. The empty
        // tag ends this table.
        selfNested = {{"a", nullptr, StartParent, EndParent}, {"b", nullptr, kLeafHandlers[255], nullptr}, {"", nullptr, nullptr, nullptr}};
        // Can be set only now, since the row's address is not known until the vector exists.
        // Pointing a at its own table lets it nest to any depth.
        selfNested[0].children = selfNested.data();
        while (gLeafNames.size() < 256) gLeafNames.push_back("b");
    }
};

TEST(XmlReaderTest, BadCorpusEndsWithoutInventingElements) {
    BadTables bad;
    const auto files = CorpusFiles("bad");
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string doc = ReadFile(file);
        // The second table accepts a and b at any depth, so the same bytes also go through a
        // deeply nesting walk.
        for (const tXmlElement* table : {bad.root, static_cast<const tXmlElement*>(bad.selfNested.data())}) {
            const Ours ours = ReadWithOurs(doc, table);
            ExpectProgressSane(ours.progress);
            for (const std::string& e : ours.recorder.events) {
                // Every element reported starts with a tag of that name in the data, and
                // nothing hidden in comments, values or after a NUL comes out.
                const std::string name = e[0] == '<' ? e.substr(1) : e.substr(0, e.find('='));
                EXPECT_NE(doc.find("<" + name), std::string::npos) << e;
                EXPECT_EQ(e.find("invented"), std::string::npos) << e;
            }
            EXPECT_LE(ours.recorder.maxText, 4096u);
        }
    }
}

TEST(XmlReaderTest, RefusesDocumentsWithoutDeclaration) {
    tXmlReader reader;
    EXPECT_FALSE(reader.OpenMemory("<!-- comment -->\n<?xml version=\"1.0\"?>\n<a/>", 44));
    EXPECT_FALSE(reader.OpenMemory("<dialinfo></dialinfo>", 21));
    EXPECT_FALSE(reader.OpenMemory("", 0));
    EXPECT_FALSE(reader.OpenMemory(nullptr, 10));
    // A declaration cut off after four bytes is refused as well.
    EXPECT_FALSE(reader.OpenMemory("<?xm", 4));
    EXPECT_TRUE(reader.OpenMemory("  \r\n<?xml?>", 11));
    // A UTF-8 byte-order mark may open the data, and only there.
    EXPECT_TRUE(reader.OpenMemory("\xEF\xBB\xBF<?xml?>", 10));
    EXPECT_FALSE(reader.OpenMemory(" \xEF\xBB\xBF<?xml?>", 11));
    EXPECT_FALSE(reader.OpenMemory("\xEF\xBB\xBF\xEF\xBB\xBF<?xml?>", 13));
    EXPECT_FALSE(reader.OpenMemory("\xEF\xBB<?xml?>", 9));
    // A refused document parses to nothing.
    EXPECT_FALSE(reader.OpenMemory("<a>", 3));
    EXPECT_STREQ(reader.Parse(nullptr, nullptr, nullptr, nullptr), "");
}

struct Collected {
    std::vector<std::string> texts;
};

void* Collect(const char* text, void* context);

// Without the option the first token must be the declaration; with it a document may
// begin with its first element, which is then walked like any other.
TEST(XmlReaderTest, KeepFirstTokenOptionAcceptsABareFirstElement) {
    // The root row has no start handler, yet its leaves receive the context given to Parse: such a
    // row is entered and passes the context through.
    static const tXmlElement kLeaves[] = {{"b", nullptr, Collect, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kRoot[] = {{"a", kLeaves, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    struct Case {
        std::string doc;
        bool openedPlain;
        bool openedKeeping;
        std::vector<std::string> texts; // read with the option
    };
    // The option changes the result only for documents that start with an element or a comment.
    // Empty or blank data has no first token and is refused either way. Elements before the root
    // that are not in the table are passed over.
    const Case cases[] = {
        {"<a>\n<b>1</b>\n</a>\n", false, true, {"1"}},
        {"<a><b>2</b></a>", false, true, {"2"}},
        {"  \r\n<a>\n<b>3</b></a>", false, true, {"3"}},
        {"<?xml version=\"1.0\"?>\n<a><b>4</b></a>", true, true, {"4"}},
        {"<?xml version=\"1.0\"?><x>not in the table</x>\n<a><b>5</b></a>", true, true, {"5"}},
        {"<?xml version=\"1.0\"?><!-- c --><a><b>8</b></a>", true, true, {"8"}},
        {"<?xml version=\"1.0\"\n encoding=\"UTF-8\"?><a><b>9</b></a>", true, true, {"9"}},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a><b>10</b></a>", true, true, {"10"}},
        {"\xEF\xBB\xBF<a><b>11</b></a>", false, true, {"11"}},
        {"<!-- c -->\n<a><b>6</b></a>", false, true, {"6"}},
        {"", false, false, {}},
        {"   \n ", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        tXmlReader plain;
        EXPECT_EQ(plain.OpenMemory(c.doc.data(), static_cast<i32>(c.doc.size())), c.openedPlain);
        tXmlReader keeping;
        Collected got;
        const bool opened =
            keeping.OpenMemory(c.doc.data(), static_cast<i32>(c.doc.size()), kXmlKeepFirstToken);
        EXPECT_EQ(opened, c.openedKeeping);
        // Called even if opening failed; a refused document must then report no texts.
        keeping.Parse(kRoot, &got, nullptr, nullptr);
        EXPECT_EQ(got.texts, c.texts);
    }
}

// The context must be a Collected. The text is copied, so it need not outlive the call.
void* Collect(const char* text, void* context) {
    static_cast<Collected*>(context)->texts.push_back(text);
    return context;
}

// Opens without the option, so the document must begin with a declaration.
std::vector<std::string> LeafTexts(const std::string& doc, const tXmlElement* table) {
    Collected c;
    tXmlReader reader;
    EXPECT_TRUE(reader.OpenMemory(doc.data(), static_cast<i32>(doc.size())));
    reader.Parse(table, &c, nullptr, nullptr);
    return c.texts;
}

TEST(XmlReaderTest, LeafTextsAttributesAndLimits) {
    static const tXmlElement kLeaf[] = {{"v", nullptr, Collect, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kRoot[] = {{"r", kLeaf, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    using V = std::vector<std::string>;

    EXPECT_EQ(LeafTexts("<?xml?>\n<r><v>10,20</v></r>", kRoot), V{"10,20"});
    // Unknown elements are skipped whole, even when they nest deeply or share names.
    EXPECT_EQ(LeafTexts("<?xml?>\n<r><x><v>no</v><x><v>no</v></x></x><v>yes</v></r>", kRoot), V{"yes"});
    // An attribute name matches a row; its handler gets the value token.
    static const tXmlElement kAttr[] = {{"id", nullptr, Collect, nullptr}, {"v", nullptr, Collect, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kAttrRoot[] = {{"r", kAttr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    // "other" has no row and is passed over, the empty r reports nothing, and the last r shows
    // that attributes of a self-closing tag are read too.
    EXPECT_EQ(LeafTexts("<?xml?>\n<r id=\"7 b\" other='x'><v>1</v></r><r/><r id=\"9\"/>", kAttrRoot), (V{"7 b", "1", "9"}));
    // A leaf with attributes gets its first attribute token; the rest of it is skipped.
    EXPECT_EQ(LeafTexts("<?xml?>\n<r><v a=\"x>y\">inner</v><v>2</v></r>", kRoot), (V{"a", "2"}));
    // Element text is cut at 4096 bytes.
    const std::string big(5000, 'q');
    // The 904 bytes past the cut are dropped; they do not turn up as a second text.
    const V cut = LeafTexts("<?xml?>\n<r><v>" + big + "</v><v>after</v></r>", kRoot);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], big.substr(0, 4096));
    EXPECT_EQ(cut[1], "after");
    // A table may end at an empty tag as well as at a null one.
    static const tXmlElement kEmptyEnd[] = {{"v", nullptr, Collect, nullptr}, {"", nullptr, Collect, nullptr}, {"w", nullptr, Collect, nullptr}};
    static const tXmlElement kEmptyRoot[] = {{"r", kEmptyEnd, nullptr, nullptr}, {"", nullptr, nullptr, nullptr}};
    // The row for w stands behind the empty tag, so it is not part of the table and its element is
    // skipped.
    EXPECT_EQ(LeafTexts("<?xml?>\n<r><v>1</v><w>2</w></r>", kEmptyRoot), V{"1"});
}

// A value of any length is one token, cut at 4096 bytes: the element after it is read.
TEST(XmlReaderTest, LongAttributeValuesEndAtTheirQuote) {
    static const tXmlElement kAttr[] = {
        {"v", nullptr, Collect, nullptr}, {"b", nullptr, Collect, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kLevel[] = {
        {"n", kAttr, nullptr, nullptr}, {"b", nullptr, Collect, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kRoot[] = {{"r", kLevel, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    using V = std::vector<std::string>;
    // Lengths just below, at and just above the cut, at twice the cut, and well beyond it, so an
    // error at either border of a 4096-byte piece shows up.
    for (size_t n : {4095u, 4096u, 4097u, 8192u, 9000u}) {
        for (const char* quote : {"\"", "'"}) {
            SCOPED_TRACE(std::to_string(n) + quote);
            const std::string value(n, 'v');
            const std::string attribute = std::string(" v=") + quote + value + quote;
            // For 4095 bytes substr returns the whole value, so that case expects no cut.
            const std::string cut = value.substr(0, 4096);
            EXPECT_EQ(LeafTexts("<?xml?>\n<r><n" + attribute + "/><b>after</b></r>", kRoot), (V{cut, "after"}));
            EXPECT_EQ(LeafTexts("<?xml?>\n<r><n" + attribute + "/>\n<b>after</b></r>", kRoot), (V{cut, "after"}));
            // Here n has content: its own b is matched through kAttr and gives "in", the b after
            // it through kLevel.
            EXPECT_EQ(LeafTexts("<?xml?>\n<r><n" + attribute + "><b>in</b></n><b>after</b></r>", kRoot),
                      (V{cut, "in", "after"}));
            // Skipped, as an unknown element.
            EXPECT_EQ(LeafTexts("<?xml?>\n<r><x" + attribute + "/><b>after</b></r>", kRoot), V{"after"});
        }
    }
    // A tag name past the buffer is cut, and still closes its start tag.
    EXPECT_EQ(LeafTexts("<?xml?>\n<r><" + std::string(5000, 'n') + "><b>no</b></" + std::string(5000, 'n') +
                            "><b>after</b></r>",
                        kRoot),
              V{"after"});
}

// White space inside tags: before ">" or "/>", around "=", between attributes, as tabs or
// line ends. Each leaf reports its text and the walk goes on with the next element.
std::vector<std::string>* Log(void* context) { return static_cast<std::vector<std::string>*>(context); }
// The name is a template argument because the handler is not told its row. Unlike StartLeaf, this
// needs no global state: events go into the vector passed as context.
template <const char* Name>
void* LogLeaf(const char* text, void* context) {
    Log(context)->push_back(std::string(Name) + "=" + text);
    return context;
}
void* LogParent(const char* text, void* context) {
    Log(context)->push_back(std::string("<") + text);
    return context;
}
// Marks the end of a parent, so that a missing or misplaced close shows up in the event order.
void LogEnd(void* context) { Log(context)->push_back(">"); }
// Named arrays at namespace scope, because a string literal cannot be a template argument.
constexpr char kNameA[] = "a";
constexpr char kNameC[] = "c";
constexpr char kNameV[] = "v";

TEST(XmlReaderTest, WhiteSpaceInsideTags) {
    static const tXmlElement kInner[] = {{"v", nullptr, LogLeaf<kNameV>, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kLevel[] = {{"c", nullptr, LogLeaf<kNameC>, nullptr},
                                         {"a", nullptr, LogLeaf<kNameA>, nullptr},
                                         {"n", kInner, LogParent, LogEnd},
                                         {nullptr, nullptr, nullptr, nullptr}};
    static const tXmlElement kRoot[] = {{"root", kLevel, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
    using V = std::vector<std::string>;
    struct Case {
        const char* body; // inside <root>, followed by <a>after</a>
        V events;         // before a=after
    };
    // A leaf without content still calls its handler, with empty text. In the rows where k holds
    // "/>" or "a />", the quotes must keep these characters from ending the tag; k itself has no
    // row below n and reports nothing.
    const Case cases[] = {
        {"\n<c />\n", {"c="}},
        {"<c/>", {"c="}},
        {"<c >x</c>", {"c=x"}},
        {"<c\n>x</c>", {"c=x"}},
        {"<c\r\n>x</c>", {"c=x"}},
        {"<c\t/>", {"c="}},
        {"<c\r\n\t/>", {"c="}},
        {"<c \t\r\n >x y</c>", {"c=x y"}},
        {"<c ></c>", {"c="}},
        {"<c >x</c >", {"c=x"}},
        {"<c>x</c\n>", {"c=x"}},
        // A leaf with attributes hands its first attribute's name; the rest is skipped.
        {"<c x=\"1\" />", {"c=x"}},
        {"<c x = \"1\"\t y=\"2\"\r\n/>", {"c=x"}},
        {"<c\tx=\"1\"\n>x</c>", {"c=x"}},
        // Inside a parent, and parents with white space in their own tags.
        {"<n><v /></n>", {"<n", "v=", ">"}},
        {"<n><v\n>1</v><v\t/></n>", {"<n", "v=1", "v=", ">"}},
        {"<n >\n<v >1</v>\n</n >", {"<n", "v=1", ">"}},
        {"<n\r\n k = \"/>\"\t>\r\n<v>1</v></n>", {"<n", "v=1", ">"}},
        {"<n k='a />' >\n<v>1</v></n>", {"<n", "v=1", ">"}},
        {"<n />", {"<n", ">"}},
        {"<n k=\"1\" />", {"<n", ">"}},
        {"<n\n/>", {"<n", ">"}},
        // Unknown elements are skipped whole.
        {"<u />", {}},
        {"<u >x<c>no</c></u >", {}},
        {"<u\n k = \"1\"\n/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.body)));
        // The a element behind each body is the check on position: if the reader misjudged where a
        // tag ended, "a=after" would be missing or changed.
        const std::string doc = std::string("<?xml version=\"1.0\"?>\n<root>") + c.body + "\n<a>after</a>\n</root>\n";
        V events;
        tXmlReader reader;
        ASSERT_TRUE(reader.OpenMemory(doc.data(), static_cast<i32>(doc.size())));
        reader.Parse(kRoot, &events, nullptr, nullptr);
        V expected = c.events;
        expected.push_back("a=after");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(reader.Depth(), 0);
    }
}

TEST(XmlReaderTest, DeepNestingStopsAtTheCap) {
    std::string doc = "<?xml?>\n";
    // Nests far deeper than the cap. The b at the bottom lies beyond it and must not be reported.
    for (int i = 0; i < 200000; ++i) doc += "<a>";
    doc += "<b>deep</b>";
    for (int i = 0; i < 200000; ++i) doc += "</a>";
    doc += "<a><b>shallow</b></a>";
    BadTables bad;
    const Ours ours = ReadWithOurs(doc, bad.selfNested.data());
    size_t starts = 0;
    for (const std::string& e : ours.recorder.events) starts += e == "<a";
    // The deep run reports kXmlMaxDepth elements, and the separate a after it adds one.
    EXPECT_EQ(starts, static_cast<size_t>(kXmlMaxDepth) + 1);
    // The shallow b is found only if the closing tags of the skipped levels were matched as well,
    // so that the walk is back at the top level.
    EXPECT_EQ(ours.recorder.events.back(), "b=shallow");
    // Each reported start has its end, also at the cap.
    EXPECT_EQ(ours.recorder.ends, kXmlMaxDepth + 1);
}

// Host files through the file port, read from a stdio table in the test.
std::map<i16, FILE*> gFiles;
// Returns -1 for a slot without a file. count() comes first because operator[] would insert an
// empty entry. Seeking back to the start is needed so that the first read begins at byte 0.
i64 TestFileSize(i16 slot) {
    FILE* f = gFiles.count(slot) ? gFiles[slot] : nullptr;
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return n;
}
// Returns the number of bytes read, 0 at the end of the file, or -1 for a slot without a file.
i32 TestFileRead(i16 slot, u8* buffer, i32 max) {
    FILE* f = gFiles.count(slot) ? gFiles[slot] : nullptr;
    return f ? static_cast<i32>(std::fread(buffer, 1, static_cast<size_t>(max), f)) : -1;
}
const tXmlFileAccess kTestFiles = {TestFileSize, TestFileRead};

TEST(XmlReaderTest, FileSourceMatchesMemorySource) {
    // The installed access is shared by all readers, so the test takes it out again at the end.
    InstallXmlFileAccess(&kTestFiles);
    for (const char* name : {"gauge.xml", "line_4097.xml", "cut_in_tag.xml", "byte_order_mark.xml", "long_attribute_values.xml"}) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path(FF_XML_CORPUS_DIR) / "good" / name;
        const std::string doc = ReadFile(path);
        Shape shape;
        ASSERT_TRUE(ReadWithLibxml(doc, nullptr, &shape));
        gLeafNames.clear();
        Tables tables;
        const tXmlElement* table = tables.Build(shape);
        const Ours fromMemory = ReadWithOurs(doc, table);

        gFiles[3] = std::fopen(path.c_str(), "rb");
        ASSERT_NE(gFiles[3], nullptr);
        Ours fromFile;
        // ReadWithOurs opens from memory only, so its steps are repeated here for a file. The
        // table and gLeafNames are those of the memory run, which makes the two event lists
        // comparable.
        gRecorder = &fromFile.recorder;
        tXmlReader reader;
        ASSERT_TRUE(reader.OpenFile(3));
        reader.Parse(table, &fromFile, OnProgress, &fromFile);
        gRecorder = nullptr;
        std::fclose(gFiles[3]);
        gFiles.erase(3);
        EXPECT_EQ(fromFile.recorder.events, fromMemory.recorder.events);
        EXPECT_EQ(fromFile.progress.back(), 100);
        ExpectProgressSane(fromFile.progress);
    }
    tXmlReader reader;
    // TestFileSize gives -1 for this slot, and OpenFile must refuse it.
    EXPECT_FALSE(reader.OpenFile(9)); // no such file
    InstallXmlFileAccess(nullptr);
    // With no access installed, opening fails for any slot.
    EXPECT_FALSE(reader.OpenFile(3));
}

// A file source that serves a few bytes per read and may understate its size.
std::string gTrickleData;
size_t gTricklePos = 0;
i64 gTrickleSize = 0;
// Asking for the size also rewinds the data, so each OpenFile starts from the first byte.
i64 TrickleSize(i16) {
    gTricklePos = 0;
    return gTrickleSize;
}
i32 TrickleRead(i16, u8* buffer, i32 max) {
    // Serves 1 to 7 bytes depending on the position: 1 byte at 0, 2 at 1, 4 at 3, then 1 again at
    // 7. This splits tokens at many places. The remaining length is part of the minimum, so the
    // end of the data gives 0.
    const size_t n = std::min<size_t>({static_cast<size_t>(max), 1 + gTricklePos % 7, gTrickleData.size() - gTricklePos});
    std::memcpy(buffer, gTrickleData.data() + gTricklePos, n);
    gTricklePos += n;
    return static_cast<i32>(n);
}
const tXmlFileAccess kTrickle = {TrickleSize, TrickleRead};

TEST(XmlReaderTest, ShortReadsAndUnderstatedSizes) {
    gTrickleData = ReadFile(fs::path(FF_XML_CORPUS_DIR) / "good" / "overlay.xml");
    Shape shape;
    ASSERT_TRUE(ReadWithLibxml(gTrickleData, nullptr, &shape));
    gLeafNames.clear();
    Tables tables;
    const tXmlElement* table = tables.Build(shape);
    const Ours fromMemory = ReadWithOurs(gTrickleData, table);
    InstallXmlFileAccess(&kTrickle);
    // The second round announces only 40 bytes. The events must still equal those from memory, so
    // the announced size may serve for progress but not as the end of the data.
    for (i64 size : {static_cast<i64>(gTrickleData.size()), i64{40}}) {
        gTrickleSize = size;
        Ours fromFile;
        gRecorder = &fromFile.recorder;
        tXmlReader reader;
        ASSERT_TRUE(reader.OpenFile(0));
        reader.Parse(table, &fromFile, OnProgress, &fromFile);
        gRecorder = nullptr;
        EXPECT_EQ(fromFile.recorder.events, fromMemory.recorder.events);
        ExpectProgressSane(fromFile.progress); // within 0..100 although more came than announced
        EXPECT_EQ(fromFile.progress.back(), 100);
    }
    InstallXmlFileAccess(nullptr);
}

TEST(XmlReaderTest, PointParsers) {
    struct Case {
        const char* text;
        i32 x, y;
    };
    // A point is all or nothing: if either number is missing or does not fit i32, both are 0.
    // Spaces may come before a number but not before the comma, and text after the second number
    // is ignored. The lowest i32 is written as a difference because 2147483648 alone does not fit
    // an int.
    const Case cases[] = {
        {"10,20", 10, 20},     {"10", 0, 0},          {"-5, 7", -5, 7},        {" 3,-4 tail", 3, -4},
        {"1 ,2", 0, 0},        {"", 0, 0},            {"a,b", 0, 0},           {"2147483647,-2147483648", 2147483647, -2147483647 - 1},
        {"2147483648,1", 0, 0}, {"1,99999999999999999999", 0, 0}, {"+8,+9", 8, 9},
    };
    for (const Case& c : cases) {
        const i64 p = ParsePoint(c.text);
        // x is in the low 32 bits and y in the high 32. Going through the unsigned type cuts out
        // each half without bits of a negative number getting into the other.
        EXPECT_EQ(static_cast<i32>(static_cast<u32>(p)), c.x) << c.text;
        EXPECT_EQ(static_cast<i32>(static_cast<u64>(p) >> 32), c.y) << c.text;
    }
    EXPECT_EQ(ParsePoint(nullptr), 0);
    // Preset to 9, so the zeros after the incomplete "1,2" show that all three outputs are written
    // even when parsing fails.
    i32 a = 9, b = 9, c = 9;
    ParsePoint3("1,2,3", &a, &b, &c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(1, 2, 3));
    ParsePoint3("1,2", &a, &b, &c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 0, 0));
    // Returns null even though a context was passed in, unlike the handlers above, which hand it
    // on.
    EXPECT_EQ(XmlIgnore("x", &a), nullptr);
    EXPECT_EQ(XmlNoValue(), -1);
}

} // namespace

} // namespace xml_reader_test
