// The committed table of corpus rows: one row a line, "#" starts a comment.
//   NAME SOURCE [OPJ_COMPRESS OPTIONS...] [%REWRITE...]
// NAME ends in .j2k or .jp2 (the output file; bad_* rows are streams a decoder must refuse).
// SOURCE is one of
//   png:WxH:N:P   PNG, N 1 to 4 (2 = grey + alpha, 4 = RGBA), P 1, 2, 4 (grey), 8 or 16
//   pnm:WxH:N:P   PGM (N = 1) or PPM (N = 3), P 1 to 16
//   raw:W,H,N,P,u|s[@DXxDY:...]   raw planes, handed to opj_compress as -F with this text
// optionally followed by /noise, /checker or /blocks (tSourceImage::pattern).
// A %REWRITE option is a change made to the stream afterwards (stream_rewrite.h).
#pragma once

#include <string>
#include <vector>

#include "source_image.h"

struct tCorpusRow {
    std::string name;
    std::string format; // "png", "pnm" or "raw"
    std::string rawSpec; // the text after "raw:"
    tSourceImage image;  // geometry only
    std::vector<std::string> options;
    std::vector<std::string> rewrites; // without their "%"
};

// The seed of the row's source image (SynthesiseSamples).
uint32_t CorpusRowSeed(const std::string& name);

// Reads every row of the table; on a malformed row sets error to "line N: why".
bool ReadCorpusTable(const std::string& path, std::vector<tCorpusRow>& rows, std::string& error);
