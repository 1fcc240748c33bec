// The resolution box and its capture and display children.
#include "j2k/boxes/box_header.h"
#include "j2k/boxes/box_parsers.h"

namespace {

// An 8-byte box header, four 16-bit fields and two single bytes.
constexpr u64 kChildBytes = 18;
constexpr i32 kBadResolution = -999;

} // namespace

// Reads the children directly from the cursor, as both kinds have one fixed size. An empty payload
// succeeds and leaves the records untouched; any other child type or size is refused.
i32 J2kParseResolutionBox(J2kBoxTables* tables, J2kBoxCursor* payload) {
    while (payload->pos < payload->end) {
        if (payload->end - payload->pos < 8) {
            return kBadResolution;
        }
        u32 length = 0;
        u32 type = 0;
        i32 result = J2kBoxReadU32(payload, &length);
        if (result == 0) {
            result = J2kBoxReadU32(payload, &type);
        }
        if (result != 0) {
            return result;
        }
        if (length != kChildBytes || (type != J2kBoxType("resc") && type != J2kBoxType("resd"))) {
            return kBadResolution;
        }
        u32 field[6] = {};
        for (u32 i = 0; i < 6 && result == 0; ++i) {
            result = i < 4 ? J2kBoxReadU16(payload, &field[i]) : J2kBoxReadU8(payload, &field[i]);
        }
        if (result != 0) {
            return result;
        }
        // Stored as VRN VRD HRN HRD VRE HRE.
        J2kResolutionRecord& record = tables->resolution[type == J2kBoxType("resc") ? 0 : 1];
        // Slot 0 is capture and slot 1 display, the numbering J2kBoxResolution takes as `which`. A
        // repeated child overwrites its slot.
        record.verticalNumerator = static_cast<u16>(field[0]);
        record.verticalDenominator = static_cast<u16>(field[1]);
        record.horizontalNumerator = static_cast<u16>(field[2]);
        record.horizontalDenominator = static_cast<u16>(field[3]);
        // The exponent byte is signed: 0xFE is stored as -2.
        record.verticalExponent = static_cast<i8>(field[4]);
        record.horizontalExponent = static_cast<i8>(field[5]);
    }
    return 0;
}
