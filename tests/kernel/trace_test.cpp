#include "kernel/trace.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string RingLine(int index) {
    char line[kTraceLineBytes];
    CopyTraceRingLine(index, line);
    return line;
}

int Previous(int index) { return index == 0 ? kTraceRingLines - 1 : index - 1; }

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

TEST(TraceTest, LineFeedIsDroppedAndLongLinesAreCut) {
    fftest::tTraceCapture trace;
    DbgPrintf("abc\n");
    EXPECT_EQ(RingLine(Previous(TraceRingWriteIndex())), "abc");

    std::string long600(600, 'x');
    DbgPrintf("%s", long600.c_str());
    std::string stored = RingLine(Previous(TraceRingWriteIndex()));
    EXPECT_EQ(stored.size(), size_t(kTraceLineBytes - 1));
    EXPECT_EQ(stored, std::string(kTraceLineBytes - 1, 'x'));
    // The cut line did not spill into the next ring line.
    EXPECT_EQ(RingLine(TraceRingWriteIndex()).find(std::string(10, 'x')), std::string::npos);
    const std::vector<std::string> seen = trace.Lines();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "abc");
    EXPECT_EQ(seen[1].size(), size_t(kTraceLineBytes - 1));
}

TEST(TraceTest, RingWrapsAndGivesUpTheOldestUnsentLine) {
    const int start = TraceRingWriteIndex();
    for (int i = 0; i < kTraceRingLines + 1; ++i) DbgPrintf("line %d", i);
    const int write = TraceRingWriteIndex();
    EXPECT_EQ(write, (start + kTraceRingLines + 1) % kTraceRingLines);
    // The ring holds the last 50 lines. The line at the write index is the next to be
    // overwritten, so the oldest line still to be sent is the one after it.
    EXPECT_EQ(TraceRingSendIndex(), (write + 1) % kTraceRingLines);
    EXPECT_EQ(RingLine(write), "line 1");
    EXPECT_EQ(RingLine(Previous(write)), "line 50");
}

std::string gSerialOut;
bool CaptureSerial(const void* data, u32 length) {
    gSerialOut.append(static_cast<const char*>(data), length);
    return true;
}
bool LoadSwitchOn() { return true; }

TEST(TraceTest, SerialRouteSendsOnlyWithBothSwitchesOn) {
    SetTraceSerialWriter(CaptureSerial);
    gSerialOut.clear();
    DbgPrintf("first");
    const int send = TraceRingSendIndex();
    FlushDebugLog(); // switch off: nothing sent, send index kept
    EXPECT_EQ(TraceRingSendIndex(), send);
    EXPECT_TRUE(gSerialOut.empty());

    SetSerialTraceSwitch(true);
    FlushDebugLog(); // load measurement switch still off
    EXPECT_TRUE(gSerialOut.empty());

    SetTaskLoadMeasurementSource(LoadSwitchOn);
    FlushDebugLog();
    EXPECT_EQ(TraceRingSendIndex(), TraceRingWriteIndex());
    EXPECT_NE(gSerialOut.find("first"), std::string::npos);
    EXPECT_EQ(gSerialOut.find('\0'), std::string::npos); // lines go without terminators

    gSerialOut.clear();
    TraceLabelledValue("Depth=", -12);
    TraceTextOut("plain");
    EXPECT_EQ(gSerialOut, "Depth=-12\rplain");
    i32 history[5];
    GetTraceValueHistory(history);
    EXPECT_EQ(history[4], -12);

    SetSerialTraceSwitch(false);
    SetTaskLoadMeasurementSource(nullptr);
    SetTraceSerialWriter(nullptr);
}

const char* TaskName() { return "Sonar"; }

TEST(TraceTest, CopyCarriesTheTaskNameAndNeverBlocks) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SetTraceCopyFdForTest(fds[1]);
    SetTraceTaskNameSource(TaskName);
    DbgPrintf("abc\n");
    ASSERT_TRUE(TraceCopyDrain(2000));
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(ReadAll(fds[0]), "Sonar: abc\n");

    // Nobody reads the pipe: the writer blocks once it is full and the queue overflows,
    // yet every print returns.
    const u32 droppedBefore = TraceDroppedLines();
    std::string text(400, 'y');
    for (int i = 0; i < 2000; ++i) DbgPrintf("%04d %s", i, text.c_str());
    EXPECT_GT(TraceDroppedLines(), droppedBefore);

    std::string out;
    for (int tries = 0; tries < 400; ++tries) {
        out += ReadAll(fds[0]);
        if (TraceCopyDrain(5)) break;
    }
    out += ReadAll(fds[0]);
    EXPECT_NE(out.find("lines dropped"), std::string::npos);
    // Whole lines only: every line is the task name and a complete text.
    size_t pos = 0, lines = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        std::string line = out.substr(pos, end - pos);
        if (line.rfind("trace:", 0) != 0) {
            EXPECT_EQ(line.size(), std::string("Sonar: 0000 ").size() + text.size());
            ++lines;
        }
        pos = end + 1;
    }
    EXPECT_GT(lines, 100u);

    SetTraceTaskNameSource(nullptr);
    SetTraceCopyFdForTest(-1);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
