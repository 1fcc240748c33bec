// The JP2 / JPX box parser: tells a file from a raw code-stream, reads the boxes up to
// the contiguous code-stream box, scans the metadata boxes behind it on demand, builds
// the channel table and answers the metadata queries of the call interface.
//
// Results: 0 or a negative decoder result code (-2 the input ended inside a box header,
// -50 inside a box's fields or past its parent, -35 a length above 4 GiB or a palette
// depth above 32, -100 a box that does not advance, -999 bad resolution content, -8 a
// bad requirements mask length, -14 an ICC box too short, -56 an unusable profile,
// -59 .. -63 palette, mapping and channel definitions that do not fit, -1 no memory,
// -54 an index out of range, -5 a null out pointer).
#pragma once

#include "j2k/boxes/box_io.h"
#include "j2k/boxes/box_tables.h"
#include "kernel/types.h"

// True when the input starts with the JP2 signature box and a file-type box that names
// "jp2 " or "jpx "; *firstBox is then the position behind the file-type box.
bool J2kBoxIsJp2File(const J2kBoxIo* io, u64* firstBox);

// Number of components: ihdr's NC inside jp2h for a file (firstBox from
// J2kBoxIsJp2File), else Csiz of the raw code-stream at codestream. -2 short input,
// -6 for 0 or above 16384.
i32 J2kBoxCountComponents(const J2kBoxIo* io, bool isFile, u64 firstBox, u32* count);

// Empty tables with the default resolution (numerators 0, denominators 1).
void J2kBoxTablesInit(J2kBoxTables* tables);
// Releases every block the tables hold and empties them.
void J2kBoxTablesRelease(J2kBoxTables* tables, const J2kBoxIo* io);

// Reads the boxes from firstBox up to the first "jp2c"; *codestream is its payload's
// position.
i32 J2kBoxReadHeader(J2kBoxTables* tables, const J2kBoxIo* io, u64 firstBox, u64* codestream);
// Completes the metadata tables from behind the code-stream box to the end of the input
// (once; later calls return 0). A raw code-stream has nothing to scan.
i32 J2kBoxScanMetadata(J2kBoxTables* tables, const J2kBoxIo* io);

// Colour code as reported to callers: 10 .. 60, plus 1 when a palette is present.
u32 J2kBoxColourCode(const J2kBoxTables* tables);
// For a raw code-stream, which has no colour specification: 20 with a component
// transform, else 10.
void J2kBoxSetRawColourCode(J2kBoxTables* tables, bool componentTransform);

// Builds the channel table for the code-stream's number of components and checks the
// palette, component mapping and channel definitions against it.
i32 J2kBoxBuildChannels(J2kBoxTables* tables, const J2kBoxIo* io, u32 components);

// Metadata queries (the caller has run J2kBoxScanMetadata).
i32 J2kBoxUuidId(const J2kBoxTables* tables, u32 index, u8* id);
// The payload behind the identifier, read into a block the tables own until the next
// query or the release; 10 when the input held fewer bytes (returned shortened).
i32 J2kBoxUuidData(J2kBoxTables* tables, const J2kBoxIo* io, u32 index, const u8** data,
                   u32* length);
// The uinf box's identifier list (16 bytes each) and its URL box payload.
i32 J2kBoxUuidInfo(J2kBoxTables* tables, const J2kBoxIo* io, u32 index, const u8** ids,
                   u32* idCount, const u8** url, u32* urlLength);
// uuid boxes whose identifier is 33 C7 A4 D2 B8 1D 47 23 A0 BA F1 A3 E0 97 AD 38.
u32 J2kBoxCountUuidMatches(const J2kBoxTables* tables);
// 1 when the reader requirements list the standard feature with a mask that shares a
// bit with the fully-understand or the decode-completely mask.
u32 J2kBoxIsFeatureRequired(const J2kBoxTables* tables, u32 feature);
// Colour specifications as {code (+1 with a palette), precedence, approximation}; list
// holds 3 x capacity words; *count is the number of specifications.
i32 J2kBoxColourSpecs(const J2kBoxTables* tables, u32* count, i32* list, u32 capacity);
// The chosen ICC profile, copied into the second half of its buffer (-14 unless the
// colour code is 40).
i32 J2kBoxIccProfile(J2kBoxTables* tables, const u8** profile, u32* length);
// RL, OL, RA, OA, RB, OB, IL of the chosen CIELab specification (-14 unless 60);
// defaulted offsets follow the precisions of components 1 and 2.
i32 J2kBoxLabParams(const J2kBoxTables* tables, u32 precision1, u32 precision2, u32* params);
// Resolution (which 0 capture, 1 display; unit 0 per inch, 1 x 100, 2 per metre).
i32 J2kBoxResolution(const J2kBoxTables* tables, u32 which, u32 unit, u32* vertical,
                     u32* horizontal, i32* raw);
