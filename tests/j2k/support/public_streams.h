// Public JPEG 2000 streams kept beside the tests (tests/j2k/streams/, under their public
// names): conformance streams and streams that once cost the decoder too much.
#pragma once

#include <string>

#include "tests/j2k/support/corpus.h"

inline std::string PublicStreamPath(const std::string& name) {
    return std::string(FF_J2K_STREAMS_DIR) + "/" + name;
}

inline tBytes PublicStream(const std::string& name) {
    return ReadFileBytes(PublicStreamPath(name));
}
