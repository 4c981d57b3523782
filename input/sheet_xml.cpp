/*
 * Runs one XML part through expat and hands its elements, under local names, to the caller's
 * handlers, beside the helpers that place rows and cells. Both ParseAll methods cut their source
 * into pieces for Feed, which applies its checks and calls expat; expat calls the static On...
 * functions back, and Settle turns the returned status into a pause, an error or success. The
 * first error recorded is the one kept, and the callbacks pass nothing on after it. A thread-local
 * pointer, set around each call that creates or drives a parser, tells the memory functions whose
 * budget to charge.
 */
#include "input/sheet_xml.h"

#if KESIT_WITH_WORKBOOKS

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kesit {

// The result points into `name`, so it is good only as long as that string is.
std::string_view LocalName(const char *name) {
    std::string_view text(name);
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

const char *FindAttribute(const char **attributes, std::string_view name) {
    // Expat passes names and values in turn and ends the list with a null name, hence the step of
    // two. Where two prefixes share a local name, the first attribute wins.
    for (int i = 0; attributes[i]; i += 2)
        if (LocalName(attributes[i]) == name)
            return attributes[i + 1];
    return nullptr;
}

// Letters are read in base 26 with digits from 1 to 26: "AB12" gives 1 * 26 + 2 = 28, less 1 is
// 27. Reading stops at the first character that is no letter, so the row digits are not checked.
// `column` is written on success alone.
bool ColumnOf(const char *reference, std::size_t &column) {
    std::size_t value = 0;
    std::size_t letters = 0;
    for (const char *p = reference; *p; ++p) {
        char ch = *p;
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z')
            break;
        value = value * 26 + static_cast<std::size_t>(ch - 'A' + 1);
        if (++letters > 3)
            return false;
    }
    if (letters == 0)
        return false;
    column = value - 1;
    return true;
}

// from_chars leaves `number` as it was when r holds no digits or a value too large, so such a row
// also counts as the one after `previous`.
std::uint64_t RowNumberOf(const char **attributes, std::uint64_t previous) {
    std::uint64_t number = previous + 1;
    if (const char *r = FindAttribute(attributes, "r"))
        std::from_chars(r, r + std::strlen(r), number);
    return number;
}

std::size_t CellColumnOf(const char **attributes, std::size_t next) {
    std::size_t column = next;
    const char *reference = FindAttribute(attributes, "r");
    if (reference && !ColumnOf(reference, column))
        column = next;
    return column;
}

namespace {

// Expat's allocations, each counted against the budget of the parser it is
// for: expat's memory functions know no parser, so each block carries its
// budget, and a new block is charged to the parser being called.
thread_local ParserBudget *tCalledParser = nullptr;

// The alignment makes the header's size a multiple of the strictest one, so the memory handed to
// expat just after it is aligned as malloc's own would be.
struct alignas(std::max_align_t) BlockHeader {
    ParserBudget *budget;
    std::size_t size;
};

bool Charge(ParserBudget *budget, std::size_t more) {
    if (!budget)
        return true;
    // Compared by subtraction because `used` stays within the limit, while `used + more` could
    // wrap around for a huge request. A refusal leaves `used` unchanged.
    if (more > kMostParserBytes - budget->used) {
        budget->exceeded = true;
        return false;
    }
    budget->used += more;
    return true;
}

// Charged before the allocation and given back if malloc fails. The header's own bytes are not
// counted.
void *BudgetMalloc(std::size_t size) {
    ParserBudget *budget = tCalledParser;
    if (!Charge(budget, size))
        return nullptr;
    auto *block = static_cast<BlockHeader *>(std::malloc(sizeof(BlockHeader) + size));
    if (!block) {
        if (budget)
            budget->used -= size;
        return nullptr;
    }
    block->budget = budget;
    block->size = size;
    return block + 1;
}

void BudgetFree(void *pointer) {
    if (!pointer)
        return;
    BlockHeader *block = static_cast<BlockHeader *>(pointer) - 1;
    // Credited to the budget the block was charged to, whichever parser is being called; the
    // destructor can therefore free the parser without a CallingParser.
    if (block->budget)
        block->budget->used -= block->size;
    std::free(block);
}

void *BudgetRealloc(void *pointer, std::size_t size) {
    if (!pointer)
        return BudgetMalloc(size);
    BlockHeader *block = static_cast<BlockHeader *>(pointer) - 1;
    ParserBudget *budget = block->budget;
    const std::size_t old = block->size;
    // Growth is charged before the move, and just the difference: from 100 to 250 bytes, 150. If
    // realloc fails, that is given back, and the old block stays valid with its old size.
    if (size > old && !Charge(budget, size - old))
        return nullptr;
    auto *moved = static_cast<BlockHeader *>(std::realloc(block, sizeof(BlockHeader) + size));
    if (!moved) {
        if (budget && size > old)
            budget->used -= size - old;
        return nullptr;
    }
    // A shrink is credited after realloc has succeeded, since until then the old size is still
    // held.
    if (budget && size < old)
        budget->used -= old - size;
    moved->size = size;
    return moved + 1;
}

const XML_Memory_Handling_Suite kBudgetedMemory = {&BudgetMalloc, &BudgetRealloc, &BudgetFree};

// While expat is called: what it allocates is charged to `budget`.
class CallingParser {
  public:
    // The previous pointer is kept and restored, so a handler that runs a second parser hands the
    // charging back to the first when that call ends.
    explicit CallingParser(ParserBudget &budget) : previous_(tCalledParser) {
        tCalledParser = &budget;
    }
    ~CallingParser() { tCalledParser = previous_; }
    CallingParser(const CallingParser &) = delete;
    CallingParser &operator=(const CallingParser &) = delete;

  private:
    ParserBudget *previous_;
};

} // namespace

// `handlers` is held by reference and must outlive the stream. A parser that could not be created
// is reported by the first Feed.
XmlStream::XmlStream(std::string what, XmlHandlers &handlers)
    : what_(std::move(what)), handlers_(handlers) {
    const CallingParser calling(budget_);
    parser_ = XML_ParserCreate_MM("UTF-8", &kBudgetedMemory, nullptr);
    if (!parser_)
        return;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser_, &OnText);
    // Every other piece of markup (a comment, a declaration) comes here,
    // so that a piece that never ends is told from a long sheet.
    XML_SetDefaultHandlerExpand(parser_, &OnOther);
    XML_SetStartDoctypeDeclHandler(parser_, &OnDoctype);
}

XmlStream::~XmlStream() {
    if (parser_)
        XML_ParserFree(parser_);
}

bool XmlStream::Feed(const char *data, std::size_t size, bool last) {
    if (!parser_) {
        error_ = what_ + " cannot be read: out of memory";
        return false;
    }
    // Tests what earlier calls left unreported, before this piece is added. In pieces of 64 KiB
    // with no event, 16 make exactly 1 MiB, so the 17th is still fed and the 18th refused.
    if (sinceEvent_ > kMostMarkupBytes) {
        error_ = what_ + " holds a piece of markup longer than " +
                 std::to_string(kMostMarkupBytes >> 20) +
                 " MiB (a tag or a comment that does not end), before byte " + std::to_string(fed_);
        return false;
    }
    if (fed_ == 0 && !EncodingReadable(data, size))
        return false;
    // Added before parsing, because Reported sets the count back to 0 from inside XML_Parse; added
    // afterwards, the piece would count in full despite its events.
    sinceEvent_ += size;
    fed_ += size;
    const CallingParser calling(budget_);
    return Settle(XML_Parse(parser_, data, static_cast<int>(size), last));
}

// A part is read as UTF-8, as Excel and LibreOffice write every part. One
// in UTF-16 (or UTF-32) starts with its byte-order mark or with a zero byte
// beside its first "<": read as UTF-8 it would lose its text, or be taken
// by expat as what its mark says while a copy of it is written in UTF-8.
bool XmlStream::EncodingReadable(const char *data, std::size_t size) {
    // Past the end it gives 0x100, which equals no byte, so a piece shorter than two bytes matches
    // none of the patterns.
    const auto byte = [&](std::size_t i) {
        return i < size ? static_cast<unsigned char>(data[i]) : 0x100u;
    };
    const bool marked =
        (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF);
    // A "<" is 00 3C or 3C 00 in UTF-16, by byte order; two leading zeros are big-endian UTF-32,
    // with or without its mark.
    const bool zeros = (byte(0) == 0 && byte(1) == '<') || (byte(0) == '<' && byte(1) == 0) ||
                       (byte(0) == 0 && byte(1) == 0);
    if (!marked && !zeros)
        return true;
    error_ = what_ + " is written in UTF-16 (or UTF-32), not in UTF-8, which is the only encoding "
                     "read; open the workbook in Excel or LibreOffice and save it again as .xlsx";
    return false;
}

void XmlStream::Reported() {
    sinceEvent_ = 0;
    lastEventAt_ = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
}

bool XmlStream::Resume() {
    const CallingParser calling(budget_);
    return Settle(XML_ResumeParser(parser_));
}

// Expat returns "suspended" from the running call, and Settle then sets paused_; it is not yet
// true inside the handler.
void XmlStream::Pause() { XML_StopParser(parser_, XML_TRUE); }

// Sets the reason before stopping expat, so that Settle finds it and does not report the aborted
// parse as malformed XML.
void XmlStream::Fail(std::string why) {
    if (!error_.empty())
        return;
    error_ = std::move(why);
    XML_StopParser(parser_, XML_FALSE);
}

std::uint64_t XmlStream::Line() const { return XML_GetCurrentLineNumber(parser_); }

std::uint64_t XmlStream::ByteIndex() const {
    return static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
}

std::size_t XmlStream::ByteCount() const {
    return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
}

// For handlers that do not pause: Resume is not called here, and expat refuses a new piece while
// suspended.
bool XmlStream::ParseAll(zip_file_t *file) {
    std::vector<char> buffer(kXmlPieceBytes);
    while (true) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0) {
            error_ = what_ + " cannot be read from the workbook";
            return false;
        }
        // The empty read at the end is fed too, as the last piece: that is when expat reports a
        // part cut off before its root element closes.
        if (!Feed(buffer.data(), static_cast<std::size_t>(got), got == 0))
            return false;
        if (got == 0)
            return true;
    }
}

bool XmlStream::ParseAll(const std::string &xml) {
    for (std::size_t at = 0;; at += kXmlPieceBytes) {
        const std::size_t size = std::min(kXmlPieceBytes, xml.size() - at);
        // An exact multiple of the piece size needs no empty piece at the end. An empty string
        // still gets one Feed, so expat can report that it has no element.
        const bool last = at + size == xml.size();
        if (!Feed(xml.data() + at, size, last))
            return false;
        if (last)
            return true;
    }
}

bool XmlStream::Settle(XML_Status status) {
    paused_ = status == XML_STATUS_SUSPENDED;
    if (!error_.empty())
        return false;
    // A reason given by a handler comes first. The budget is asked next, since expat reports a
    // refused allocation merely as being out of memory.
    if (status == XML_STATUS_ERROR && budget_.exceeded) {
        error_ = what_ + " takes more than " + std::to_string(kMostParserBytes >> 20) +
                 " MiB to parse (line " + std::to_string(XML_GetCurrentLineNumber(parser_)) +
                 "): thousands of different element or attribute names, which a workbook's "
                 "parts never have";
        return false;
    }
    if (status == XML_STATUS_ERROR) {
        error_ = what_ + " is not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser_)) +
                 " (line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ")";
        return false;
    }
    return true;
}

void XmlStream::OnStart(void *data, const char *name, const char **attributes) {
    auto *self = static_cast<XmlStream *>(data);
    self->Reported();
    // Expat may still deliver a callback after it is stopped, such as the end of an empty tag, so
    // the handlers test error_ themselves.
    if (!self->error_.empty())
        return;
    if (++self->depth_ > kMostXmlDepth) {
        self->Fail(self->what_ + " nests its elements more than " + std::to_string(kMostXmlDepth) +
                   " deep (line " + std::to_string(self->Line()) +
                   "); a workbook's nest a few levels deep");
        return;
    }
    if (self->handlers_.start)
        self->handlers_.start(LocalName(name), attributes);
}

void XmlStream::OnEnd(void *data, const char *name) {
    auto *self = static_cast<XmlStream *>(data);
    self->Reported();
    --self->depth_;
    if (self->error_.empty() && self->handlers_.end)
        self->handlers_.end(LocalName(name));
}

// Expat may split one run of text over several calls, and `text` has no terminating zero: a
// handler joins the parts by `length`.
void XmlStream::OnText(void *data, const char *text, int length) {
    auto *self = static_cast<XmlStream *>(data);
    self->Reported();
    if (self->error_.empty() && self->handlers_.text)
        self->handlers_.text(text, length);
}

void XmlStream::OnOther(void *data, const char *, int) {
    static_cast<XmlStream *>(data)->Reported();
}

// Expat calls this before it reads the internal subset, so the parse stops before an entity is
// declared there.
void XmlStream::OnDoctype(void *data, const char *, const char *, const char *, int) {
    auto *self = static_cast<XmlStream *>(data);
    self->Fail(self->what_ + " declares a document type (<!DOCTYPE>), which a workbook's "
                             "parts never do");
}

} // namespace kesit

#endif
