#include "lib/xml/xml_reader.h"

#include <cstring>

#include "kernel/heap.h"
#include "lib/xml/xml_file_port.h"

namespace {

constexpr i32 kBufferBytes = kXmlLineBytes + 1;

bool IsSpace(i32 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const char* s, i32 length, const char* suffix) {
    const i32 n = static_cast<i32>(std::strlen(suffix));
    return length >= n && std::memcmp(s + length - n, suffix, static_cast<size_t>(n)) == 0;
}

constinit const tXmlFileAccess* gFileAccess = nullptr;

} // namespace

void InstallXmlFileAccess(const tXmlFileAccess* access) { gFileAccess = access; }

tXmlReader::tXmlReader() { Allocate(); }

tXmlReader::~tXmlReader() {
    if (line_) MemFree(line_);
    if (token_) MemFree(token_);
    if (text_) MemFree(text_);
    if (chunk_) MemFree(chunk_);
}

bool tXmlReader::Allocate() {
    if (!line_) line_ = static_cast<u8*>(MemAlloc(kBufferBytes));
    if (!token_) token_ = static_cast<u8*>(MemAlloc(kBufferBytes));
    if (!text_) text_ = static_cast<u8*>(MemAlloc(kBufferBytes));
    if (!line_ || !token_ || !text_) return false;
    line_[0] = token_[0] = text_[0] = 0;
    return true;
}

// Source ---------------------------------------------------------------------------------

bool tXmlReader::GetByte(u8* c) {
    if (ended_) return false;
    if (memorySource_) {
        if (consumed_ >= total_) {
            ended_ = true;
            return false;
        }
        *c = memory_[consumed_];
    } else {
        if (chunkPosition_ >= chunkLength_) {
            const i32 n = gFileAccess ? gFileAccess->read(fileSlot_, chunk_, kXmlLineBytes) : -1;
            if (n <= 0) {
                ended_ = true;
                return false;
            }
            chunkLength_ = n > kXmlLineBytes ? kXmlLineBytes : n;
            chunkPosition_ = 0;
        }
        *c = chunk_[chunkPosition_++];
    }
    ++consumed_;
    // A text document ends at a NUL byte; nothing after it is trusted.
    if (*c == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

// Reads the next non-empty line without its line end. Leading white space is skipped,
// except on the continuation of a line that was cut at the buffer size.
bool tXmlReader::ReadLine() {
    bool skipLeading = !lineCut_;
    lineCut_ = false;
    lineLength_ = 0;
    const bool atStart = consumed_ == 0;
    u8 c;
    while (GetByte(&c)) {
        if (c == '\r' || c == '\n') {
            if (lineLength_ > 0) break;
            skipLeading = true;
            continue;
        }
        if (skipLeading && IsSpace(c)) continue;
        skipLeading = false;
        line_[lineLength_++] = c;
        // A UTF-8 byte-order mark that opens the data is not part of the text.
        if (atStart && lineLength_ == 3 && consumed_ == 3 && std::memcmp(line_, "\xEF\xBB\xBF", 3) == 0) {
            lineLength_ = 0;
            skipLeading = true;
            continue;
        }
        if (lineLength_ == kXmlLineBytes) {
            lineCut_ = true;
            break;
        }
    }
    line_[lineLength_] = 0;
    position_ = 0;
    return lineLength_ > 0;
}

bool tXmlReader::EnsureLine() {
    while (position_ < 0 || position_ >= lineLength_) {
        if (!ReadLine()) return false;
    }
    return true;
}

i32 tXmlReader::PeekChar() { return EnsureLine() ? line_[position_] : -1; }

i32 tXmlReader::NextChar() { return EnsureLine() ? line_[position_++] : -1; }

// Tokens ---------------------------------------------------------------------------------

// Reads the next token into the token buffer; false at the end of the data. Tokens end
// at a line end, except where a long line was cut.
bool tXmlReader::ReadToken() {
    if (tokenKept_) {
        tokenKept_ = false;
        return true;
    }
    tokenLength_ = 0;
    tokenQuoted_ = false;
    token_[0] = 0;
    for (;;) {
        const i32 c = PeekChar();
        if (c < 0) return false;
        if (IsSpace(c) || c == '=') {
            ++position_;
            continue;
        }
        break;
    }
    // Continues on the next line only when the current one was cut.
    auto more = [this]() {
        if (position_ < lineLength_) return true;
        return lineCut_ && ReadLine();
    };
    // A token longer than the buffer is cut there, but read to its end, so that its rest
    // (a closing quote above all) never reads as a token of its own.
    auto append = [this](u8 c) {
        if (tokenLength_ < kXmlLineBytes) token_[tokenLength_++] = c;
    };

    if (line_[position_] == '"' || line_[position_] == '\'') {
        const u8 quote = line_[position_++];
        tokenQuoted_ = true;
        while (more()) {
            const u8 c = line_[position_++];
            if (c == quote) break;
            append(c);
        }
    } else {
        if (line_[position_] == '<') append(line_[position_++]);
        while (more()) {
            const u8 c = line_[position_];
            if (IsSpace(c)) break;
            if (c == '=') {
                ++position_;
                break;
            }
            if (c == '>') {
                ++position_;
                // A cut tag still ends with its ">".
                if (tokenLength_ == kXmlLineBytes) --tokenLength_;
                append(c);
                break;
            }
            if (c == '<') break;
            ++position_;
            append(c);
        }
    }
    token_[tokenLength_] = 0;
    return true;
}

void tXmlReader::ReportProgress() {
    if (!progress_) return;
    i64 percent = total_ > 0 ? consumed_ * 100 / total_ : 100;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    progress_(static_cast<i32>(percent), progressArgument_);
}

// Element text ---------------------------------------------------------------------------

void tXmlReader::Capture(i32 c) {
    if (textLength_ < kXmlLineBytes) text_[textLength_++] = static_cast<u8>(c);
}

// Skips the rest of a declaration, comment or other "<!" markup whose token did not end
// it: "<!--" runs to "-->", "<?" to "?>", any other "<!" to ">".
void tXmlReader::SkipMarkup(const char* token) {
    const bool comment = StartsWith(token, "<!--");
    const bool declaration = StartsWith(token, "<?");
    i32 previous2 = -1, previous = -1;
    for (;;) {
        const i32 c = NextChar();
        if (c < 0) return;
        if (c == '>') {
            if (comment ? (previous == '-' && previous2 == '-')
                        : declaration ? previous == '?' : true) {
                return;
            }
        }
        previous2 = previous;
        previous = c;
    }
}

// Reads to the ">" that closes an open start tag, passing over quoted values.
tXmlReader::tCloseResult tXmlReader::CloseStartTag(bool capture) {
    i32 quote = 0;
    i32 previous = -1;
    for (;;) {
        const i32 c = NextChar();
        if (c < 0) return kCloseEnd;
        if (capture) Capture(c);
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return previous == '/' ? kCloseEmpty : kCloseOpen;
        }
        previous = c;
    }
}

// Reads an element's content up to its matching end tag, counting nested elements (no
// recursion, so any depth is fine). With capture the characters passed over, without
// the final end tag, are kept as the element's text.
void tXmlReader::ReadContent(bool capture) {
    i64 depth = 1;
    for (;;) {
        i32 c = NextChar();
        if (c < 0) return;
        if (c != '<') {
            if (capture) Capture(c);
            continue;
        }
        // Markup cut off by the end of the data is not part of the text.
        const i32 markStart = textLength_;
        auto endInMarkup = [&] {
            if (capture) textLength_ = markStart;
        };
        if (capture) Capture(c);
        const i32 next = PeekChar();
        if (next < 0) return endInMarkup();
        if (next == '/') {
            // An end tag: to its ">".
            do {
                c = NextChar();
                if (capture && c >= 0) Capture(c);
            } while (c >= 0 && c != '>');
            if (c < 0) return endInMarkup();
            if (--depth == 0) {
                if (capture) textLength_ = markStart;
                return;
            }
        } else if (next == '!' || next == '?') {
            // Comments and declarations inside content belong to the text.
            i32 p2 = -1, p1 = -1;
            const bool declaration = next == '?';
            bool comment = false;
            i32 count = 0;
            for (;;) {
                c = NextChar();
                if (c < 0) return endInMarkup();
                if (capture) Capture(c);
                ++count;
                if (count == 3 && p1 == '-' && c == '-') comment = true;
                if (c == '>' && count > 1) {
                    if (comment ? (p1 == '-' && p2 == '-') : declaration ? p1 == '?' : true) break;
                }
                p2 = p1;
                p1 = c;
            }
        } else {
            const tCloseResult r = CloseStartTag(capture);
            if (r == kCloseEnd) return endInMarkup();
            if (r == kCloseOpen) ++depth;
        }
    }
}

void tXmlReader::SkipElement(bool complete, bool selfClosed) {
    if (selfClosed) return;
    if (!complete) {
        const tCloseResult r = CloseStartTag(false);
        if (r != kCloseOpen) return;
    }
    ReadContent(false);
}

const char* tXmlReader::ReadElementText(bool complete, bool selfClosed) {
    textLength_ = 0;
    if (!selfClosed) {
        bool empty = false;
        if (!complete) empty = CloseStartTag(false) != kCloseOpen;
        if (!empty) ReadContent(true);
    }
    text_[textLength_] = 0;
    return reinterpret_cast<const char*>(text_);
}

// Walking --------------------------------------------------------------------------------

namespace {

const tXmlElement* FindRow(const tXmlElement* table, const char* name) {
    for (const tXmlElement* row = table; row->tag && row->tag[0]; ++row) {
        if (std::strcmp(row->tag, name) == 0) return row;
    }
    return nullptr;
}

} // namespace

void tXmlReader::WalkLevel(const tXmlElement* table, void* context, bool startTagOpen) {
    ++depth_;
    for (;;) {
        ReportProgress();
        if (!ReadToken()) break;
        char* token = reinterpret_cast<char*>(token_);
        i32 length = tokenLength_;

        bool isStartTag = false;
        bool complete = false;
        bool selfClosed = false;
        if (token[0] == '<') {
            if (token[1] == '/') break; // an end tag ends this level
            if (token[1] == '?' || token[1] == '!') {
                const bool done = token[1] == '?'   ? EndsWith(token, length, "?>")
                                  : StartsWith(token, "<!--") ? (length >= 7 && EndsWith(token, length, "-->"))
                                                          : EndsWith(token, length, ">");
                if (!done) SkipMarkup(token);
                continue;
            }
            isStartTag = true;
            if (length > 1 && token[length - 1] == '>') {
                complete = true;
                token[--length] = 0;
                if (length > 1 && token[length - 1] == '/') {
                    selfClosed = true;
                    token[--length] = 0;
                }
            }
            ++token;
            --length;
        } else if (startTagOpen && !tokenQuoted_) {
            if (std::strcmp(token, ">") == 0) {
                startTagOpen = false;
                continue;
            }
            if (StartsWith(token, "/>")) break; // the element of this level was empty
        }

        const tXmlElement* row = table ? FindRow(table, token) : nullptr;
        if (!row) {
            if (isStartTag) SkipElement(complete, selfClosed);
            continue;
        }

        // The name outlives the token buffer for the handlers.
        std::memcpy(text_, token, static_cast<size_t>(length) + 1);
        textLength_ = length;
        const char* name = reinterpret_cast<const char*>(text_);

        if (!row->children) {
            if (!row->start) {
                if (isStartTag) SkipElement(complete, selfClosed);
                continue;
            }
            const char* text;
            bool tagOpen = isStartTag && !complete;
            if (isStartTag && complete) {
                text = ReadElementText(complete, selfClosed);
            } else {
                // An open start tag or a bare word (an attribute name): the handler gets
                // the next token, the attribute's value.
                if (!ReadToken()) token_[0] = 0;
                text = reinterpret_cast<const char*>(token_);
                if (tagOpen && !tokenQuoted_ && (text[0] == '>' || text[0] == '/')) {
                    // Not an attribute name but the end of the start tag after white space:
                    // the element's text follows, or it has none. A broken end ("/" cut
                    // off, "/x") leaves the text empty and the element is skipped.
                    if (std::strcmp(text, ">") == 0 || std::strcmp(text, "/>") == 0) {
                        text = ReadElementText(true, text[0] == '/');
                        tagOpen = false;
                    } else {
                        text = "";
                    }
                }
            }
            row->start(text, context);
            // The rest of an element whose start tag was open is not part of this level.
            if (tagOpen) SkipElement(false, false);
            continue;
        }

        void* childContext = row->start ? row->start(name, context) : context;
        if (isStartTag && !selfClosed) {
            if (depth_ >= kXmlMaxDepth) {
                SkipElement(complete, selfClosed);
            } else {
                WalkLevel(row->children, childContext, !complete);
            }
        }
        if (row->end) row->end(childContext);
    }
    --depth_;
}

const char* tXmlReader::Parse(const tXmlElement* root, void* context, tXmlProgress progress,
                              void* progressArgument) {
    if (!open_) {
        if (token_) token_[0] = 0;
        return token_ ? reinterpret_cast<const char*>(token_) : "";
    }
    progress_ = progress;
    progressArgument_ = progressArgument;
    depth_ = 0;
    WalkLevel(root, context, false);
    // The last report before the final token can fall short of the end.
    if (ended_) ReportProgress();
    progress_ = nullptr;
    return reinterpret_cast<const char*>(token_);
}

// Opening --------------------------------------------------------------------------------

bool tXmlReader::Begin(tXmlOpenOption option) {
    tokenKept_ = false;
    position_ = -1;
    lineLength_ = 0;
    lineCut_ = false;
    tokenLength_ = textLength_ = 0;
    consumed_ = 0;
    ended_ = false;
    depth_ = 0;
    open_ = false;
    if (!ReadToken() || tokenLength_ == 0) return false;
    if (!StartsWith(reinterpret_cast<const char*>(token_), "<?xml")) {
        if (option != kXmlKeepFirstToken) return false;
        tokenKept_ = true;
        open_ = true;
        return true;
    }
    // The walk goes on after the declaration's "?>", on the same line or a later one.
    if (!EndsWith(reinterpret_cast<const char*>(token_), tokenLength_, "?>")) SkipMarkup(reinterpret_cast<const char*>(token_));
    open_ = true;
    return true;
}

bool tXmlReader::OpenMemory(const char* text, i32 length, tXmlOpenOption option) {
    open_ = false;
    if (!Allocate() || !text || length <= 0) return false;
    memorySource_ = true;
    memory_ = reinterpret_cast<const u8*>(text);
    total_ = length;
    return Begin(option);
}

bool tXmlReader::OpenFile(i16 hostFileSlot, tXmlOpenOption option) {
    open_ = false;
    if (!Allocate() || !gFileAccess) return false;
    if (!chunk_) chunk_ = static_cast<u8*>(MemAlloc(kXmlLineBytes));
    if (!chunk_) return false;
    const i64 size = gFileAccess->size(hostFileSlot);
    if (size <= 0) return false;
    memorySource_ = false;
    memory_ = nullptr;
    fileSlot_ = hostFileSlot;
    total_ = size;
    chunkLength_ = chunkPosition_ = 0;
    return Begin(option);
}

// Value helpers --------------------------------------------------------------------------

namespace {

// "%d": optional white space, sign and at least one digit; false when there are no
// digits or the value does not fit in 32 bits.
bool ScanInt(const char*& p, i32* out) {
    while (IsSpace(static_cast<u8>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    i64 v = 0;
    bool overflow = false;
    while (*p >= '0' && *p <= '9') {
        if (v <= 0x80000000LL) v = v * 10 + (*p - '0');
        if (v > 0x80000000LL) overflow = true;
        ++p;
    }
    if (negative) v = -v;
    if (overflow || v > 0x7FFFFFFF || v < -0x80000000LL) return false;
    *out = static_cast<i32>(v);
    return true;
}

i32 ScanList(const char* text, i32* values, i32 count) {
    if (!text) return 0;
    const char* p = text;
    for (i32 i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',') return i;
            ++p;
        }
        if (!ScanInt(p, &values[i])) return i;
    }
    return count;
}

} // namespace

i64 ParsePoint(const char* text) {
    i32 v[2] = {0, 0};
    if (ScanList(text, v, 2) != 2) return 0;
    return static_cast<i64>((static_cast<u64>(static_cast<u32>(v[1])) << 32) | static_cast<u32>(v[0]));
}

void ParsePoint3(const char* text, i32* a, i32* b, i32* c) {
    i32 v[3] = {0, 0, 0};
    if (ScanList(text, v, 3) != 3) v[0] = v[1] = v[2] = 0;
    *a = v[0];
    *b = v[1];
    *c = v[2];
}

void* XmlIgnore(const char*, void*) { return nullptr; }

i32 XmlNoValue() { return -1; }
