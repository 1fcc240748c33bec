// Parsers of the boxes the header read keeps (each gets the cursor over its payload).
#pragma once

#include "j2k/boxes/box_io.h"
#include "j2k/boxes/box_tables.h"
#include "kernel/types.h"

i32 J2kParseColourBox(J2kBoxTables* tables, J2kBoxCursor* payload);
i32 J2kParseResolutionBox(J2kBoxTables* tables, J2kBoxCursor* payload);
i32 J2kParsePaletteBox(J2kBoxTables* tables, J2kBoxCursor* payload);
i32 J2kParseDefinitionBox(J2kBoxTables* tables, J2kBoxCursor* payload);
i32 J2kParseMappingBox(J2kBoxTables* tables, J2kBoxCursor* payload);
i32 J2kParseRequirementsBox(J2kBoxTables* tables, J2kBoxCursor* payload);
