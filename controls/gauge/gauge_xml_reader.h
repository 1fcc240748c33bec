// Reading gauge descriptions from their XML form: a "dialinfo" root whose children set
// the record's fields by the rules of lib/xml/decimal_value.h (pairs and triples zero unless
// complete, booleans false only for "false", range-limited fields kept when out of
// range). The three texts decode &lt;, &gt; and &amp;. Unknown elements are skipped.
#pragma once

#include "controls/gauge/gauge_description.h"
#include "lib/xml/xml_reader.h"

// The tag tree: one root row "dialinfo" (and the end row). The context is the record.
const tXmlElement* GaugeXmlTree();

// Reads a document held in memory into `record` (fields the document does not name keep
// their values). The document may begin with the XML declaration or straight with
// "<dialinfo>", as units write it. False when the document is refused.
bool ReadGaugeXml(const char* text, i32 length, tGaugeDescription& record);

// The text of an element with &lt;, &gt; and &amp; decoded (any other "&" stays as it is).
tString DecodeGaugeText(const char* utf8);
