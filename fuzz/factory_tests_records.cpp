// Records 0, 97 and 154 of the Tests package read from stored bytes of any length and
// content, as a damaged or foreign settings image would hold them.
//
// Input: for records 97, 154 and 0 in turn a length byte and that many content bytes (up
// to 31 for the byte records, 255 for the text), then a byte for the setters.
// Checks: a byte record reads 0 or 1, the same again, and is stored in a form that reads
// the same; record 0 reads at most 1024 characters and its text written back reads what
// the stream form keeps of it (a damaged record may hold a NUL or U+FFFF); a setter's
// value reads back as set.
#include "fuzz_input.h"

#include "host/files/image_file_memory.h"
#include "lib/settings/packed_options.h"
#include "factory/tests_package/tests_package.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

#include <vector>

namespace {

void StoreRaw(tFuzzInput& in, u32 record, u8 maxBytes) {
    std::vector<u8> bytes(in.Byte() % (maxBytes + 1u));
    for (u8& b : bytes) b = in.Byte();
    tPackedOptions content;
    Check(content.Load(bytes.data(), i32(bytes.size())));
    tInterfaceDataStorage().WriteItem(&record, 0, content);
}

// What the stream form keeps of a text: its characters up to the first NUL, without
// U+FFFF, which the UTF-8 writer leaves out.
tString StreamKept(const tString& text) {
    tString kept;
    for (i32 i = 0; i < text.Length() && text.CharAt(i) != 0; ++i) {
        if (text.CharAt(i) != 0xFFFF) kept.Append(text.CharAt(i));
    }
    return kept;
}

void CheckByteRecord(void (*get)(u8*), void (*set)(u8), u8 setValue) {
    u8 first = 9, again = 9;
    get(&first);
    Check(first <= 1);
    get(&again);
    Check(again == first);
    set(setValue);
    get(&again);
    Check(again == (setValue ? 1 : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tMemoryImageFileSystem files;
    static const bool ready = [] {
        SettingsStore().SetImage(files, "/unit/Interface.dat");
        return true;
    }();
    (void)ready;
    tFuzzInput in(data, size);
    tInterfaceDataStorage().DeleteAllRecords();
    StoreRaw(in, kBurnInRecord, 31);
    StoreRaw(in, kFactoryTestStartRecord, 31);
    StoreRaw(in, kTestTextRecord, 255);
    const u8 setValue = in.Byte();

    tPackageTests tests;
    tString text;
    Check(tests.GetRecord0Text(&text) == 0);
    Check(text.Length() <= 1024);
    if (tests.SetRecord0Text(text, 0) == 0) {
        tString again;
        tests.GetRecord0Text(&again);
        Check(again == StreamKept(text));
    }
    CheckByteRecord(&tPackageTests::GetRecord97, &tPackageTests::SetRecord97, setValue);
    CheckByteRecord(&tPackageTests::GetRecord154, &tPackageTests::SetRecord154, setValue);
    Check(tTestsServer::Record97Cache() == setValue && tTestsServer::Record154Cache() == setValue);
    return 0;
}
