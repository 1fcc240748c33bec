/*
 * Settles which alternate request holds and what the caller must update.
 */
#include "sonar/tick/channel_alternate.h"

tChannelAlternate ApplyChannelAlternate(u8 rawRequest, u32 b, u32 c, u32 alternateIndex) {
    tChannelAlternate result;
    result.request = b == c ? 0 : rawRequest;
    // Tests the settled request, so equal b and c also clear the depth when the raw byte is set.
    result.clearAlternateDepth = result.request == 0;
    result.alternateIndex = b;
    result.alternateChanged = b != alternateIndex;
    return result;
}

tAlternateRequestCheck CheckAlternateRequest(u8 rawRequest, u32 b, u32 c) {
    tAlternateRequestCheck result;
    result.request = b == c ? 0 : rawRequest;
    result.clearAlternateDepth = result.request == 0;
    return result;
}
