// The GroupManager's settings records 44, 64, 71 and 123 through the interface: defaults
// on an empty store (written back), damaged records, and the setters' records and
// notices.
#include "tests/windows/group_manager_fixture.h"

#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The helpers work on two levels: Stored and Store handle a record's raw bytes, while Language,
// ToolTips, SetupComplete and VoiceFile each ask a newly made tInterfaceGroupManager. A test can
// so plant bytes, read them as a value, and then see what the read left in the store.
class GroupManagerSettings : public GroupManagerMailboxTest {
protected:
    void SetUp() override {
        GroupManagerMailboxTest::SetUp();
        // Deleted before each test, so that a record left by an earlier one cannot hide a missing
        // default. The result is not checked.
        for (u32 id :
             {kToolTipOptionsRecord, kLanguageRecord, kInitialSetupRecord, kVoiceFileRecord})
            storage.DeleteRecord(&id);
    }
    // The record's item 0, or {0xEE} when there is none.
    Bytes Stored(u32 id) {
        // No test stores {0xEE}, so a missing record cannot pass for an expected one, and an empty
        // item still comes back as {}.
        tPackedOptions p;
        if (storage.ReadItem(&id, 0, p) != 0) return {0xEE};
        return Bytes(p.Content(), p.Content() + p.ContentLength());
    }
    void Store(u32 id, const Bytes& bytes) {
        tPackedOptions p;
        p.Write(bytes.data(), i32(bytes.size()));
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on with the
        // old record.
        ASSERT_EQ(storage.WriteItem(&id, 0, p), 0u);
    }
    // A text record: the byte count (little-endian), then the bytes.
    static Bytes TextRecord(const std::string& text, i32 count) {
        // The count is given apart from the text so that the two can disagree: TextRecord("abc",
        // 50) is 50, 0, 0, 0, 'a', 'b', 'c', and a count of -1 gives four 0xFF bytes.
        Bytes b = {u8(count), u8(count >> 8), u8(count >> 16), u8(count >> 24)};
        b.insert(b.end(), text.begin(), text.end());
        return b;
    }
    static Bytes TextRecord(const std::string& text) { return TextRecord(text, i32(text.size())); }

    u32 Language() {
        // A value no case expects, so a getter that leaves its argument untouched fails the test.
        // ToolTips and SetupComplete start from 0xAB for the same reason.
        u32 language = 0xABCD;
        tInterfaceGroupManager().GetLanguage(language);
        return language;
    }
    u8 ToolTips() {
        u8 on = 0xAB;
        tInterfaceGroupManager().GetToolTipOptions(on);
        return on;
    }
    u8 SetupComplete() {
        u8 done = 0xAB;
        tInterfaceGroupManager().GetInitialSetupComplete(done);
        return done;
    }
    std::string VoiceFile() {
        // The old text has to be replaced even when the stored name is empty.
        tString name("stale");
        tInterfaceGroupManager().GetVoiceFile(name);
        return Utf8(name);
    }

    tInterfaceDataStorage storage;
};

const std::string kDefaultVoice = "A:\\Skins\\English.dat";

TEST_F(GroupManagerSettings, EmptyStoreGivesTheDefaultsAndWritesThemBack) {
    // The getter comes before the look at the record, because it is the read that writes the
    // default. The other way round, Stored would give {0xEE}.
    EXPECT_EQ(ToolTips(), 1);
    EXPECT_EQ(Stored(kToolTipOptionsRecord), Bytes{1});
    EXPECT_EQ(Language(), 29u);
    // The index takes two bytes, low byte first. The extra parentheses keep the macro from
    // splitting the braces at the comma.
    EXPECT_EQ(Stored(kLanguageRecord), (Bytes{29, 0}));
    EXPECT_EQ(SetupComplete(), 0);
    EXPECT_EQ(Stored(kInitialSetupRecord), Bytes{0});
    EXPECT_EQ(VoiceFile(), kDefaultVoice);
    EXPECT_EQ(Stored(kVoiceFileRecord), TextRecord(kDefaultVoice));
    EXPECT_EQ(Queued(), 0) << "getters post nothing";
}

// A stored language index: 0-27 and 29 as stored, anything else (28, beyond 29, and
// values whose sign bit is set) as 29, so no text table is indexed out of range.
TEST_F(GroupManagerSettings, LanguageReadsOnlyKnownIndices) {
    // {0x00, 0x01} is 256, whose low byte alone would pass as language 0. {0xE5, 0xFF} is 0xFFE5,
    // which is -27 as a signed 16-bit number, so a check of the upper bound alone on a signed
    // value would let it through.
    struct Case {
        Bytes stored;
        u32 language;
    } cases[] = {
        {{0, 0}, 0},        {{5, 0}, 5},        {{27, 0}, 27},
        {{29, 0}, 29},      {{28, 0}, 29},      {{30, 0}, 29},
        {{0x00, 0x01}, 29}, {{0xFF, 0x7F}, 29}, {{0x00, 0x80}, 29},
        {{0xFF, 0xFF}, 29}, {{0xE5, 0xFF}, 29}, {{3, 0, 7, 7}, 3}, // trailing bytes are not read
    };
    for (const Case& c : cases) {
        Store(kLanguageRecord, c.stored);
        EXPECT_EQ(Language(), c.language) << int(c.stored[0]) << " " << int(c.stored[1]);
        // The replacement happens only in the value handed out: after {28, 0} reads as 29, the
        // store still holds 28.
        EXPECT_EQ(Stored(kLanguageRecord), c.stored) << "a whole record is not rewritten";
    }
}

// Records too short for their value read as the default, which is written back; a whole
// record is left as it is.
TEST_F(GroupManagerSettings, DamagedRecordsReadAsTheirDefaults) {
    // Padded with a zero this would be the known language 5, so the result 29 shows that a short
    // record is not completed.
    Store(kLanguageRecord, {5}); // half an index
    EXPECT_EQ(Language(), 29u);
    EXPECT_EQ(Stored(kLanguageRecord), (Bytes{29, 0}));

    Store(kToolTipOptionsRecord, {});
    EXPECT_EQ(ToolTips(), 1);
    EXPECT_EQ(Stored(kToolTipOptionsRecord), Bytes{1});
    Store(kToolTipOptionsRecord, {0});
    EXPECT_EQ(ToolTips(), 0);
    Store(kToolTipOptionsRecord, {0x7F}); // any non-zero byte is on
    EXPECT_EQ(ToolTips(), 1);
    // The getter turns 0x7F into 1 for its caller only; the byte in the store keeps its value.
    EXPECT_EQ(Stored(kToolTipOptionsRecord), Bytes{0x7F});

    Store(kInitialSetupRecord, {});
    EXPECT_EQ(SetupComplete(), 0);
    EXPECT_EQ(Stored(kInitialSetupRecord), Bytes{0});
    Store(kInitialSetupRecord, {2});
    EXPECT_EQ(SetupComplete(), 1);
}

TEST_F(GroupManagerSettings, DamagedVoiceFileRecords) {
    // The rewritten flag tells damage from an unusual but whole record: an empty name has a count
    // of 0 and no bytes after it, and is kept. In the 1025 case count and bytes agree, so only the
    // limit on a name's length can reject it.
    struct Case {
        const char* what;
        Bytes stored;
        std::string name;
        bool rewritten;
    } cases[] = {
        {"whole", TextRecord("B:\\Voice.dat"), "B:\\Voice.dat", false},
        {"empty name", TextRecord(""), "", false},
        {"count past the bytes", TextRecord("abc", 50), kDefaultVoice, true},
        {"count beyond a name", TextRecord(std::string(1025, 'x')), kDefaultVoice, true},
        {"negative count", TextRecord("abc", -1), kDefaultVoice, true},
        {"half a count", {3, 0}, kDefaultVoice, true},
        {"no bytes", {}, kDefaultVoice, true},
    };
    for (const Case& c : cases) {
        Store(kVoiceFileRecord, c.stored);
        EXPECT_EQ(VoiceFile(), c.name) << c.what;
        EXPECT_EQ(Stored(kVoiceFileRecord), c.rewritten ? TextRecord(kDefaultVoice) : c.stored)
            << c.what;
    }
    // The other side of the limit: 1024 bytes are accepted where 1025 gave the default.
    Store(kVoiceFileRecord, TextRecord(std::string(1024, 'v')));
    EXPECT_EQ(VoiceFile(), std::string(1024, 'v')) << "the longest name";
}

// Each setter writes its record, then posts its notice with the value as stored.
TEST_F(GroupManagerSettings, SettersWriteTheRecordThenPostTheNotice) {
    using Gm = tInterfaceGroupManager;
    // Records and notice codes stand as plain numbers, so a changed constant fails here. In
    // 0x10003 the low 16 bits are 3, a known language; the expected 29 means the range is checked
    // before the value is cut to two bytes.
    struct Case {
        const char* what;
        void (*set)(Gm&);
        u32 record;
        Bytes stored;
        u16 code;
        u32 posted;
    } cases[] = {
        {"tool tips 7", [](Gm& gm) { gm.SetToolTipOptions(7); }, 44, {1}, 18, 1},
        {"tool tips off", [](Gm& gm) { gm.SetToolTipOptions(0); }, 44, {0}, 18, 0},
        {"language 5", [](Gm& gm) { gm.SetLanguage(5); }, 64, {5, 0}, 23, 5},
        {"language 29", [](Gm& gm) { gm.SetLanguage(29); }, 64, {29, 0}, 23, 29},
        {"language 28", [](Gm& gm) { gm.SetLanguage(28); }, 64, {29, 0}, 23, 29},
        {"language 0x10003", [](Gm& gm) { gm.SetLanguage(0x10003); }, 64, {29, 0}, 23, 29},
        {"set-up complete", [](Gm& gm) { gm.SetInitialSetupComplete(1); }, 71, {1}, 24, 1},
        {"set-up again", [](Gm& gm) { gm.SetInitialSetupComplete(0); }, 71, {0}, 24, 0},
    };
    for (const Case& c : cases) {
        {
            // The interface object is gone before the record and the queue are looked at, so
            // neither may depend on its lifetime.
            tInterfaceGroupManager gm;
            c.set(gm);
        }
        EXPECT_EQ(Stored(c.record), c.stored) << c.what;
        tMessageRef<> m = Next();
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->messageId, c.code) << c.what;
        u32 posted = 0;
        // Next gives an untyped message, and messageId decides which type it may be cast to. With
        // another code posted stays 0, but the check above has then failed already.
        switch (m->messageId) {
        case kMsgGMSetToolTipOptions:
            posted = static_cast<tMsgGMSetToolTipOptions*>(m.Get())->on;
            break;
        case kMsgGMSetLanguage:
            posted = static_cast<tMsgGMSetLanguage*>(m.Get())->language;
            break;
        case kMsgGMSetInitialSetupComplete:
            posted = static_cast<tMsgGMSetInitialSetupComplete*>(m.Get())->complete;
            break;
        }
        EXPECT_EQ(posted, c.posted) << c.what;
        // Exactly one notice for each setter; one left over would be taken for the next case's.
        EXPECT_EQ(Queued(), 0) << c.what;
    }
    // The last language case stored 29 and the last set-up case 0, which new interface objects now
    // read back.
    EXPECT_EQ(Language(), 29u);
    EXPECT_EQ(SetupComplete(), 0);

    {
        tInterfaceGroupManager gm;
        gm.SetVoiceFile(tString("C:\\Sprache.dat"));
    }
    EXPECT_EQ(Stored(kVoiceFileRecord), TextRecord("C:\\Sprache.dat"));
    tMessageRef<> m = Next();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->messageId, kMsgGMSetVoiceFile);
    EXPECT_EQ(Utf8(static_cast<tMsgGMSetVoiceFile*>(m.Get())->name), "C:\\Sprache.dat");
    EXPECT_EQ(VoiceFile(), "C:\\Sprache.dat");
}

} // namespace
