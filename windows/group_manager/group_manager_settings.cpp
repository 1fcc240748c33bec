// The GroupManager's settings records, read and written by the interface itself.
#include "windows/group_manager/interface_group_manager.h"

#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"

namespace {

void WriteRecord(u32 record, tPackedOptions& content) {
    tInterfaceDataStorage storage;
    storage.WriteItem(&record, 0, content);
}

// Item 0 of the record into `stored`; false when it is missing.
bool ReadRecord(u32 record, tPackedOptions& stored) {
    tInterfaceDataStorage storage;
    return storage.ReadItem(&record, 0, stored) == 0;
}

void WriteFlag(u32 record, u8 on) {
    tPackedOptions content;
    content << (on != 0);
    WriteRecord(record, content);
}

// The stored flag, or `fallback` (then written back) when the record is missing or empty.
u8 ReadFlag(u32 record, u8 fallback) {
    bool on = fallback != 0;
    tPackedOptions stored;
    const bool found = ReadRecord(record, stored);
    if (found) stored >> on;
    if (!found || stored.ReadShort()) WriteFlag(record, fallback);
    return on ? 1 : 0;
}

void WriteLanguage(u32 language) {
    tPackedOptions content;
    WriteEnum16(content, language);
    WriteRecord(kLanguageRecord, content);
}

void WriteVoiceFile(const tString& name) {
    tPackedOptions content;
    content << name;
    WriteRecord(kVoiceFileRecord, content);
}

// The stored name; false when the stream is short or its byte count is beyond what a
// name may hold (the text reader would take such a count as an empty name).
bool ReadVoiceFile(tPackedOptions& stored, tString& name) {
    constexpr i32 kMaxNameBytes = 1024;
    u8 count[4];
    if (!stored.Peek(count, 4)) return false;
    const i32 bytes =
        i32(u32(count[0]) | u32(count[1]) << 8 | u32(count[2]) << 16 | u32(count[3]) << 24);
    if (bytes < 0 || bytes > kMaxNameBytes) return false;
    stored >> name;
    return !stored.ReadShort();
}

} // namespace

void tInterfaceGroupManager::SetToolTipOptions(u8 on) {
    WriteFlag(kToolTipOptionsRecord, on);
    Send<tMsgGMSetToolTipOptions>(u8(on != 0));
}

void tInterfaceGroupManager::GetToolTipOptions(u8& on) {
    on = ReadFlag(kToolTipOptionsRecord, kDefaultToolTipsOn);
}

void tInterfaceGroupManager::SetInitialSetupComplete(u8 complete) {
    WriteFlag(kInitialSetupRecord, complete);
    Send<tMsgGMSetInitialSetupComplete>(u8(complete != 0));
}

void tInterfaceGroupManager::GetInitialSetupComplete(u8& complete) {
    complete = ReadFlag(kInitialSetupRecord, kDefaultInitialSetupComplete);
}

void tInterfaceGroupManager::SetLanguage(u32 language) {
    if (!IsKnownLanguage(language)) language = kNoLanguage;
    WriteLanguage(language);
    Send<tMsgGMSetLanguage>(language);
}

// The index is read as the unsigned 16 bits it was written as: a damaged record must
// not give an index that reaches past the text tables.
void tInterfaceGroupManager::GetLanguage(u32& language) {
    u16 value = u16(kNoLanguage);
    tPackedOptions stored;
    const bool found = ReadRecord(kLanguageRecord, stored);
    if (found) stored >> value;
    if (!found || stored.ReadShort()) WriteLanguage(kNoLanguage);
    language = IsKnownLanguage(value) ? value : kNoLanguage;
}

void tInterfaceGroupManager::SetVoiceFile(const tString& name) {
    WriteVoiceFile(name);
    Send<tMsgGMSetVoiceFile>(name);
}

void tInterfaceGroupManager::GetVoiceFile(tString& name) {
    tPackedOptions stored;
    tString read;
    if (ReadRecord(kVoiceFileRecord, stored) && ReadVoiceFile(stored, read)) {
        name = read;
        return;
    }
    name = tString(kDefaultVoiceFile);
    WriteVoiceFile(name);
}
