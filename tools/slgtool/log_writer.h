// The sonar log files slgtool writes: every header form, plain or compressed columns, and
// logs spoiled on purpose for tests of the readers.
#pragma once

#include "kernel/types.h"
#include "tools/slgtool/bottom_profile.h"

#include <string>
#include <vector>

struct tLogRequest {
    std::string variant = "plain";
    int records = 0;
    tBottomProfile profile;
    int samples = kSonarLogColumnSamples; // per column, 1..1920
};

// The variants, in the order the usage text lists them.
const std::vector<std::string>& LogVariants();

// Builds the file's bytes; false for an unknown variant or a sample count out of range.
bool BuildLog(const tLogRequest& request, std::vector<u8>& out);
