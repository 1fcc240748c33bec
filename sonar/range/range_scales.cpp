#include "sonar/range/range_scales.h"

const i32 SonarRangeTable[kRangeUnitCount][kRangeLadderSize] = {};

void InitRangeTables() {}
int RangeTopIndex(u32) { return 0; }
f32 FindRangeForDepth(f32 range, f32, u32) { return range; }
bool IsDepthInRangeWindow(f32, f32, u32) { return false; }
