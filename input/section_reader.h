#pragma once

// Reads sections from an input in the forms kesit-calc and the report
// take: lines of eleven fields separated by ";", or a table with a header
// row (a CSV file, a tab-separated paste, an Excel workbook), with names,
// locations, quoting, any column order and units. One reading for every
// front end.
//
// A table's header is searched for in its first 20 lines (rows): the first
// that names at least Fcd, Fyd, Bw and D; what stands above it (a title, a
// date) is kept to be written back. Its numbers are read strictly (see
// spreadsheet_number.h). Text that is not UTF-8 is read as Windows-1254,
// Turkish Excel's plain CSV; text with a UTF-16 byte-order mark (Excel's
// "Unicode text") is read as UTF-8 converted from it. Lines without a header
// keep the window's reading of a typed field.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/column_header.h"
#include "input/csv_line.h"
#include "input/input_file.h"
#include "input/spreadsheet_number.h"
#include "input/workbook.h"

namespace kesit {

// Lines (a table's records, over all their lines) longer than this are
// refused rather than read into memory; a workbook's row is held to the
// same.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
static_assert(kMaxLineBytes == kMaxRowTextBytes, "a workbook's row is held as a line is");
// How far down a table's header is looked for: among the first 20 lines
// with content. The lines read meanwhile, blank lines and comments among
// them, are held (to be read again, or written back above the header): at
// most 10,000 of them and 2 MiB, or the input is refused.
constexpr int kHeaderSearchLines = 20;
constexpr std::size_t kHeaderSearchHeldLines = 10000;
constexpr std::size_t kHeaderSearchHeldBytes = 2u << 20;

enum class Encoding { Automatic, Utf8, Windows1254 };

// A message with the texts it echoes (names, cells, file names) made
// visible: a control character is shown as its escape (\x1b, \r, \t;
// \u009b for one of UTF-8's C1 controls), for a terminal would act on it
// (an escape sequence recolouring or clearing the screen) and the message
// must say what the text holds. The program's own words hold none.
std::string Visible(std::string text);

struct ReaderOptions {
    // 0: ';' without a header; with one, the one of ';', tab and ',' that
    // splits it into the most fields.
    char delimiter = 0;
    // A table's decimal mark: 0 follows the file (';' files a comma; other
    // files, and workbooks' text cells, the first mark a cell shows
    // unambiguously; see DecimalMarkSeen).
    char decimalMark = 0;
    // A text table's encoding (a workbook's text is UTF-8, and UTF-16 text
    // says so with its byte-order mark).
    Encoding encoding = Encoding::Automatic;
    // Keep the fields of lines without a header in InputRecord::fields (a
    // table is written back). Otherwise their values point into the line
    // just read, valid until the next record.
    bool keepFields = false;
    // Never take a line for a header (a line handled on its own).
    bool noHeader = false;
    // Classes the command line gives: they replace every row's Fcd (Fyd)
    // and class cells, which are then not read.
    MaterialClasses byOption;
    // The checks whose inputs a table's header may name (null: the
    // program's); it must outlive the reader.
    const CheckSet *checks = nullptr;
    // How the moments are signed, and where the rows that do not say are:
    // under Magnitudes a support's row whose Mg or Mq is negative is
    // refused (a hogging moment as an analysis program signs it, which
    // would be designed as a sagging one).
    MomentSigns momentSigns = MomentSigns::Magnitudes;
    Location location = Location::Span;
    // Told a note on what the reader put right (a byte-order mark inside
    // the file, removed), a sentence naming its line; empty: nobody.
    std::function<void(const std::string &)> notes;
};

enum class RecordKind {
    Header,      // the header row (fields hold its fields)
    Section,     // a row to calculate
    Malformed,   // a row that cannot be read: error holds the message
    HeaderError, // the input cannot be used: error holds why; nothing may be calculated
};

struct InputRecord {
    RecordKind kind = RecordKind::Section;
    std::uint64_t line = 0; // the (first) line, or a workbook's row number
    // The row as read: a text table's fields in the input's own bytes
    // (quotes removed), or a workbook row's cell texts, every cell the row
    // has (also right of the header's columns).
    std::vector<std::string> fields;
    std::vector<Cell> cells; // a workbook row's cells (empty for text)
    // The eleven values' texts, in the window's order ("" for a missing
    // optional column), UTF-8.
    std::string_view values[kFieldCount];
    // A table's row: the eleven values read strictly, in the header's
    // units (not yet converted).
    bool hasNumbers = false;
    double numbers[kFieldCount] = {};
    bool hasId = false;
    std::string_view id; // the beam's name from the name column, UTF-8
    // The row's location from a location column; without one, or with the
    // cell empty, the command line's.
    bool hasLocation = false;
    Location location = Location::Span;
    // A support's side from its location text.
    SupportSide side = SupportSide::Unstated;
    // A beam's clear span (cm) and vertical loads' shear at the face (t)
    // from their columns, converted; given: the cell held one.
    bool hasClearSpan = false;
    double clearSpan = 0;
    bool hasGravityShear = false;
    double gravityShear = 0;
    // The inputs of the checks from their columns (in the program's units;
    // given: the cell held one), and their numbers as read, before
    // conversion.
    CheckInputValues checkInputs;
    std::array<double, kMostCheckInputs> checkNumbers{};
    // The classes the row (or the command line) names for its materials.
    MaterialClasses materials = {};
    // The row's stirrup diameter (mm) and legs; 0 where its cell is empty
    // or the table has no such column.
    std::array<int, kStirrupFieldCount> stirrup{};
    std::string error;                // "error: line 3 (K101): expected 13 fields, found 12"
    std::vector<std::string> decoded; // the fields as UTF-8, when the input is not
};

class SectionReader {
  public:
    // Reads `source`, which must outlive the reader.
    SectionReader(InputSource &source, const ReaderOptions &options);
    // Reads lines from `in` (no workbook): tests and single lines.
    SectionReader(std::FILE *in, const ReaderOptions &options);
    ~SectionReader();

    // The next record; false at the end of the input. Blank lines and
    // comments give none.
    bool Next(InputRecord &record);

    // What the input showed.
    bool HasHeader() const { return hasHeader_; }
    bool IsWorkbook() const { return workbook_ != nullptr; }
    const HeaderLayout &Layout() const { return layout_; }
    char Delimiter() const { return delimiter_; }
    bool ByteOrderMark() const { return byteOrderMark_; }
    bool CarriageReturns() const { return carriageReturns_; }
    // The input's text encoding (Utf8 until a byte says otherwise).
    Encoding TextEncoding() const {
        return encoding_ == Encoding::Automatic ? Encoding::Utf8 : encoding_;
    }
    // The decimal mark of the table's numbers: ',' or '.', or 0 when none
    // has shown yet. A file has one: given with --decimal-mark, said by a
    // ';' header (the locales that separate with ';' write decimal commas),
    // or shown by the first cell that can be read only one way ("365,22",
    // "3.5", "1.234,56"). Until then a cell that reads two ways ("1,250")
    // is refused naming both.
    char DecimalMarkSeen() const { return markSeen_; }
    // How many columns the table's own cells take: the widest of the
    // header and the rows above it; for a workbook, its widest row
    // anywhere and every merged range that reaches `headerRow` or a row
    // below it. Result columns are written right of them.
    std::size_t TableWidth(std::uint64_t headerRow) const;
    // Whether a workbook's `column` lies under a merged range that reaches
    // `headerRow` or a row below it (never for a text table).
    bool MergedBelow(std::uint64_t headerRow, std::size_t column) const;
    // Lines (rows) above a table's header, as read: raw lines of a text
    // table, cells of a workbook.
    const std::vector<std::string> &PreambleLines() const { return preambleLines_; }
    const std::vector<std::vector<Cell>> &PreambleRows() const { return preambleRows_; }
    // The fields of one of the lines above a text table's header, UTF-8.
    std::vector<std::string> PreambleFields(std::string_view line) const;
    // The first text above the header (a project's title), UTF-8; empty
    // when there is none.
    std::string TitleAbove() const;
    // Unit conversions of the header's columns, or null when every column
    // is in the program's units.
    const FieldConversions *Conversions() const {
        return hasHeader_ && layout_.converts ? &layout_.conversions : nullptr;
    }
    std::size_t ColumnCount() const { return hasHeader_ ? layout_.fields.size() : kFieldCount; }
    // The part of a workbook the rows are read from, once the first record
    // has been read ("xl/worksheets/sheet1.xml"); empty for text.
    std::string SheetPart() const { return workbook_ ? workbook_->SheetPart() : std::string(); }

    // One line (without its newline) as the reader takes it; true when it
    // gives a record.
    bool Take(std::string_view line, std::uint64_t number, InputRecord &record);

  private:
    bool NextRead(InputRecord &record);
    bool TakeLine(std::string_view line, std::uint64_t number, InputRecord &record);
    // A section at a support whose Mg or Mq is negative, under Magnitudes,
    // made a malformed record naming them.
    void RefuseSignedSupport(InputRecord &record) const;
    struct Pending {
        std::string line;
        std::uint64_t number;
    };
    bool ReadLine(std::string &line);
    // One byte of a line read: kept up to one beyond the limit, and
    // followed by a table's quoting whether kept or not.
    void Keep(std::string &line, char ch);
    bool LoneCarriageReturn();
    // A row that is a header with other units or columns than the first:
    // true with `record` the input's refusal there.
    bool OtherHeader(const std::vector<std::string> &texts, InputRecord &record) const;
    void Keep(std::string &line, const char *bytes, std::size_t count);
    bool ReadUtf16Line(std::string &line);
    int RawByte();
    bool NextLine(std::string &line, std::uint64_t &number);
    bool NextRecord(std::string &text, std::uint64_t &number);
    void DecideMark(const InputRecord &record, const std::vector<std::string> &texts);
    void Start(InputRecord &record, bool &haveRecord);
    void StartWorkbook(InputRecord &record, bool &haveRecord);
    bool NextWorkbookRow(InputRecord &record);
    bool NextGivenFields(InputRecord &record);
    void Decide(std::string_view line);
    std::string_view Decoded(std::string_view raw, std::string &scratch) const;
    void Malformed(InputRecord &record, const std::string &what) const;
    bool ReadRow(InputRecord &record);
    // A table's row as it is read: its texts and cells, and the problems
    // met so far.
    struct RowReading;
    void ReadClasses(RowReading &row, bool (&byClass)[2]) const;
    void ReadValues(RowReading &row, const bool (&byClass)[2]) const;
    void ReadCheckInputs(RowReading &row) const;
    void ReadStirrup(RowReading &row) const;
    void ReadBeamValues(RowReading &row) const;
    void ReadLocation(RowReading &row);

    InputSource *source_ = nullptr;
    std::unique_ptr<InputSource> ownSource_;
    std::unique_ptr<WorkbookReader> workbook_;
    char forcedDelimiter_;
    char forcedMark_;
    bool keepFields_;
    char delimiter_;
    bool started_;
    bool fieldsGiven_ = false;
    bool hasHeader_ = false;
    bool byteOrderMark_ = false;
    bool carriageReturns_ = false;
    bool firstContentSeen_ = false;
    Encoding encoding_;
    MaterialClasses byOption_;
    const CheckSet *checks_;
    MomentSigns momentSigns_;
    Location location_;
    DecimalMark mark_ = DecimalMark::Either;
    char markSeen_ = 0;
    // A cell read has grouped thousands with periods, or the user gave the
    // decimal comma (--decimal-mark ,): a period can then only group.
    bool periodsGroup_ = false;
    std::function<void(const std::string &)> notes_;
    std::uint64_t headerLine_ = 0; // the header's line (a workbook's row)
    HeaderLayout layout_;
    std::string line_;
    std::size_t prefixAt_ = 0;
    std::uint64_t lineNumber_ = 0;
    std::vector<Pending> pending_; // lines read while looking for the header
    std::size_t pendingAt_ = 0;
    std::vector<std::string> preambleLines_;
    std::vector<std::vector<Cell>> preambleRows_;
    std::vector<std::pair<std::uint64_t, std::vector<Cell>>> pendingRows_;
    std::string scratch_;
    // A table's quoting, followed over the bytes of its records.
    CsvQuoteScanner scanner_;
    std::string more_;             // a record's next line
    std::uint64_t recordLast_ = 0; // the last line of the record being taken
    // Text in UTF-16 with its byte-order mark: 0 none, else little or big end first.
    enum class Utf16 : unsigned char { None, LittleEndian, BigEndian } utf16_ = Utf16::None;
    int pendingUnit_ = -1; // a UTF-16 unit read ahead (-1: none)
    // The location cells read lately, as read: a table repeats a few.
    struct KnownLocation {
        std::string text;
        bool read = false;
        Location location = Location::Span;
        SupportSide side = SupportSide::Unstated;
    };
    const KnownLocation &LocationOf(const std::string &cell);
    std::array<KnownLocation, 4> locations_;
    std::size_t nextLocation_ = 0;
};

// A value as the user gave it: the number as read and the unit its
// column's header wrote (empty: the program's unit).
struct EnteredValue {
    bool given = false;
    double value = 0;
    std::string unit;
};

// A row as the user gave it, for a page that shows their own numbers.
struct EnteredRow {
    bool fromTable = false; // false: lines or arguments, in the program's units
    std::array<EnteredValue, kFieldCount> values;
    std::array<EnteredValue, kMostCheckInputs> checkInputs; // the checks'
    // The row's other columns (a location, a note), head and text, UTF-8;
    // not the eleven, the checks' inputs, the name or the program's results.
    std::vector<std::pair<std::string, std::string>> extras;
};

// What a table's row gave; empty (fromTable false) for lines.
EnteredRow RowAsEntered(const InputRecord &record, const SectionReader &reader);

// Evaluates a record: its strictly read numbers when it has them, its
// texts as the window reads a typed field otherwise.

// Splits a line without a header: fields at every `delimiter`, no quoting,
// as kesit-calc has always read them. Returns the number of fields; the
// first kFieldCount are put in `fields`.
std::size_t SplitPlainLine(std::string_view line, char delimiter,
                           std::string_view (&fields)[kFieldCount]);

// "';'", "','" or "tab", for messages.
std::string DelimiterName(char delimiter);

} // namespace kesit
