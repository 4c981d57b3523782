#pragma once

// The XML of a workbook's parts, streamed through expat under the guards
// every part gets, and the grammar of a worksheet's rows and cell
// references: one reading for the reader of a workbook and for the writer
// that adds results to the workbook's own worksheet, so that both find a
// row and a cell in the same place.

#if KESIT_WITH_WORKBOOKS

#include <expat.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kesit {

// Expat keeps every open element and holds a tag whole until it ends; a
// worksheet's elements nest a few deep, and its tags are short. All a
// parser allocates is held to a budget besides: expat also keeps every
// distinct element and attribute name it meets, for the parser's life.
constexpr int kMostXmlDepth = 64;
constexpr std::uint64_t kMostMarkupBytes = 1u << 20;
constexpr std::size_t kMostParserBytes = 8u << 20;
// The pieces the XML is fed in.
constexpr std::size_t kXmlPieceBytes = 65536;

// An element's or attribute's name without its namespace prefix ("x:c" is
// "c"): writers differ in the prefixes they use.
std::string_view LocalName(const char *name);
// The value of the attribute whose local name is `name`; null without one.
const char *FindAttribute(const char **attributes, std::string_view name);

// The column index of a cell reference's letters ("AB12" is 27); false
// when it starts with no letter or with more than three.
bool ColumnOf(const char *reference, std::size_t &column);
// The number of the row whose start tag has `attributes`: its r, or the
// row after `previous` without one (r is optional).
std::uint64_t RowNumberOf(const char **attributes, std::uint64_t previous);
// The column of the cell whose start tag has `attributes`: its r, or
// `next` (the column after the row's previous cell) without a readable one.
std::size_t CellColumnOf(const char **attributes, std::size_t next);

// What expat allocates for one parser, counted against kMostParserBytes.
struct ParserBudget {
    std::size_t used = 0;
    bool exceeded = false;
};

// Handlers of the elements of one part, given local names.
struct XmlHandlers {
    std::function<void(std::string_view, const char **)> start;
    std::function<void(std::string_view)> end;
    std::function<void(const char *, int)> text;
};

// Expat over one part of the package, fed in pieces, with the guards every
// part gets: UTF-8 only (a part in UTF-16 is refused, naming it, rather
// than read as UTF-8 and found short of rows; Excel and LibreOffice write
// UTF-8), no document type (the entities one declares can expand a few
// bytes into gigabytes), elements nested at most kMostXmlDepth deep, no
// single piece of markup longer than kMostMarkupBytes, and at most
// kMostParserBytes allocated. A handler may pause the parse (a row is
// ready) or stop it with an error.
class XmlStream {
  public:
    XmlStream(std::string what, XmlHandlers &handlers);
    ~XmlStream();
    XmlStream(const XmlStream &) = delete;
    XmlStream &operator=(const XmlStream &) = delete;

    // Parses the next `size` bytes (`last`: the part ends with them), which
    // stay as they are until the parse is no longer Paused(). False with
    // Error() on an error.
    bool Feed(const char *data, std::size_t size, bool last);
    // Goes on where a handler paused it.
    bool Resume();
    bool Paused() const { return paused_; }

    // From a handler: pause after this element; stop with `why`.
    void Pause();
    void Fail(std::string why);
    // The line of the element being handled.
    std::uint64_t Line() const;
    // From a handler: where the markup being handled starts, in bytes from
    // the part's first byte, and how many bytes it takes (0 for the end of
    // an element written as one empty tag, <c r="A1"/>).
    std::uint64_t ByteIndex() const;
    std::size_t ByteCount() const;
    // Where the last thing expat reported starts: an element's tag, a
    // piece of character data (whitespace and CDATA among it), a comment
    // or any other markup. Every byte before it has been parsed, so a
    // copy of the part may let go of it however long a stretch of text
    // or markup between two elements runs.
    std::uint64_t LastEventAt() const { return lastEventAt_; }
    const std::string &Error() const { return error_; }

    // A whole part read from the package.
    bool ParseAll(zip_file_t *file);
    // A whole part held in memory.
    bool ParseAll(const std::string &xml);

  private:
    bool Settle(XML_Status status);
    void Reported();
    bool EncodingReadable(const char *data, std::size_t size);
    static void OnStart(void *data, const char *name, const char **attributes);
    static void OnEnd(void *data, const char *name);
    static void OnText(void *data, const char *text, int length);
    static void OnOther(void *data, const char *, int);
    static void OnDoctype(void *data, const char *, const char *, const char *, int);

    std::string what_;
    XmlHandlers &handlers_;
    ParserBudget budget_; // outlives the parser, whose blocks point at it
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    std::uint64_t sinceEvent_ = 0; // bytes fed since expat last reported something
    std::uint64_t fed_ = 0;
    std::uint64_t lastEventAt_ = 0;
    bool paused_ = false;
    std::string error_;
};

} // namespace kesit

#endif
