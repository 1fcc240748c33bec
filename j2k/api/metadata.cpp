/*
 * Answers queries about boxes, comments, colour and ICC data. Queries for comments and for XML,
 * IPR and UUID boxes first go through Prepare, which completes the box tables; palette, channel,
 * colour, ICC, Lab and feature queries read the tables as they stand. Comment text and the colour
 * list are copied into blocks the handle keeps, and the next call of the same query releases the
 * previous one. J2kCheckIccProfile needs no handle.
 */
#include "j2k/api/handle.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/boxes/boxes.h"
#include "j2k/boxes/icc_profile.h"
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

namespace {

// The metadata operations complete the box tables (the boxes behind the code-stream)
// before they answer.
i32 Prepare(J2kHandle* handle) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    // A failure recorded in the view takes precedence over the scan's own result.
    i32 result = J2kBoxScanMetadata(&handle->boxes, &handle->boxIo);
    // A cache block that could not be made looks like the end of the input to the scan.
    return handle->view->failure != kJ2kOk ? handle->view->failure : result;
}

// The member pointer picks the table, so one body serves the XML, IPR, UUID and UUID info counts.
// The scan runs before outCount is checked, so its error is returned even when outCount is null.
template <typename List> i32 Count(J2kHandle* handle, List J2kBoxTables::*list, i32* outCount) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    if (outCount == nullptr) return kJ2kNullArgument;
    *outCount = static_cast<i32>((handle->boxes.*list).count);
    return kJ2kOk;
}

} // namespace

// Hands out the table's own pointer, not a copy; the call succeeds with null when the tables hold
// no palette.
i32 J2kGetPalette(J2kHandle* handle, const J2kPalette** outPalette) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outPalette == nullptr) return kJ2kNullArgument;
    *outPalette = handle->boxes.palette;
    return kJ2kOk;
}

i32 J2kGetChannels(J2kHandle* handle, const J2kChannel** outTable, i32* outCount) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outTable == nullptr || outCount == nullptr) return kJ2kNullArgument;
    *outTable = handle->boxes.channels.entries;
    *outCount = static_cast<i32>(handle->boxes.channels.count);
    return kJ2kOk;
}

i32 J2kGetComment(J2kHandle* handle, i32 index, i32* outRegistration, const u8** outText,
                  i32* outLength) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    if (outRegistration == nullptr || outText == nullptr || outLength == nullptr)
        return kJ2kNullArgument;
    const J2kCsList& comments = handle->image->comments;
    // The sign is tested first, since the cast would turn -1 into 4294967295.
    if (index < 0 || static_cast<u32>(index) >= comments.count) return kJ2kBadIndex;
    const J2kSegmentRef& segment = *J2kCsListAt<J2kSegmentRef>(comments, static_cast<u32>(index));
    *outRegistration = static_cast<i32>(segment.index);
    *outText = nullptr;
    *outLength = 0;
    // The segment record covers the text behind the registration value.
    u32 length = segment.length;
    // The old text goes before the length is looked at, so a pointer from an earlier call is no
    // longer valid even when this comment is empty.
    J2kRelease(handle->memory, handle->commentText);
    if (length == 0) return kJ2kOk;
    handle->commentText = static_cast<u8*>(J2kAllocZeroed(handle->memory, length));
    if (handle->commentText == nullptr) return kJ2kNoMemory;
    // When J2kReadSome succeeds with 60 of 100 bytes, the caller gets the text, a length of 60 and
    // kJ2kShortened.
    u32 copied = 0;
    result = J2kReadSome(handle->view, segment.position, handle->commentText, length, &copied);
    if (result != kJ2kOk) return result;
    *outText = handle->commentText;
    *outLength = static_cast<i32>(copied);
    return copied < length ? kJ2kShortened : kJ2kOk;
}

i32 J2kGetXmlCount(J2kHandle* handle, i32* outCount) {
    return Count(handle, &J2kBoxTables::xml, outCount);
}

i32 J2kGetIprCount(J2kHandle* handle, i32* outCount) {
    return Count(handle, &J2kBoxTables::jp2i, outCount);
}

i32 J2kGetUuidCount(J2kHandle* handle, i32* outCount) {
    return Count(handle, &J2kBoxTables::uuid, outCount);
}

i32 J2kGetUuidInfoCount(J2kHandle* handle, i32* outCount) {
    return Count(handle, &J2kBoxTables::uinf, outCount);
}

i32 J2kGetUuidId(J2kHandle* handle, i32 index, u8* out16) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    // A bad index is reported before a null out16, the reverse of the order in J2kGetUuidData.
    if (index < 0 || static_cast<u32>(index) >= handle->boxes.uuid.count) return kJ2kBadIndex;
    if (out16 == nullptr) return kJ2kNullArgument;
    return J2kBoxUuidId(&handle->boxes, static_cast<u32>(index), out16);
}

i32 J2kGetUuidData(J2kHandle* handle, i32 index, const u8** outData, i32* outLength) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    if (outData == nullptr || outLength == nullptr) return kJ2kNullArgument;
    if (index < 0) return kJ2kBadIndex;
    // Starts at 0 and is stored whatever the result, so outLength is 0 on a failure that leaves it
    // unset.
    u32 length = 0;
    result =
        J2kBoxUuidData(&handle->boxes, &handle->boxIo, static_cast<u32>(index), outData, &length);
    *outLength = static_cast<i32>(length);
    return result;
}

i32 J2kGetUuidInfo(J2kHandle* handle, i32 index, const u8** outIds, i32* outCount,
                   const u8** outUrl, i32* outUrlLength) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    if (outIds == nullptr || outCount == nullptr || outUrl == nullptr || outUrlLength == nullptr)
        return kJ2kNullArgument;
    if (index < 0) return kJ2kBadIndex;
    // Both counts are stored even on failure, so the caller must check the result before using the
    // two pointers.
    u32 count = 0;
    u32 urlLength = 0;
    result = J2kBoxUuidInfo(&handle->boxes, &handle->boxIo, static_cast<u32>(index), outIds, &count,
                            outUrl, &urlLength);
    *outCount = static_cast<i32>(count);
    *outUrlLength = static_cast<i32>(urlLength);
    return result;
}

i32 J2kCountUuidMatches(J2kHandle* handle, i32* outCount) {
    i32 result = Prepare(handle);
    if (result != kJ2kOk) return result;
    if (outCount == nullptr) return kJ2kNullArgument;
    *outCount = static_cast<i32>(J2kBoxCountUuidMatches(&handle->boxes));
    return kJ2kOk;
}

i32 J2kIsFeatureRequired(J2kHandle* handle, i32 feature, i32* outFlag) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outFlag == nullptr) return kJ2kNullArgument;
    *outFlag = static_cast<i32>(J2kBoxIsFeatureRequired(&handle->boxes, static_cast<u32>(feature)));
    return kJ2kOk;
}

i32 J2kGetColourSpecs(J2kHandle* handle, i32* outCount, const i32** outList) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outCount == nullptr || outList == nullptr) return kJ2kNullArgument;
    // The table's entry count bounds the list; J2kBoxColourSpecs reports its own count, and that
    // is what the caller gets.
    u32 capacity = handle->boxes.colour.count;
    *outCount = 0;
    *outList = nullptr;
    J2kRelease(handle->memory, handle->colourList);
    if (capacity == 0) return kJ2kOk;
    // Three words per entry: four colour entries need 4 * 3 * 4 = 48 bytes, multiplied in 64 bits.
    handle->colourList =
        static_cast<i32*>(J2kAllocZeroed(handle->memory, u64{capacity} * 3 * sizeof(i32)));
    if (handle->colourList == nullptr) return kJ2kNoMemory;
    u32 count = 0;
    i32 result = J2kBoxColourSpecs(&handle->boxes, &count, handle->colourList, capacity);
    // On failure the outputs keep the 0 and null set above, while the block stays with the handle
    // until the next call.
    if (result != kJ2kOk) return result;
    *outCount = static_cast<i32>(count);
    *outList = handle->colourList;
    return kJ2kOk;
}

i32 J2kGetIccProfile(J2kHandle* handle, const u8** outProfile, i32* outLength) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outProfile == nullptr || outLength == nullptr) return kJ2kNullArgument;
    u32 length = 0;
    i32 result = J2kBoxIccProfile(&handle->boxes, outProfile, &length);
    *outLength = static_cast<i32>(length);
    return result;
}

i32 J2kGetLabParams(J2kHandle* handle, u32* outSeven) {
    if (!J2kHandleValid(handle)) return kJ2kBadHandle;
    if (outSeven == nullptr) return kJ2kNullArgument;
    // All seven words are cleared before the lookup, so those it leaves alone read as 0.
    for (int i = 0; i < 7; ++i)
        outSeven[i] = 0;
    const J2kImage* image = handle->image;
    // Components 1 and 2 may not exist; a precision of 0 is passed then, so the precision lookup
    // stays within csiz.
    u32 precision1 = image->csiz > 1 ? J2kPrecisionBits(image, 1) : 0;
    u32 precision2 = image->csiz > 2 ? J2kPrecisionBits(image, 2) : 0;
    return J2kBoxLabParams(&handle->boxes, precision1, precision2, outSeven);
}

i32 J2kCheckIccProfile(const u8* profile, i32 length, i32* outPlain, i32* outRestricted,
                       i32* outChannels) {
    if (profile == nullptr || outPlain == nullptr || outRestricted == nullptr ||
        outChannels == nullptr)
        return kJ2kNullArgument;
    // Checked before the cast, since -1 would pass as a length of almost 4 GiB.
    if (length < 0) return kJ2kBadIcc;
    J2kIccInfo info{};
    i32 result = J2kCheckIccHeader(profile, static_cast<u32>(length), &info);
    // A refused header leaves the three outputs as the caller had them.
    if (result != kJ2kOk) return result;
    *outPlain = static_cast<i32>(info.plain);
    *outRestricted = static_cast<i32>(info.restricted);
    *outChannels = static_cast<i32>(info.channels);
    return kJ2kOk;
}
