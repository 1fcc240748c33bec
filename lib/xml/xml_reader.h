// A small pull reader for the unit's own XML files (gauge descriptions, overlay layouts).
//
// It reads a document from memory or a host file in lines of at most 4096 bytes, splits
// them into tokens and walks the elements against a caller's table tree: each known
// element's start handler gets the element's text (leaf rows) or its name (rows with
// children) and returns the context for the children; the end handler runs after them.
// It is not a general XML parser: entities are not decoded, and attribute names are
// plain tokens that a table row can match (its handler then gets the value token).
// Values may be quoted with double or single quotes; white space may stand before the
// ">" or "/>" that ends a start tag.
//
// Limits that keep hostile files harmless: element text is cut at 4096 bytes, tables are
// followed at most kXmlMaxDepth levels deep (deeper elements are skipped without
// recursion), and every loop stops at the end of the data or at a NUL byte.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kXmlLineBytes = 4096;
inline constexpr i32 kXmlMaxDepth = 64;

using tXmlStartHandler = void* (*)(const char* text, void* context);
using tXmlEndHandler = void (*)(void* context);
// Called before each token with the share of the source read so far (0..100).
using tXmlProgress = void (*)(i32 percent, void* argument);

// How the open operations treat a first token that is not an XML declaration.
enum tXmlOpenOption : u8 {
    kXmlRequireDeclaration = 0, // the document is refused
    kXmlKeepFirstToken = 1,     // the token stays the first one Parse walks
};

// One row of an element table; a table ends at a row whose tag is null or empty.
struct tXmlElement {
    const char* tag;
    const tXmlElement* children; // null for leaf elements
    tXmlStartHandler start;      // may be null
    tXmlEndHandler end;          // may be null
};

class tXmlReader {
public:
    tXmlReader();
    ~tXmlReader();
    tXmlReader(const tXmlReader&) = delete;
    tXmlReader& operator=(const tXmlReader&) = delete;

    // Both accept the document only when its first token begins with "<?xml" (after a
    // UTF-8 byte-order mark, if any); the walk starts after its "?>". With kXmlKeepFirstToken a document may also begin
    // with any other token (files written without a declaration), which is then walked
    // as the document's first. An empty document is refused either way. The text must
    // stay valid while parsing.
    bool OpenMemory(const char* text, i32 length, tXmlOpenOption option = kXmlRequireDeclaration);
    bool OpenFile(i16 hostFileSlot, tXmlOpenOption option = kXmlRequireDeclaration);

    // Walks the document; returns the last token read (empty at the end of the data).
    const char* Parse(const tXmlElement* root, void* context, tXmlProgress progress,
                      void* progressArgument);

    i32 Depth() const { return depth_; }
    i64 Consumed() const { return consumed_; }
    i64 Total() const { return total_; }

private:
    enum tCloseResult { kCloseEnd, kCloseOpen, kCloseEmpty };

    bool Allocate();
    bool Begin(tXmlOpenOption option);
    bool GetByte(u8* c);
    bool ReadLine();
    bool EnsureLine();
    i32 PeekChar();
    i32 NextChar();
    bool ReadToken();
    void ReportProgress();

    void WalkLevel(const tXmlElement* table, void* context, bool startTagOpen);
    void SkipMarkup(const char* token);
    tCloseResult CloseStartTag(bool capture);
    void ReadContent(bool capture);
    void SkipElement(bool complete, bool selfClosed);
    const char* ReadElementText(bool complete, bool selfClosed);
    void Capture(i32 c);

    u8* line_ = nullptr;
    u8* token_ = nullptr;
    u8* text_ = nullptr;
    i32 lineLength_ = 0;
    i32 position_ = -1; // -1: read a new line first
    bool lineCut_ = false;
    i32 tokenLength_ = 0;
    bool tokenQuoted_ = false; // the token was a quoted value, never markup
    bool tokenKept_ = false;   // the next ReadToken hands out the token buffer as it is
    i32 textLength_ = 0;

    i64 consumed_ = 0;
    i64 total_ = 0;
    bool ended_ = false;

    u8* chunk_ = nullptr;
    i32 chunkLength_ = 0;
    i32 chunkPosition_ = 0;
    bool memorySource_ = true;
    const u8* memory_ = nullptr;
    i16 fileSlot_ = -1;
    bool open_ = false;

    i32 depth_ = 0;
    tXmlProgress progress_ = nullptr;
    void* progressArgument_ = nullptr;
};

// "%d,%d": the first number in the low half, the second in the high half; 0 unless both
// were read and both fit in 32 bits.
i64 ParsePoint(const char* text);
// "%d,%d,%d": all three 0 unless three were read.
void ParsePoint3(const char* text, i32* a, i32* b, i32* c);

// Ready-made handlers for tables: a start handler that ignores its element (returns a
// null context), and a value that stands for "no value".
void* XmlIgnore(const char* text, void* context);
i32 XmlNoValue();
