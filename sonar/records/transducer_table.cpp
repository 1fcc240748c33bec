/*
 * Holds the fixed list of transducers and answers two questions about it: which row belongs to an
 * id, and which frequency index to use when the current one is not in a channel mask. A caller
 * takes the mask from the row found and passes it to the fallback search. The data is constant, so
 * lookups share no changing state.
 */
#include "sonar/records/transducer_table.h"

#include "sonar/records/sonar_records.h"

namespace {

// Ids 11..21 are the unit maker's own models.
constexpr tTransducerRow kTable[kTransducerCount] = {
    {0, 0xFF, 1, 1, "Generic 455/800kHz"},
    {1, 0x18, 1, 1, "Generic 50/200kHz"},
    {2, 0x3, 1, 1, "Generic 83/200kHz"},
    {3, 0x5, 1, 1, "Generic 50Hz"},
    {4, 0x2, 1, 1, "Generic 83kHz"},
    {5, 0x4, 1, 1, "Generic 200kHz"},
    {6, 0x1, 1, 1, "Generic 50/200kHz 1000 Watt RMS"},
    {7, 0x103, 1, 1, "Generic 83/200kHz 1000 Watt RMS"},
    {8, 0x105, 1, 1, "Generic 50Hz 1000 Watt RMS"},
    {9, 0x102, 1, 1, "Generic 83kHz 1000 Watt RMS"},
    {10, 0x104, 1, 1, "Generic 200kHz 1000 Watt RMS"},
    {11, 0x3, 0, 1, "TX-20 83/200kHz Transom"},
    {12, 0x3, 1, 1, "TX-20T 83/200kHz Temp/Speed"},
    {13, 0x5, 0, 1, "TX-50 50/200kHz Transom"},
    {14, 0x5, 1, 1, "TX-50T 50/200kHz Temp/Speed"},
    {15, 0x3, 2, 1, "TH-20 83/200kHz Thru-hull"},
    {16, 0x5, 2, 1, "TH-50 50/200kHz Thru-hull"},
    {17, 0x103, 2, 1, "TH-21 83/200kHz 1000 Watt Thru-hull"},
    {18, 0x105, 2, 1, "TH-51 50/200kHz 1000 Watt Thru-hull"},
    {19, 0x18, 0, 1, "SV-80 455/800kHz Side View"},
    {20, 0x4, 0, 0, "TR-200 200kHz Trolling Motor"},
    {21, 0x2, 1, 0, "IH-83 83kHz In-hull"},
    {22, 0x3, 1, 0, "Airmar P319"},
    {23, 0x3, 2, 0, "Airmar P79"},
    {24, 0x3, 2, 0, "Airmar B60"},
    {25, 0x3, 2, 0, "Airmar B164"},
    {26, 0x3, 2, 0, "Airmar B258"},
    {27, 0x3, 2, 0, "Airmar B260"},
    {28, 0x3, 2, 0, "Airmar M260"},
    {29, 0x3, 2, 0, ""},
};

} // namespace

const tTransducerRow* TransducerTable() { return kTable; }

// Compares ids rather than indexing, so a large id cannot run off the table.
const tTransducerRow& FindTransducer(u32 id) {
    for (const tTransducerRow& row : kTable)
        if (row.id == id) return row;
    return kTable[0];
}

u32 FirstOfferedFrequency(u32 mask) {
    if (OffersFrequency(mask, 0)) return 0;
    // Mask 0x18 has bits 0 to 2 clear, so the scan stops at 3 and returns FrequencyRow(3). A row
    // needs a bit in 0..4, or the scan would reach the power flag in bit 8.
    for (u32 i = 1; i < 32; ++i)
        if (OffersFrequency(mask, i)) return FrequencyRow(i);
    return 0;
}
