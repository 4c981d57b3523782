#include "input/section_reader.h"

#include <algorithm>
#include <cmath>

#include "calc/calc_fault.h"
#include "calc/checked_real.h"
#include "calc/code_page.h"
#include "calc/field_text.h"
#include "input/csv_line.h"

namespace kesit {

namespace {

// One byte of a stream read by this thread alone, without the stream's lock.
inline int GetByte(std::FILE *in) {
#if defined(_WIN32)
    return _getc_nolock(in);
#else
    return getc_unlocked(in);
#endif
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view TrimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A comment: the first character that is not a space or a tab is "#".
bool IsComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

bool HasUpperBytes(std::string_view text) {
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return true;
    return false;
}

// A line of nothing but blanks and the characters that separate fields.
bool IsEmptyRow(std::string_view line) {
    return line.find_first_not_of(" \t;,") == std::string_view::npos;
}

DecimalMark MarkOf(char mark) {
    return mark == ','   ? DecimalMark::Comma
           : mark == '.' ? DecimalMark::Period
                         : DecimalMark::Either;
}

// The decimal mark a number's text shows when read without knowing the
// file's (it read one way only), or 0 for a whole number.
char DecimalCharOf(std::string_view text) {
    const std::size_t last = text.find_last_of(".,");
    if (last == std::string_view::npos)
        return 0;
    // Several of one kind separate thousands; otherwise the last is the point.
    if (text.find(text[last]) != last)
        return text.find_first_of(text[last] == ',' ? '.' : ',') == std::string_view::npos
                   ? 0
                   : (text[last] == ',' ? '.' : ',');
    return text[last];
}

// A line of eleven fields starts with a number: such a first line is a
// section, and the input has no header (so that an answer comes at once at
// a terminal, without waiting for 20 lines).
bool StartsWithANumber(std::string_view line) {
    std::string_view first = line.substr(0, line.find(';'));
    while (!first.empty() && (first.front() == ' ' || first.front() == '\t'))
        first.remove_prefix(1);
    while (!first.empty() && (first.back() == ' ' || first.back() == '\t'))
        first.remove_suffix(1);
    if (first.find_first_of("0123456789") == std::string_view::npos)
        return false;
    return first.find_first_not_of("0123456789+-.,eE") == std::string_view::npos;
}

const char *kNoHeader =
    "no header row in the first 20 lines: a table's header names at least Fcd, Fyd, Bw and D "
    "(or b and h)";

// The sheet a workbook's header was looked for in: only the first is
// read, and a table on another is not found there.
std::string WorkbookSheetRead(const WorkbookReader &workbook) {
    const std::string &name = workbook.SheetName();
    return "; it was looked for in the workbook's first worksheet" +
           (name.empty() ? std::string() : " \"" + name + "\"") + " (" + workbook.SheetPart() +
           "), the only one read: a table on another sheet must be moved to the first";
}

} // namespace

std::string Visible(std::string text) {
    const auto control = [&](std::size_t i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch == 0x7F)
            return 1;
        if (ch == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return 2;
        return 0;
    };
    std::size_t i = 0;
    while (i < text.size() && control(i) == 0)
        ++i;
    if (i == text.size())
        return text;
    std::string shown(text, 0, i);
    static const char hex[] = "0123456789abcdef";
    for (; i < text.size(); ++i) {
        const int length = control(i);
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            shown += text[i];
        } else if (length == 2) {
            const unsigned char code = static_cast<unsigned char>(text[++i]);
            shown += std::string("\\u00") + hex[code >> 4] + hex[code & 15];
        } else if (ch == '\t') {
            shown += "\\t";
        } else if (ch == '\r') {
            shown += "\\r";
        } else if (ch == '\n') {
            shown += "\\n";
        } else {
            shown += std::string("\\x") + hex[ch >> 4] + hex[ch & 15];
        }
    }
    return shown;
}

EnteredRow RowAsEntered(const InputRecord &record, const SectionReader &reader) {
    EnteredRow row;
    if (!record.hasNumbers)
        return row;
    row.fromTable = true;
    const HeaderLayout &layout = reader.Layout();
    const bool byClass[2] = {record.materials.concrete != ConcreteClass::None,
                             record.materials.steel != SteelClass::None};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        EnteredValue &value = row.values[i];
        value.given = layout.column[i] >= 0 && !(i < 2 && byClass[i]);
        value.value = record.numbers[i];
        value.unit = layout.units[i];
    }
    for (std::size_t i = 0; i < kMostCheckInputs; ++i) {
        EnteredValue &value = row.checkInputs[i];
        value.given = record.checkInputs.Given(i);
        value.value = record.checkNumbers[i];
        value.unit = layout.checkUnits[i];
    }
    // Every column the calculation does not take, as the row has it.
    const std::vector<std::string> &texts = record.decoded.empty() ? record.fields : record.decoded;
    for (std::size_t c = 0; c < layout.fields.size() && c < texts.size(); ++c) {
        const int column = static_cast<int>(c);
        bool used = column == layout.nameColumn || column == layout.concreteColumn ||
                    column == layout.steelColumn;
        for (int at : layout.column)
            used = used || at == column;
        for (int at : layout.checkColumn)
            used = used || at == column;
        for (int at : layout.resultColumn)
            used = used || at == column;
        if (used || texts[c].find_first_not_of(" \t") == std::string::npos)
            continue;
        row.extras.emplace_back(layout.fields[c], texts[c]);
    }
    return row;
}

std::vector<std::string> SectionReader::PreambleFields(std::string_view line) const {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::vector<std::string> fields;
    SplitCsvLine(TextEncoding() == Encoding::Windows1254 ? Windows1254ToUtf8(line)
                                                         : std::string(line),
                 delimiter_, fields);
    return fields;
}

std::string SectionReader::TitleAbove() const {
    for (const std::string &line : preambleLines_)
        for (const std::string &field : PreambleFields(line))
            if (field.find_first_not_of(" \t") != std::string::npos)
                return field;
    for (const std::vector<Cell> &row : preambleRows_)
        for (const Cell &cell : row)
            if (cell.kind == CellKind::Text &&
                cell.text.find_first_not_of(" \t") != std::string::npos)
                return cell.text;
    return {};
}

std::string DelimiterName(char delimiter) {
    if (delimiter == '\t')
        return "tab";
    return std::string("'") + delimiter + "'";
}

std::size_t SplitPlainLine(std::string_view line, char delimiter,
                           std::string_view (&fields)[kFieldCount]) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(delimiter, start);
        if (count < kFieldCount)
            fields[count] = line.substr(start, end - start);
        ++count;
        if (end == std::string_view::npos)
            return count;
        start = end + 1;
    }
}

SectionReader::SectionReader(InputSource &source, const ReaderOptions &options)
    : source_(&source), forcedDelimiter_(options.delimiter), forcedMark_(options.decimalMark),
      keepFields_(options.keepFields), delimiter_(options.delimiter ? options.delimiter : ';'),
      started_(options.noHeader), encoding_(options.encoding), byOption_(options.byOption),
      checks_(options.checks ? options.checks : &BuiltInChecks()),
      momentSigns_(options.momentSigns), location_(options.location) {
    periodsGroup_ = options.decimalMark == ','; // a period can then only group
    notes_ = options.notes;
    if (source.workbook) {
        workbook_ = std::make_unique<WorkbookReader>();
        encoding_ = Encoding::Utf8; // a workbook's text is UTF-8, whatever a text's option says
        return;
    }
    // Excel's "Unicode text" is UTF-16 with a byte-order mark: read as the
    // UTF-8 it converts to, and written back as UTF-8 with its mark.
    const std::string &prefix = source.prefix;
    if (prefix.compare(0, 2, "\xFF\xFE") == 0)
        utf16_ = Utf16::LittleEndian;
    else if (prefix.compare(0, 2, "\xFE\xFF") == 0)
        utf16_ = Utf16::BigEndian;
    if (utf16_ != Utf16::None) {
        prefixAt_ = 2;
        byteOrderMark_ = true;
        encoding_ = Encoding::Utf8;
    }
}

SectionReader::SectionReader(std::FILE *in, const ReaderOptions &options)
    : ownSource_(std::make_unique<InputSource>()), forcedDelimiter_(options.delimiter),
      forcedMark_(options.decimalMark), keepFields_(options.keepFields),
      delimiter_(options.delimiter ? options.delimiter : ';'), started_(options.noHeader),
      encoding_(options.encoding), byOption_(options.byOption),
      checks_(options.checks ? options.checks : &BuiltInChecks()),
      momentSigns_(options.momentSigns), location_(options.location) {
    periodsGroup_ = options.decimalMark == ','; // a period can then only group
    notes_ = options.notes;
    ownSource_->file = in;
    source_ = ownSource_.get();
}

SectionReader::~SectionReader() = default;

bool SectionReader::ReadLine(std::string &line) {
    if (utf16_ != Utf16::None)
        return ReadUtf16Line(line);
    // At most one byte beyond the limit is kept: a longer line is refused
    // anyway, and memory stays flat. A table's quoting is followed over
    // every byte, kept or not.
    line.clear();
    const std::string &prefix = source_->prefix;
    while (prefixAt_ < prefix.size()) {
        const char ch = prefix[prefixAt_++];
        if (ch == '\n' || (ch == '\r' && LoneCarriageReturn()))
            return true;
        Keep(line, ch);
    }
    // The file's bytes are gathered a few hundred at a time: a byte at a
    // time into the string cost more than reading it.
    int ch = EOF;
    if (std::FILE *in = source_->file) {
        char chunk[256];
        std::size_t count = 0;
        while ((ch = GetByte(in)) != EOF && ch != '\n') {
            if (ch == '\r') {
                Keep(line, chunk, count); // the quoting up to here
                count = 0;
                if (LoneCarriageReturn()) {
                    ch = '\n';
                    break;
                }
            }
            chunk[count++] = static_cast<char>(ch);
            if (count == sizeof chunk) {
                Keep(line, chunk, count);
                count = 0;
            }
        }
        Keep(line, chunk, count);
    }
    return ch != EOF || !line.empty();
}

// A carriage return just read that ends a line on its own, as old Mac
// exports end them: no line feed follows it, and no quoted field is open
// (where it is the field's). Before CRLF it stays, as it did.
bool SectionReader::LoneCarriageReturn() {
    if (hasHeader_ && scanner_.InQuotes())
        return false;
    const std::string &prefix = source_->prefix;
    int next = EOF;
    if (prefixAt_ < prefix.size()) {
        next = static_cast<unsigned char>(prefix[prefixAt_]);
    } else if (std::FILE *in = source_->file) {
        next = GetByte(in);
        if (next != EOF)
            std::ungetc(next, in);
    }
    return next != '\n';
}

void SectionReader::Keep(std::string &line, char ch) { Keep(line, &ch, 1); }

void SectionReader::Keep(std::string &line, const char *bytes, std::size_t count) {
    if (line.size() <= kMaxLineBytes)
        line.append(bytes, std::min(count, kMaxLineBytes + 1 - line.size()));
    if (hasHeader_)
        for (std::size_t i = 0; i < count; ++i)
            scanner_.Feed(bytes[i]);
}

int SectionReader::RawByte() {
    const std::string &prefix = source_->prefix;
    if (prefixAt_ < prefix.size())
        return static_cast<unsigned char>(prefix[prefixAt_++]);
    return source_->file ? GetByte(source_->file) : EOF;
}

// A line of UTF-16 text, as UTF-8. A surrogate pair is one character; a
// unit that is no character (a lone surrogate, an odd last byte) becomes
// U+FFFD, as readers of Unicode text do, so that it shows where it was.
bool SectionReader::ReadUtf16Line(std::string &line) {
    line.clear();
    const auto unit = [&](unsigned &value) {
        if (pendingUnit_ >= 0) {
            value = static_cast<unsigned>(pendingUnit_);
            pendingUnit_ = -1;
            return true;
        }
        const int first = RawByte();
        if (first == EOF)
            return false;
        const int second = RawByte();
        if (second == EOF)
            value = 0xFFFD;
        else
            value = utf16_ == Utf16::LittleEndian ? static_cast<unsigned>(first | second << 8)
                                                  : static_cast<unsigned>(first << 8 | second);
        return true;
    };
    bool any = false;
    unsigned code = 0;
    std::string bytes; // one character in UTF-8
    while (unit(code)) {
        any = true;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            const bool more = unit(low);
            if (more && low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
                if (more)
                    pendingUnit_ = static_cast<int>(low); // read again as itself
                code = 0xFFFD;
            }
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code == '\n')
            return true;
        bytes.clear();
        AppendUtf8(bytes, code);
        for (char ch : bytes)
            Keep(line, ch);
    }
    return any;
}

bool SectionReader::NextLine(std::string &line, std::uint64_t &number) {
    if (!ReadLine(line))
        return false;
    // Spreadsheets saving "CSV UTF-8" start the file with a byte-order
    // mark; it is no part of the first field.
    if (lineNumber_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        line.erase(0, 3);
        byteOrderMark_ = true;
        if (encoding_ == Encoding::Automatic)
            encoding_ = Encoding::Utf8;
    }
    number = ++lineNumber_;
    // One anywhere else comes from files joined one after another (an
    // export appended to another): removed, never a part of a name, and
    // said.
    const char *const mark = "\xEF\xBB\xBF";
    if (line.find(mark) != std::string::npos) {
        for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at))
            line.erase(at, 3);
        if (notes_)
            notes_("line " + std::to_string(number) +
                   ": a byte-order mark inside the file (files joined one after another?) is "
                   "removed");
    }
    return true;
}

// The encoding is decided at the first line with a byte above 0x7F (below
// it the two agree): UTF-8 if it is UTF-8, else Turkish Excel's code page.
void SectionReader::Decide(std::string_view line) {
    if (encoding_ == Encoding::Automatic && HasUpperBytes(line))
        encoding_ = IsUtf8(line) ? Encoding::Utf8 : Encoding::Windows1254;
}

// A table's record: its first line, and the lines after it while a quoted
// field is open (RFC 4180 lets a field hold line breaks), numbered by its
// first line. At most kMaxLineBytes + 1 bytes are kept, for a longer record
// is refused; the rest is still scanned, so that the next record starts
// where the file's quoting says and no line of a refused field is taken
// for a row.
bool SectionReader::NextRecord(std::string &text, std::uint64_t &number) {
    scanner_.Reset();
    if (!NextLine(text, number))
        return false;
    recordLast_ = number;
    while (scanner_.InQuotes() && NextLine(more_, recordLast_)) {
        if (text.size() > kMaxLineBytes)
            continue;
        text += '\n';
        text.append(more_, 0, kMaxLineBytes + 1 - std::min(text.size(), kMaxLineBytes + 1));
    }
    return true;
}

std::string_view SectionReader::Decoded(std::string_view raw, std::string &scratch) const {
    if (encoding_ != Encoding::Windows1254)
        return raw;
    scratch = Windows1254ToUtf8(raw);
    return scratch;
}

void SectionReader::Malformed(InputRecord &record, const std::string &what) const {
    record.kind = RecordKind::Malformed;
    record.error = "error: line " + std::to_string(record.line);
    if (record.hasId)
        record.error += " (" + std::string(record.id) + ")";
    record.error = Visible(record.error + ": " + what);
}

// Tables exported one after another into one file: a second header with
// the first one's heads is a row that is no section, as before, and the
// rows below it read as they should; one with other units or another
// order of columns would have its rows read in the first one's units
// (13 MPa as 13 kg/cm2), so the input is refused there, naming both.
bool SectionReader::OtherHeader(const std::vector<std::string> &texts, InputRecord &record) const {
    if (FitAsHeader(texts, byOption_, *checks_) != HeaderFit::Header)
        return false;
    // Cell by cell, a missing cell as an empty one (a workbook's row may
    // end in empty cells the first header's does not have).
    const std::vector<std::string> &first = layout_.fields;
    const std::size_t width = std::max(texts.size(), first.size());
    const auto cell = [](const std::vector<std::string> &heads, std::size_t at) {
        return at < heads.size() ? std::string_view(heads[at]) : std::string_view();
    };
    // A workbook's header is its text cells (a number among them is kept
    // as no head).
    const auto given = [&](std::size_t at) {
        return at < record.cells.size() && record.cells[at].kind != CellKind::Text
                   ? std::string_view()
                   : cell(texts, at);
    };
    std::size_t differs = 0;
    while (differs < width && given(differs) == cell(first, differs))
        ++differs;
    if (differs == width)
        return false;
    const auto shown = [](std::string_view text) {
        return text.empty() ? std::string("nothing") : "\"" + std::string(text) + "\"";
    };
    record.kind = RecordKind::HeaderError;
    record.error = Visible(
        "error: line " + std::to_string(record.line) + ": a second header, not the same as line " +
        std::to_string(headerLine_) + "'s (column " + std::to_string(differs + 1) + " is " +
        shown(given(differs)) + " here, " + shown(cell(first, differs)) +
        " there): the rows below it would be read in the first header's "
        "units and columns; give each table a file of its own");
    return true;
}

bool SectionReader::Next(InputRecord &record) {
    if (!NextRead(record))
        return false;
    RefuseSignedSupport(record);
    return true;
}

bool SectionReader::Take(std::string_view line, std::uint64_t number, InputRecord &record) {
    if (!TakeLine(line, number, record))
        return false;
    RefuseSignedSupport(record);
    return true;
}

void SectionReader::RefuseSignedSupport(InputRecord &record) const {
    if (record.kind != RecordKind::Section || momentSigns_ != MomentSigns::Magnitudes ||
        (record.hasLocation ? record.location : location_) != Location::Support)
        return;
    std::string given, magnitudes;
    for (std::size_t field : {kMgField, kMqField}) {
        const std::string_view text = TrimmedBlanks(record.values[field]);
        double value = 0;
        if (record.hasNumbers) {
            value = record.numbers[field];
        } else {
            // As a typed field is read: a comma is a decimal point.
            std::string typed(text);
            std::replace(typed.begin(), typed.end(), ',', '.');
            try {
                value = ReadFieldValue(typed);
            } catch (const CalcFault &) {
                continue; // the evaluation says the fault
            }
        }
        if (!(value < 0))
            continue;
        const std::string_view magnitude =
            !text.empty() && text[0] == '-' ? TrimmedBlanks(text.substr(1)) : text;
        const std::string_view name = kFields[field].name;
        given += (given.empty() ? "" : " and ") + std::string(name) + " " + std::string(text);
        magnitudes += (magnitudes.empty() ? "" : " and ") + std::string(magnitude);
    }
    if (given.empty())
        return;
    Malformed(record, given +
                          " at a support: support moments are magnitudes of the hogging moment; "
                          "give " +
                          magnitudes + ", or --moment-signs analysis");
}

bool SectionReader::NextRead(InputRecord &record) {
    if (source_->givenFields)
        return NextGivenFields(record);
    if (workbook_)
        return NextWorkbookRow(record);
    if (!started_) {
        started_ = true;
        bool haveRecord = false;
        Start(record, haveRecord);
        if (haveRecord)
            return true;
    }
    while (pendingAt_ < pending_.size()) {
        Pending &p = pending_[pendingAt_++];
        if (TakeLine(p.line, p.number, record))
            return true;
    }
    pending_.clear();
    pendingAt_ = 0;
    std::uint64_t number = 0;
    if (hasHeader_) {
        while (NextRecord(line_, number))
            if (TakeLine(line_, number, record))
                return true;
        return false;
    }
    while (NextLine(line_, number))
        if (TakeLine(line_, number, record))
            return true;
    return false;
}

// The one section of fields given as they are: the values of line 1, read
// as the fields of a line without a header.
bool SectionReader::NextGivenFields(InputRecord &record) {
    if (fieldsGiven_)
        return false;
    fieldsGiven_ = true;
    const std::vector<std::string> &given = source_->fields;
    record = InputRecord();
    record.line = 1;
    if (given.size() != kFieldCount) {
        Malformed(record, "expected " + std::to_string(kFieldCount) + " fields, found " +
                              std::to_string(given.size()));
        return true;
    }
    for (std::size_t i = 0; i < kFieldCount; ++i)
        record.values[i] = given[i];
    if (keepFields_)
        record.fields = given;
    record.kind = RecordKind::Section;
    return true;
}

// Reads up to 20 lines with content, looking for the header among them.
void SectionReader::Start(InputRecord &record, bool &haveRecord) {
    std::string line;
    std::uint64_t number = 0;
    int content = 0;
    bool namesSome = false;
    std::vector<std::string> fields;
    std::string scratch;
    std::size_t held = 0;
    const auto refuse = [&](std::uint64_t at, const std::string &what) {
        record.kind = RecordKind::HeaderError;
        record.line = at;
        record.error = "error: line " + std::to_string(at) + ": " + what;
        haveRecord = true;
        pendingAt_ = pending_.size();
    };
    while (content < kHeaderSearchLines && NextLine(line, number)) {
        // Blank lines and comments do not count among the 20, yet are held.
        held += line.size();
        if (pending_.size() == kHeaderSearchHeldLines || held > kHeaderSearchHeldBytes) {
            refuse(number, "no header row in the first " +
                               (held > kHeaderSearchHeldBytes
                                    ? std::to_string(kHeaderSearchHeldBytes >> 20) + " MiB"
                                    : std::to_string(kHeaderSearchHeldLines) + " lines") +
                               " of the input, blank lines and comments included: a table's "
                               "header names at least Fcd, Fyd, Bw and D (or b and h)");
            return;
        }
        pending_.push_back({line, number});
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (IsComment(text) || IsEmptyRow(text) || text.size() > kMaxLineBytes)
            continue;
        if (content == 0 && forcedDelimiter_ != ',' && forcedDelimiter_ != '\t' &&
            StartsWithANumber(text))
            return; // lines without a header, from this one on
        ++content;
        Decide(text);
        const std::string_view decoded = Decoded(text, scratch);
        const char delimiter = DelimiterOf(decoded, forcedDelimiter_);
        if (SplitCsvLine(decoded, delimiter, fields) != SplitStatus::Ok)
            continue;
        const HeaderFit fit = FitAsHeader(fields, byOption_, *checks_);
        namesSome = namesSome || fit != HeaderFit::NamesNothing;
        if (fit != HeaderFit::Header)
            continue;
        // The header: what stands above it is kept, as it was, and so whole.
        for (std::size_t i = 0; i + 1 < pending_.size(); ++i) {
            std::string_view above = pending_[i].line;
            if (!above.empty() && above.back() == '\r')
                above.remove_suffix(1);
            if (above.size() > kMaxLineBytes) {
                refuse(pending_[i].number, "a line above the header is longer than " +
                                               std::to_string(kMaxLineBytes) +
                                               " bytes and cannot be kept");
                return;
            }
        }
        hasHeader_ = true;
        delimiter_ = delimiter;
        scanner_ = CsvQuoteScanner(delimiter);
        carriageReturns_ = !line.empty() && line.back() == '\r';
        // A ';' file comes from a locale of decimal commas; a ',' file may
        // be an export of decimal commas in quotes, so its cells decide.
        mark_ = forcedMark_        ? MarkOf(forcedMark_)
                : delimiter == ';' ? DecimalMark::Comma
                                   : DecimalMark::Either;
        if (mark_ != DecimalMark::Either)
            markSeen_ = mark_ == DecimalMark::Comma ? ',' : '.';
        for (std::size_t i = 0; i + 1 < pending_.size(); ++i)
            preambleLines_.push_back(pending_[i].line);
        pendingAt_ = pending_.size();
        record.line = number;
        headerLine_ = number;
        std::string error;
        if (!ReadHeader(fields, layout_, error, byOption_, *checks_)) {
            record.kind = RecordKind::HeaderError;
            record.error = Visible("error: line " + std::to_string(number) + ": " + error);
        } else {
            record.kind = RecordKind::Header;
            SplitCsvLine(text, delimiter, record.fields); // as the input has them
        }
        haveRecord = true;
        return;
    }
    if (namesSome) {
        record.kind = RecordKind::HeaderError;
        record.line = 0;
        record.error = std::string("error: ") + kNoHeader;
        haveRecord = true;
        pendingAt_ = pending_.size();
    }
    // Otherwise lines without a header, as kesit-calc has always read them:
    // the lines read so far are read again.
}

bool SectionReader::TakeLine(std::string_view line, std::uint64_t number, InputRecord &record) {
    // A record of several lines (a quoted field holding line breaks) runs
    // to `last`.
    const std::uint64_t last = recordLast_ > number ? recordLast_ : number;
    recordLast_ = 0;
    record.line = number;
    record.hasId = false;
    record.id = {};
    record.hasLocation = false;
    record.hasNumbers = false;
    record.cells.clear();
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn)
        line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) {
        record.fields.clear();
        Malformed(record, last > number
                              ? "a quoted field runs over lines " + std::to_string(number) +
                                    " to " + std::to_string(last) + ", longer than " +
                                    std::to_string(kMaxLineBytes) + " bytes in all"
                              : "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return true;
    }
    if (IsComment(line))
        return false;
    bool blank = true;
    for (char ch : line)
        blank = blank && (IsBlank(ch) || (hasHeader_ && ch == delimiter_));
    if (blank)
        return false;
    if (!hasHeader_ && !firstContentSeen_) {
        firstContentSeen_ = true;
        carriageReturns_ = carriageReturn;
    }

    if (!hasHeader_) {
        // Without a header: as kesit-calc has always read its lines.
        const std::size_t count = SplitPlainLine(line, delimiter_, record.values);
        if (count != kFieldCount) {
            record.fields.clear();
            Malformed(record, "expected " + std::to_string(kFieldCount) + " fields separated by " +
                                  DelimiterName(delimiter_) + ", found " + std::to_string(count));
            return true;
        }
        if (keepFields_) {
            record.fields.resize(kFieldCount);
            for (std::size_t i = 0; i < kFieldCount; ++i)
                record.fields[i].assign(record.values[i]);
            for (std::size_t i = 0; i < kFieldCount; ++i)
                record.values[i] = record.fields[i];
        } else {
            record.fields.clear();
        }
        record.kind = RecordKind::Section;
        return true;
    }

    Decide(line);
    const SplitStatus split = SplitCsvLine(line, delimiter_, record.fields);
    record.decoded.clear();
    if (encoding_ == Encoding::Windows1254)
        for (const std::string &field : record.fields)
            record.decoded.push_back(Windows1254ToUtf8(field));
    const std::vector<std::string> &texts =
        encoding_ == Encoding::Windows1254 ? record.decoded : record.fields;
    const std::size_t count = record.fields.size();
    if (layout_.nameColumn >= 0 && static_cast<std::size_t>(layout_.nameColumn) < count &&
        (split == SplitStatus::Ok || static_cast<std::size_t>(layout_.nameColumn) + 1 < count)) {
        record.hasId = true;
        record.id = texts[static_cast<std::size_t>(layout_.nameColumn)];
    }
    if (split == SplitStatus::OpenQuote) {
        // The quotes were followed to the end of the input: what came after
        // the opening quote is that field's, and no row of it is taken.
        Malformed(record,
                  "a quoted field opened on this line is not closed by the end of the input" +
                      (last > number ? " (line " + std::to_string(last) + ")" : std::string()));
        return true;
    }
    if (count != layout_.fields.size()) {
        if (OtherHeader(texts, record))
            return true;
        Malformed(record, "expected " + std::to_string(layout_.fields.size()) + " fields, found " +
                              std::to_string(count));
        return true;
    }
    return ReadRow(record);
}

// A table's row: its eleven values read strictly, its location.
struct SectionReader::RowReading {
    InputRecord &record;
    const std::vector<std::string> &texts;
    bool cells; // a workbook's: each text has its cell
    DecimalMark mark;
    std::string problems;
    bool *periodsGroup; // a cell of the file has grouped thousands with periods

    void Problem(std::string_view name, const std::string &what) {
        problems += (problems.empty() ? "" : "; ") + std::string(name) + ": " + what;
    }
    // The number in column `c`: true with `value`, false for an empty cell
    // (and for one that is no number, with the problem said).
    bool Number(std::size_t c, std::string_view name, double &value) {
        const std::string &text = texts[c];
        if (cells) {
            const Cell &cell = record.cells[c];
            switch (cell.kind) {
            case CellKind::Number:
                value = cell.number;
                return true;
            case CellKind::Empty:
            case CellKind::Text:
                break; // read as text below
            case CellKind::Boolean:
                Problem(name, "cell " + CellName(c, record.line) + " holds " + cell.text +
                                  ", not a number");
                return false;
            case CellKind::Error:
                Problem(name, "cell " + CellName(c, record.line) + " holds the error " + cell.text);
                return false;
            case CellKind::Date:
                Problem(name, "cell " + CellName(c, record.line) + " holds a date, not a number");
                return false;
            case CellKind::FormulaWithoutValue:
                Problem(name, "cell " + CellName(c, record.line) +
                                  " holds a formula saved without its value; open and save the "
                                  "workbook in Excel or LibreOffice so that the formula has a "
                                  "value");
                return false;
            }
        }
        const NumberReading reading = ReadSpreadsheetNumber(text, mark, *periodsGroup);
        switch (reading.kind) {
        case NumberReading::Number:
            value = reading.value;
            *periodsGroup = *periodsGroup || (mark == DecimalMark::Comma && reading.grouped);
            return true;
        case NumberReading::Empty:
            return false;
        case NumberReading::NotANumber:
            // A period in a file of decimal commas: the cell named, as the
            // file is read in a spreadsheet.
            if (reading.reason == NumberReading::PointInCommaFile ||
                (mark == DecimalMark::Comma && reading.reason == NumberReading::Ambiguous))
                Problem(name, "cell " + CellName(c, record.line) + " \"" + text + "\" " +
                                  reading.problem);
            else
                Problem(name, "\"" + text + "\" " + reading.problem);
            return false;
        }
        return false;
    }
    bool BlankCell(std::size_t c) const {
        if (c >= texts.size())
            return true;
        if (cells && c < record.cells.size() && record.cells[c].kind != CellKind::Empty &&
            record.cells[c].kind != CellKind::Text)
            return false;
        return texts[c].find_first_not_of(" \t") == std::string::npos;
    }
};

bool SectionReader::ReadRow(InputRecord &record) {
    const bool cells = !record.cells.empty() || workbook_;
    const std::vector<std::string> &texts =
        !workbook_ && (!record.decoded.empty() || encoding_ == Encoding::Windows1254)
            ? record.decoded
            : record.fields;
    if (mark_ == DecimalMark::Either)
        DecideMark(record, texts);
    RowReading row{record, texts, cells, mark_, {}, &periodsGroup_};
    // The classes first: a row names a class or gives the strength, not
    // both; the command line's class stands for every row's.
    bool byClass[2] = {byOption_.concrete != ConcreteClass::None,
                       byOption_.steel != SteelClass::None};
    ReadClasses(row, byClass);
    ReadValues(row, byClass);
    ReadCheckInputs(row);
    ReadStirrup(row);
    ReadBeamValues(row);
    ReadLocation(row);
    if (!row.problems.empty()) {
        if (OtherHeader(texts, record))
            return true;
        Malformed(record, row.problems);
        return true;
    }
    record.hasNumbers = true;
    record.kind = RecordKind::Section;
    return true;
}

void SectionReader::ReadClasses(RowReading &row, bool (&byClass)[2]) const {
    row.record.materials = byOption_;
    for (std::size_t m = 0; m < 2; ++m) {
        const int column = m == 0 ? layout_.concreteColumn : layout_.steelColumn;
        if (byClass[m] || column < 0 || row.BlankCell(static_cast<std::size_t>(column)))
            continue;
        byClass[m] = true; // a class cell that reads no class is said once, not as a missing Fcd
        const std::string &text = row.texts[static_cast<std::size_t>(column)];
        const std::string &head = layout_.fields[static_cast<std::size_t>(column)];
        std::string what;
        const bool read = m == 0 ? ParseConcreteClass(text, row.record.materials.concrete, what)
                                 : ParseSteelClass(text, row.record.materials.steel, what);
        if (!read) {
            row.Problem(head, what);
            continue;
        }
        const int strength = layout_.column[m];
        if (strength >= 0 && !row.BlankCell(static_cast<std::size_t>(strength)))
            row.Problem(std::string(kFields[m].name) + " and " + head,
                        "both given (\"" + row.texts[static_cast<std::size_t>(strength)] +
                            "\" and \"" + text + "\"); give the design strength or the class");
    }
}

// The eleven values, in the header's units; a missing optional column
// reads as an empty field: 0.
void SectionReader::ReadValues(RowReading &row, const bool (&byClass)[2]) const {
    InputRecord &record = row.record;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const int column = layout_.column[i];
        record.numbers[i] = 0;
        if (column < 0 || (i < 2 && byClass[i])) {
            record.values[i] = std::string_view("");
            continue;
        }
        const std::size_t c = static_cast<std::size_t>(column);
        record.values[i] = row.texts[c];
        const std::size_t before = row.problems.size();
        if (!row.Number(c, kFields[i].name, record.numbers[i]) && row.problems.size() == before &&
            !kFields[i].optional)
            row.Problem(kFields[i].name,
                        i < 2 && (i == 0 ? layout_.concreteColumn : layout_.steelColumn) >= 0
                            ? "the cell is empty, and so is the class's"
                            : "the cell is empty");
    }
    // A class column without Fcd (Fyd) beside it: each row names its class.
    for (std::size_t m = 0; m < 2; ++m) {
        const int column = m == 0 ? layout_.concreteColumn : layout_.steelColumn;
        if (!byClass[m] && column >= 0 && layout_.column[m] < 0)
            row.Problem(layout_.fields[static_cast<std::size_t>(column)],
                        "the cell is empty; name the class");
    }
}

// The checks' inputs, converted with the checked arithmetic: a value
// beyond the range of numbers once converted is the row's error, never an
// infinite force.
void SectionReader::ReadCheckInputs(RowReading &row) const {
    InputRecord &record = row.record;
    record.checkInputs.given = 0;
    for (std::size_t i = 0; i < checks_->InputCount(); ++i) {
        const int column = layout_.checkColumn[i];
        const std::string_view name = checks_->Input(i).name;
        double value = 0;
        if (column < 0 || !row.Number(static_cast<std::size_t>(column), name, value))
            continue;
        record.checkNumbers[i] = value;
        const UnitConversion &conversion = layout_.checkConversions[i];
        try {
            record.checkInputs.Give(
                i, conversion.IsIdentity()
                       ? value
                       : ((Term(value) * conversion.multiply) / conversion.divide).value());
        } catch (const CalcFault &) {
            row.Problem(name, "\"" + row.texts[static_cast<std::size_t>(column)] +
                                  "\" is out of range once converted to the program's unit");
        }
    }
}

// The row's stirrup: whole numbers within the options' ranges.
void SectionReader::ReadStirrup(RowReading &row) const {
    row.record.stirrup.fill(0);
    for (std::size_t i = 0; i < kStirrupFieldCount; ++i) {
        const int column = layout_.stirrupColumn[i];
        const StirrupFieldDescription &field = kStirrupFields[i];
        double value = 0;
        if (column < 0 || static_cast<std::size_t>(column) >= row.texts.size() ||
            !row.Number(static_cast<std::size_t>(column), field.name, value))
            continue;
        if (!(value >= field.least && value <= field.most && value == std::floor(value))) {
            row.Problem(field.name, "\"" + row.texts[static_cast<std::size_t>(column)] +
                                        "\" is not a whole number from " +
                                        std::to_string(field.least) + " to " +
                                        std::to_string(field.most));
            continue;
        }
        row.record.stirrup[i] = static_cast<int>(value);
    }
}

// A beam's clear span, positive, and its vertical loads' shear.
void SectionReader::ReadBeamValues(RowReading &row) const {
    InputRecord &record = row.record;
    record.hasClearSpan = record.hasGravityShear = false;
    record.clearSpan = record.gravityShear = 0;
    const auto beamValue = [&](int column, std::string_view name, const UnitConversion &conversion,
                               bool &given, double &value) {
        if (column < 0 || static_cast<std::size_t>(column) >= row.texts.size() ||
            !row.Number(static_cast<std::size_t>(column), name, value))
            return;
        given = true;
        value = conversion.IsIdentity() ? value : value * conversion.multiply / conversion.divide;
    };
    beamValue(layout_.clearSpanColumn, "ln", layout_.clearSpanConversion, record.hasClearSpan,
              record.clearSpan);
    if (record.hasClearSpan && !(record.clearSpan > 0 && std::isfinite(record.clearSpan)))
        row.Problem("ln", "\"" + row.texts[static_cast<std::size_t>(layout_.clearSpanColumn)] +
                              "\" is not a positive length");
    beamValue(layout_.gravityShearColumn, "Vdy", layout_.gravityShearConversion,
              record.hasGravityShear, record.gravityShear);
}

// The row's location and a support's side, from the location column.
void SectionReader::ReadLocation(RowReading &row) {
    InputRecord &record = row.record;
    record.side = SupportSide::Unstated;
    if (layout_.locationColumn < 0 ||
        static_cast<std::size_t>(layout_.locationColumn) >= row.texts.size())
        return;
    const std::string &cell = row.texts[static_cast<std::size_t>(layout_.locationColumn)];
    if (cell.find_first_not_of(" \t") == std::string::npos)
        return;
    const KnownLocation &known = LocationOf(cell);
    if (known.read) {
        record.location = known.location;
        record.hasLocation = true;
        if (record.location == Location::Support)
            record.side = known.side;
    } else {
        row.problems += (row.problems.empty() ? "" : "; ") + std::string("location: \"") + cell +
                        "\" is neither a span (\"a\u00E7\u0131kl\u0131k\", \"span\") nor a "
                        "support (\"mesnet\", \"support\")";
    }
}

const SectionReader::KnownLocation &SectionReader::LocationOf(const std::string &cell) {
    for (const KnownLocation &known : locations_)
        if (!known.text.empty() && known.text == cell)
            return known;
    KnownLocation &known = locations_[nextLocation_];
    nextLocation_ = (nextLocation_ + 1) % locations_.size();
    known.text = cell;
    known.read = ParseLocation(cell, known.location);
    known.side = known.read && known.location == Location::Support ? SupportSideOf(cell)
                                                                   : SupportSide::Unstated;
    return known;
}

// Until the file's decimal mark is known, the first of a row's numbers that
// reads one way only decides it, for this row and every row after it.
void SectionReader::DecideMark(const InputRecord &record, const std::vector<std::string> &texts) {
    const auto decides = [&](int column) {
        const std::size_t c = static_cast<std::size_t>(column);
        if (column < 0 || c >= texts.size() ||
            (c < record.cells.size() && record.cells[c].kind != CellKind::Text))
            return false;
        if (ReadSpreadsheetNumber(texts[c], DecimalMark::Either).kind != NumberReading::Number)
            return false;
        const char mark = DecimalCharOf(texts[c]);
        if (mark == 0)
            return false;
        mark_ = MarkOf(mark);
        markSeen_ = mark;
        return true;
    };
    for (int column : layout_.column)
        if (decides(column))
            return;
    for (int column : layout_.checkColumn)
        if (decides(column))
            return;
}

std::size_t SectionReader::TableWidth(std::uint64_t headerRow) const {
    std::size_t width = ColumnCount();
    // Up to the last cell that holds something: a line of delimiters only
    // uses no column.
    for (const std::string &line : preambleLines_) {
        const std::vector<std::string> fields = PreambleFields(line);
        for (std::size_t i = fields.size(); i > width; --i)
            if (fields[i - 1].find_first_not_of(" \t") != std::string::npos) {
                width = i;
                break;
            }
    }
    for (const std::vector<Cell> &row : preambleRows_)
        width = std::max(width, row.size());
    if (workbook_)
        width = std::max(width, workbook_->WidestRow(std::max<std::uint64_t>(headerRow, 1)));
    return width;
}

bool SectionReader::MergedBelow(std::uint64_t headerRow, std::size_t column) const {
    return workbook_ && workbook_->Merged(headerRow, column);
}

void SectionReader::StartWorkbook(InputRecord &record, bool &haveRecord) {
    haveRecord = false;
    std::string error;
    const bool opened = source_->file ? workbook_->Open(source_->file, error)
                                      : workbook_->Open(std::move(source_->bytes), error);
    if (!opened) {
        record.kind = RecordKind::HeaderError;
        record.line = 0;
        record.error = "error: " + source_->name + ": " + error;
        haveRecord = true;
        return;
    }
    std::vector<Cell> row;
    std::uint64_t number = 0;
    std::vector<std::string> texts;
    bool namesSome = false;
    for (int rows = 0; rows < kHeaderSearchLines && workbook_->Next(row, number); ++rows) {
        // A row above the header is written back whole, or the input refused.
        if (!workbook_->Refusal().empty()) {
            record.kind = RecordKind::HeaderError;
            record.line = number;
            record.error = "error: line " + std::to_string(number) + ": " + workbook_->Refusal();
            haveRecord = true;
            return;
        }
        texts.clear();
        for (const Cell &cell : row)
            texts.push_back(cell.kind == CellKind::Text ? cell.text : std::string());
        const HeaderFit fit = FitAsHeader(texts, byOption_, *checks_);
        namesSome = namesSome || fit != HeaderFit::NamesNothing;
        if (fit != HeaderFit::Header) {
            pendingRows_.emplace_back(number, row);
            continue;
        }
        hasHeader_ = true;
        mark_ = forcedMark_ ? MarkOf(forcedMark_) : DecimalMark::Either;
        for (auto &above : pendingRows_)
            preambleRows_.push_back(std::move(above.second));
        pendingRows_.clear();
        record.line = number;
        headerLine_ = number;
        if (!ReadHeader(texts, layout_, error, byOption_, *checks_)) {
            record.kind = RecordKind::HeaderError;
            record.error = Visible("error: line " + std::to_string(number) + ": " + error);
        } else {
            record.kind = RecordKind::Header;
            record.fields = texts;
            record.cells = row; // a number among the heads is written back
        }
        haveRecord = true;
        return;
    }
    record.kind = RecordKind::HeaderError;
    record.line = 0;
    record.error = !workbook_->Error().empty()
                       ? "error: " + source_->name + ": " + workbook_->Error()
                       : std::string("error: ") + kNoHeader + WorkbookSheetRead(*workbook_);
    (void)namesSome;
    haveRecord = true;
}

bool SectionReader::NextWorkbookRow(InputRecord &record) {
    if (!started_) {
        started_ = true;
        bool haveRecord = false;
        StartWorkbook(record, haveRecord);
        if (haveRecord)
            return true;
    }
    if (!hasHeader_)
        return false;
    std::uint64_t number = 0;
    while (workbook_->Next(record.cells, number)) {
        record.line = number;
        record.hasId = false;
        record.id = {};
        record.hasLocation = false;
        record.hasNumbers = false;
        record.decoded.clear();
        if (!workbook_->Refusal().empty()) {
            // As a line too long: an error for the row, its cells not kept.
            record.cells.clear();
            record.fields.clear();
            Malformed(record, workbook_->Refusal());
            return true;
        }
        // Every cell the row has, also right of the header's columns (a
        // note without a heading), so that it is written back.
        const std::size_t width = std::max(layout_.fields.size(), record.cells.size());
        record.cells.resize(width);
        bool blank = true;
        record.fields.resize(width);
        for (std::size_t i = 0; i < width; ++i) {
            const Cell &cell = record.cells[i];
            record.fields[i] = cell.text;
            blank = blank && (cell.kind == CellKind::Empty ||
                              (cell.kind == CellKind::Text &&
                               cell.text.find_first_not_of(" \t") == std::string::npos));
        }
        if (blank)
            continue;
        if (layout_.nameColumn >= 0 && static_cast<std::size_t>(layout_.nameColumn) < width) {
            record.hasId = true;
            record.id = record.fields[static_cast<std::size_t>(layout_.nameColumn)];
        }
        return ReadRow(record);
    }
    if (!workbook_->Error().empty()) {
        record.kind = RecordKind::HeaderError;
        record.error = "error: " + source_->name + ": " + workbook_->Error();
        record.fields.clear();
        hasHeader_ = false;
        return true;
    }
    return false;
}

} // namespace kesit
