// Changes the corpus tool makes to a stream after opj_compress wrote it, for the stream
// kinds opj_compress cannot write itself. A row names them as options that start with "%".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Applies `rewrite` to the code-stream in `bytes` (raw, or the first in a JP2 file):
//   rcom=N   every comment segment (COM) of the main header gets the registration value N
//   tnsot_short   every tile-part's TNsot above 0 is one short (TPsot reaches it)
// False with the reason in `error` for an unknown rewrite or a stream it does not fit.
bool RewriteStream(std::vector<uint8_t>& bytes, const std::string& rewrite, std::string& error);
