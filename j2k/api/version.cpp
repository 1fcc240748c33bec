/*
 * Reports fixed version values through four out pointers; if one is null it returns -5 before
 * writing any.
 */
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"

i32 J2kGetVersion(i32* outMajor, i32* outMinor, const char** outText, u8* outByte) {
    if (outMajor == nullptr || outMinor == nullptr || outText == nullptr || outByte == nullptr)
        return kJ2kNullArgument;
    *outMajor = 2;
    *outMinor = 5;
    *outText = "v2.1.00.05 (May, 2006)";
    *outByte = 0;
    return kJ2kOk;
}
