// The XML forms of the identities: writers that format each element line by line into a
// sink (the open file's block writer, or memory), and element tables for the XML reader
// (lib/xml/xml_reader.h) whose handlers fill a record in place.
//
// Writers, one line each:
//   <devicedataident> <deviceident> <devicename> <uniqueid> <mancode> <instance>
//   <function> <classcode> <systeminstance> <industrygroup> <reserved> </devicename>
//   <deviceclass> <devicetype> <deviceflags> </deviceident> <dataident> <datatype>
//   <datainstance> <datamodifier> <dataflags> </dataident> </devicedataident>
// Numbers are decimal; the data flags are written without the run-time valid flag; the
// device address is not written.
//
// Readers: a value outside its field's range leaves the field as it was (device class
// 0-4, device type and flags 0-15, manufacturer code 0-2047, the NAME's bytes and the
// data instance, modifier and flags 0-255). "<dataflags>" stores the value with 0x80
// set. "<serialnum>" (in a device identity) sets word 0 of the NAME whole. "<datatype>"
// takes a whole decimal number, or else a name from the catalogue (ReadDataTypeText).
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/xml/xml_reader.h"

// Receives each formatted line; false stops the writing.
using tXmlLineSink = bool (*)(const char* bytes, u32 length, void* context);

bool WriteDataIdentXml(const tDataIdent& d, tXmlLineSink sink, void* context);
bool WriteDeviceNameXml(const tDeviceName& n, tXmlLineSink sink, void* context);
bool WriteDeviceIdentXml(const tDeviceIdent& d, tXmlLineSink sink, void* context);
bool WriteDeviceDataIdentXml(const tDeviceDataIdent& d, tXmlLineSink sink, void* context);

// A sink into an open FAT file through a block writer (storage/fat_device/block_writer.h).
class tBlockWriter;
struct tXmlFileSink {
    tBlockWriter* writer;
    i16 handle;
};
bool WriteXmlToFile(const char* bytes, u32 length, void* context); // context: tXmlFileSink*

// Element tables. The children tables work on the record their parent's context points
// at: kDeviceDataIdentXml's children on a tDeviceDataIdent, kDeviceIdentXml's on a
// tDeviceIdent, kDeviceNameXml's on a tDeviceName, kDataIdentXml's on a tDataIdent.
// Each one-row table holds the element itself (its start handler passes the context on),
// for use as a child row in a caller's table or as the root of Parse.
extern const tXmlElement kDeviceDataIdentXml[];
extern const tXmlElement kDeviceIdentXml[];
extern const tXmlElement kDeviceNameXml[];
extern const tXmlElement kDataIdentXml[];
extern const tXmlElement kDeviceDataIdentChildren[];
extern const tXmlElement kDeviceIdentChildren[];
extern const tXmlElement kDeviceNameChildren[];
extern const tXmlElement kDataIdentChildren[];

// The "<datatype>" rule: a whole decimal integer (blanks around it allowed) is stored;
// in 0..7 that is all. Otherwise the lower-cased text is searched for the English name of
// each type 0..7 (empty names never match), the first found becoming the type (none
// found: a number stays stored, and a text changes nothing at all). Then the modifier of
// that type whose English label shares the most leading characters with the text wins
// (ties: the smaller; no label sharing any, or a type without labels: 0).
void ReadDataTypeText(const char* text, tDataIdent& d);
