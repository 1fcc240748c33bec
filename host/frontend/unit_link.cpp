/*
 * Holds the single process-wide link; SetUnitLink overwrites every entry at once.
 */
#include "host/frontend/unit_link.h"

namespace {
tUnitLink gLink;
}

const tUnitLink& UnitLink() { return gLink; }
void SetUnitLink(const tUnitLink& link) { gLink = link; }
