// The streams tools/j2k_corpus makes into the build tree (a ctest fixture). A test run on
// its own makes them first when the corpus is missing.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/j2k/support/bytes.h"
#include "tests/support/run_command.h"

inline std::string J2kCorpusDir() { return FF_J2K_CORPUS_DIR; }

// Names of the corpus streams (bad_* ones included); empty when it cannot be made.
inline std::vector<std::string> J2kCorpusNames() {
    const std::string index = J2kCorpusDir() + "/index.txt";
    std::ifstream in(index);
    if (!in) {
        RunCommand(std::string(FF_J2K_CORPUS_TOOL) + " '" + J2kCorpusDir() + "' 2>&1");
        in.open(index);
    }
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

inline tBytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return tBytes(std::istreambuf_iterator<char>(in), {});
}
inline tBytes J2kCorpusStream(const std::string& name) { return ReadFileBytes(J2kCorpusDir() + "/" + name); }
