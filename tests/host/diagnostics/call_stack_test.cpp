/*
 * Walks the real call stack from a helper function and checks what a StackWalker subclass
 * receives, both as entries and as text. The subclass stores an entry and passes it on to the base
 * class, which formats it and hands the text to OnOutput, so a single walk fills both lists. A
 * second test skips the walk and feeds in a hand-made entry to pin down the placeholder text.
 */
#include "host/diagnostics/stack_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class tCollectingWalker : public StackWalker {
public:
    std::vector<std::string> lines;
    std::vector<tCallstackEntry> entries;

protected:
    void OnCallstackEntry(const tCallstackEntry& entry) override {
        entries.push_back(entry);
        // The base call produces the text: without it `entries` would fill but `lines` would hold
        // no frames.
        StackWalker::OnCallstackEntry(entry);
    }
    void OnOutput(const char* text) override { lines.emplace_back(text); }
};

// Kept out of line so that it is a frame of its own.
__attribute__((noinline)) int WalkFromHere(tCollectingWalker& walker) {
    // The returned number is that of this call: __LINE__ is taken two lines further down, so the
    // three lines must stay together. The asm barrier after the call keeps it from becoming a tail
    // call, which would drop this frame.
    bool ok = walker.ShowCallstack();
    asm volatile("" ::: "memory");
    return ok ? __LINE__ - 2 : -1;
}

TEST(CallStackTest, OwnFunctionAppearsWithFileAndLine) {
    tCollectingWalker walker;
    int line = WalkFromHere(walker);
    ASSERT_GT(line, 0);

    bool found = false;
    for (const auto& e : walker.entries) {
        if (e.function.find("WalkFromHere") == std::string::npos) continue;
        found = true;
        EXPECT_NE(e.file.find("call_stack_test.cpp"), std::string::npos) << e.file;
        EXPECT_EQ(e.line, u32(line));
    }
    EXPECT_TRUE(found);

    // Its caller, the test body, follows with a "file(line): function" line.
    bool testLine = false;
    for (const auto& text : walker.lines) {
        if (text.find("call_stack_test.cpp(") != std::string::npos &&
            text.find("OwnFunctionAppearsWithFileAndLine") != std::string::npos) {
            testLine = true;
        }
    }
    EXPECT_TRUE(testLine);

    ASSERT_FALSE(walker.lines.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(walker.lines[0].rfind("SymInit: Symbol-SearchPath: '", 0), 0u);
    bool module = false;
    for (const auto& text : walker.lines) module |= text.find("host_tests (0x") != std::string::npos;
    EXPECT_TRUE(module);
}

TEST(CallStackTest, MissingPartsUseTheirPlaceholders) {
    class tFormatWalker : public StackWalker {
    public:
        std::string out;
        void Entry(const tCallstackEntry& e) { OnCallstackEntry(e); }
    protected:
        void OnOutput(const char* text) override { out += text; }
    } walker;
    // Only the address is set. With no file to name, the output starts with the address in place
    // of "file(line)".
    StackWalker::tCallstackEntry entry;
    entry.address = 0x1234;
    walker.Entry(entry);
    EXPECT_EQ(walker.out,
              "0x1234 ((module-name not available)): (filename not available): (function-name not available)\n");
}

} // namespace
