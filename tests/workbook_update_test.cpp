// The run's cells inserted into a worksheet's XML, byte for byte around
// them, and the two-decimal style found or added; each row a sheet as some
// writer makes one (prefixes, rows written as one empty tag, cells without
// references, spans) with the exact XML it must come out as. Then the check
// a workbook written into itself passes before it takes the input's place:
// read back, it must hold every row and cell the run wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "present/workbook_update.h"

namespace kesit {
namespace {

// Drives AddCellsToSheet, TwoDecimalStyle and WrittenRowsAreThere with inputs built in memory and
// compares their output or their error text. The small builders at the top make the rows a run
// would hand over, and the same rows feed both the merging tests and the read-back tests. Merging
// and style cases go in and come out as strings, so they touch no file. Read-back cases wrap a
// sheet in a workbook, zip it by hand into a temporary file and pass the rows through a callback.
// Columns count from 0 while rows carry the sheet's own numbers from 1, so column 3 of row 2 is
// D2.
AddedCell Number(std::size_t column, double value) {
    AddedCell added;
    added.column = column;
    added.cell.kind = TableCell::Number;
    added.cell.number = value;
    return added;
}

// Takes the string by value and moves it into the cell, so a literal or a temporary is not copied
// a second time.
AddedCell Text(std::size_t column, std::string text) {
    AddedCell added;
    added.column = column;
    added.cell.kind = TableCell::Text;
    added.cell.text = std::move(text);
    return added;
}

// Leaves the cell's kind at its default, which stands for "nothing here". In the cases below such
// a cell clears what an earlier run left, and where the sheet has no cell at that place none is
// created.
AddedCell Empty(std::size_t column) {
    AddedCell added;
    added.column = column;
    return added;
}

// The row number is the one in the sheet's r attribute, not an index. With `header` set, new text
// takes its style from the header's cells; without it, a new text cell gets no style at all.
AddedRow Row(std::uint64_t row, std::vector<AddedCell> cells, bool header = false) {
    AddedRow added;
    added.row = row;
    added.header = header;
    added.cells = std::move(cells);
    return added;
}

// A std::string rather than a char array, so that a literal can be joined to it with + in the
// cases below.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Builds both the input and the expected sheet of most cases, so the two can differ only in what
// is passed here. An empty `dimension` leaves the element out, and the expected sheets then show
// that none is added.
std::string Sheet(const std::string &dimension, const std::string &rows) {
    return "<worksheet xmlns=\"" + kMain + "\">" + dimension + "<sheetData>" + rows +
           "</sheetData></worksheet>";
}

// One sheet, the rows put into it and the whole text that must come out. The name becomes part of
// the test's name, so it has to be unique in the list and made of letters, digits and underscores.
struct MergeCase {
    const char *name;
    std::string sheet;
    std::vector<AddedRow> rows;
    std::string expected;
};
// GoogleTest finds this by the argument's type when it prints a parameter. Printing the name keeps
// whole sheets out of the test listing and the failure messages.
void PrintTo(const MergeCase &c, std::ostream *os) { *os << c.name; }

class AddCells : public ::testing::TestWithParam<MergeCase> {};

TEST_P(AddCells, AsExpected) {
    const MergeCase &c = GetParam();
    std::string out, error;
    // 7 is the style index given for numbers: a new number cell comes out with s="7", while a cell
    // that is already there keeps its own style or its lack of one.
    ASSERT_TRUE(AddCellsToSheet(c.sheet, c.rows, 7, out, error)) << error;
    EXPECT_EQ(out, c.expected);
}

// A styled cell and a formula with its stored value, used in the input and in the expected text
// alike: adding cells to the right must alter neither. It is a char array, so the cases wrap the
// literal before it in std::string to make + work.
const char kTwoCells[] = "<c r=\"A2\" s=\"3\"><v>1</v></c><c r=\"B2\"><f>A2*2</f><v>2</v></c>";

// Spans and dimensions grow only as far as a cell is really added: a number in column 2 turns
// spans 1:2 into 1:3, and an Empty in column 4 leaves B2:D5 short of E. An emptied cell with a
// style stays as an empty tag (E2), one without is dropped (D2). The new head takes style 9 from
// B1, as C1 is styled but holds nothing. A control character becomes _x0001_, and text that
// already looks like such an escape gets its underscore escaped, so _x0041_ is written
// _x005F_x0041_ and reads back as typed.
INSTANTIATE_TEST_SUITE_P(
    Sheets, AddCells,
    ::testing::Values(
        MergeCase{"appended_after_the_last_cell",
                  Sheet("<dimension ref=\"A1:B2\"/>",
                        std::string("<row r=\"2\">") + kTwoCells + "</row>"),
                  {Row(2, {Number(3, 20.18), Text(4, "results")})},
                  Sheet("<dimension ref=\"A1:E2\"/>",
                        std::string("<row r=\"2\">") + kTwoCells +
                            "<c r=\"D2\" s=\"7\"><v>20.18</v></c><c r=\"E2\" t=\"inlineStr\"><is>"
                            "<t>results</t></is></c></row>")},
        MergeCase{"namespace_prefix_of_the_sheet_kept",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x:worksheet xmlns:x=\"" + kMain +
                      "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>5</x:v></x:c></x:row>"
                      "</x:sheetData></x:worksheet>",
                  {Row(1, {Number(1, 0), Text(2, "ok")})},
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x:worksheet xmlns:x=\"" + kMain +
                      "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>5</x:v></x:c><x:c "
                      "r=\"B1\" s=\"7\"><x:v>0</x:v></x:c><x:c r=\"C1\" t=\"inlineStr\"><x:is>"
                      "<x:t>ok</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>"},
        MergeCase{"row_written_as_one_empty_tag_opened_and_closed",
                  Sheet("", "<row r=\"4\" spans=\"1:2\" ht=\"20\" customHeight=\"1\"/>"),
                  {Row(4, {Number(2, 1.5)})},
                  Sheet("", "<row r=\"4\" spans=\"1:3\" ht=\"20\" customHeight=\"1\"><c r=\"C4\" "
                            "s=\"7\"><v>1.5</v></c></row>")},
        MergeCase{"cells_and_rows_without_references_counted_in_place",
                  Sheet("", "<row><c><v>1</v></c></row><row><c><v>2</v></c><c><v>3</v></c>"
                            "<c><v>4</v></c></row>"),
                  {Row(2, {Number(1, 9)})},
                  Sheet("", "<row><c><v>1</v></c></row><row><c><v>2</v></c><c r=\"B2\" s=\"7\">"
                            "<v>9</v></c><c><v>4</v></c></row>")},
        MergeCase{"inserted_before_a_styled_cell_further_right",
                  Sheet("", "<row r=\"3\" spans=\"1:26\"><c r=\"A3\"><v>1</v></c>"
                            "<c r=\"Z3\" s=\"2\"/></row>"),
                  {Row(3, {Number(4, 2)})},
                  Sheet("", "<row r=\"3\" spans=\"1:26\"><c r=\"A3\"><v>1</v></c><c r=\"E3\" "
                            "s=\"7\"><v>2</v></c><c r=\"Z3\" s=\"2\"/></row>")},
        MergeCase{"a_previous_runs_cells_replaced_or_emptied_keeping_their_style",
                  Sheet("", "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" s=\"7\"><v>3.1</v>"
                            "</c><c r=\"C2\" s=\"4\" t=\"inlineStr\"><is><t>old</t></is></c>"
                            "<c r=\"D2\" t=\"inlineStr\"><is><t>stale</t></is></c>"
                            "<c r=\"E2\" s=\"5\"><v>9</v></c></row>"),
                  {Row(2, {Number(1, 4.25), Text(2, "new"), Empty(3), Empty(4)})},
                  Sheet("", "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" s=\"7\"><v>4.25"
                            "</v></c><c r=\"C2\" s=\"4\" t=\"inlineStr\"><is><t>new</t></is></c>"
                            "<c r=\"E2\" s=\"5\"/></row>")},
        MergeCase{"heads_take_the_style_of_the_headers_last_cell",
                  Sheet("", "<row r=\"1\"><c r=\"A1\" s=\"9\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                            "s=\"9\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"2\"/></row>"),
                  {Row(1, {Text(3, "Ast (cm2)")}, true)},
                  Sheet("", "<row r=\"1\"><c r=\"A1\" s=\"9\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                            "s=\"9\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"2\"/><c r=\"D1\" s=\"9\" "
                            "t=\"inlineStr\"><is><t>Ast (cm2)</t></is></c></row>")},
        MergeCase{"text_escaped_as_a_workbook_holds_it",
                  Sheet("", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"),
                  {Row(1, {Text(1, " a<b & c>d\x01 _x0041_ ")})},
                  Sheet("", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\">"
                            "<is><t xml:space=\"preserve\"> a&lt;b &amp; c&gt;d_x0001_ "
                            "_x005F_x0041_ </t></is></c></row>")},
        MergeCase{"every_other_byte_kept_as_it_was",
                  "\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" +
                      kMain +
                      "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                      " mc:Ignorable=\"x14ac\">\r\n  <dimension ref='A1'/><!-- a note -->"
                      "<sheetData><row r='1' x14ac:dyDescent='0.25' xmlns:x14ac='u'>"
                      "<c r='A1' t='inlineStr'><is><t>&#351;&amp;<![CDATA[<x>]]></t></is></c>"
                      "</row></sheetData>\r\n<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/>"
                      "</mergeCells></worksheet>\r\n",
                  {Row(1, {Number(2, 79.31)})},
                  "\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"" +
                      kMain +
                      "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                      " mc:Ignorable=\"x14ac\">\r\n  <dimension ref='A1:C1'/><!-- a note -->"
                      "<sheetData><row r='1' x14ac:dyDescent='0.25' xmlns:x14ac='u'>"
                      "<c r='A1' t='inlineStr'><is><t>&#351;&amp;<![CDATA[<x>]]></t></is></c>"
                      "<c r=\"C1\" s=\"7\"><v>79.31</v></c></row></sheetData>\r\n<mergeCells "
                      "count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>\r\n"},
        MergeCase{"rows_without_results_and_a_row_without_cells_untouched",
                  Sheet("<dimension ref=\"B2:C5\"/>",
                        "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"3\"/>"
                        "<row r=\"5\"><c r=\"C5\"><v>1</v></c></row>"),
                  {Row(5, {Number(3, 1), Empty(4)})},
                  Sheet("<dimension ref=\"B2:D5\"/>",
                        "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"3\"/>"
                        "<row r=\"5\"><c r=\"C5\"><v>1</v></c><c r=\"D5\" s=\"7\"><v>1</v></c>"
                        "</row>")}),
    [](const ::testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

// A row with a four-digit number takes 126 bytes, so the 6000 rows come to about 750 KB, more than
// ten pieces. Row lengths change with the number of digits, which moves the places where the
// pieces are cut.
TEST(AddCells, LargeSheetFedInPiecesKeepsEveryByte) {
    // Tags and texts straddle the 64 KiB pieces the XML is fed in.
    std::string rows, expected;
    std::vector<AddedRow> added;
    for (int r = 1; r <= 6000; ++r) {
        const std::string n = std::to_string(r);
        // The row's own cells go into both the input and the expected text from this one string,
        // so a byte lost at the edge of a piece shows up as a difference.
        const std::string own = "<c r=\"A" + n + "\" t=\"inlineStr\"><is><t>K" + n +
                                " beam of the first floor</t></is></c><c r=\"B" + n + "\"><v>" + n +
                                ".5</v></c>";
        rows += "<row r=\"" + n + "\">" + own + "</row>";
        // Only every third row gets a cell, so rows that are rewritten alternate with rows passed
        // through. Row 3 gains C3 holding 3, written without decimals, since the two decimals come
        // from the style and not from the stored value.
        if (r % 3 == 0) {
            added.push_back(Row(static_cast<std::uint64_t>(r), {Number(2, r)}));
            expected += "<row r=\"" + n + "\">" + own + "<c r=\"C" + n + "\" s=\"7\"><v>" + n +
                        "</v></c></row>";
        } else {
            expected += "<row r=\"" + n + "\">" + own + "</row>";
        }
    }
    std::string out, error;
    ASSERT_TRUE(AddCellsToSheet(Sheet("<dimension ref=\"A1:B6000\"/>", rows), added, 7, out, error))
        << error;
    // The new cells stand in column C, so the dimension's far corner moves from B6000 to C6000
    // although the element comes before the rows that cause it.
    EXPECT_EQ(out, Sheet("<dimension ref=\"A1:C6000\"/>", expected));
}

// Both refusals must return false and name the reason. What `out` holds after a refusal is not
// checked, so callers should not rely on it from here.
TEST(AddCells, RefusesWhatItCannotPlace) {
    std::string out, error;
    // A row that was read but is not in the sheet: never written elsewhere.
    EXPECT_FALSE(AddCellsToSheet(Sheet("", "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>"),
                                 {Row(3, {Number(1, 1)})}, 7, out, error));
    EXPECT_NE(error.find("row 3"), std::string::npos) << error;
    // XML that is not well-formed.
    EXPECT_FALSE(AddCellsToSheet("<worksheet><sheetData></worksheet>", {}, 7, out, error));
    EXPECT_NE(error.find("not well-formed"), std::string::npos) << error;
}

// A styles part, the index that must be returned and the part as it must be rewritten. The index
// counts the xf elements of cellXfs from 0; -1 means that there is no style to use.
struct StyleCase {
    const char *name;
    std::string styles;
    int style;
    std::string updated; // empty: the part stays as it is
};
void PrintTo(const StyleCase &c, std::ostream *os) { *os << c.name; }

class TwoDecimals : public ::testing::TestWithParam<StyleCase> {};

TEST_P(TwoDecimals, FoundOrAdded) {
    const StyleCase &c = GetParam();
    // No case expects -2, so a call that never sets the style fails even where -1 is the right
    // answer.
    int style = -2;
    std::string updated, error;
    // Finding no place for a style is not an error: the call still returns true and reports -1.
    ASSERT_TRUE(TwoDecimalStyle(c.styles, style, updated, error)) << error;
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(updated, c.updated);
}

std::string Styles(const std::string &inside) {
    return "<styleSheet xmlns=\"" + kMain + "\">" + inside + "</styleSheet>";
}

// The exact element appended when no existing one will do. It has no prefix, so the case with a
// prefixed part spells its own out in full.
const char kAdded[] = "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                      "applyNumberFormat=\"1\"/>";

// In the first case the xf with format 4 is passed over and index 2 is taken, with "true" accepted
// as well as "1". A format of the workbook's own counts when its code is 0.00, here 165 at index
// 1. In the third case index 1 has another font, index 2 an alignment and index 3 does not apply
// its format, so a new xf is added at index 4 and the count goes from 4 to 5. The prefixed part
// keeps its single quotes, and the count of cellStyles stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Styles, TwoDecimals,
    ::testing::Values(
        StyleCase{"built_in_format_2_found",
                  Styles("<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"4\" "
                         "applyNumberFormat=\"1\"/><xf numFmtId=\"2\" fontId=\"0\" xfId=\"0\" "
                         "applyNumberFormat=\"true\"/></cellXfs>"),
                  2, ""},
        StyleCase{"own_format_0_00_found",
                  Styles("<numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"0.00\"/>"
                         "</numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                         "numFmtId=\"165\" applyNumberFormat=\"1\"/></cellXfs>"),
                  1, ""},
        StyleCase{"format_with_a_font_border_or_alignment_not_taken",
                  Styles("<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"2\" "
                         "fontId=\"1\" applyNumberFormat=\"1\"/><xf numFmtId=\"2\" "
                         "applyNumberFormat=\"1\"><alignment horizontal=\"center\"/></xf><xf "
                         "numFmtId=\"2\"/></cellXfs>"),
                  4,
                  Styles("<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"2\" "
                         "fontId=\"1\" applyNumberFormat=\"1\"/><xf numFmtId=\"2\" "
                         "applyNumberFormat=\"1\"><alignment horizontal=\"center\"/></xf><xf "
                         "numFmtId=\"2\"/>" +
                         std::string(kAdded) + "</cellXfs>")},
        StyleCase{"added_with_the_parts_prefix_and_count",
                  "<x:styleSheet xmlns:x=\"" + kMain +
                      "\"><x:cellXfs count='1'><x:xf numFmtId=\"0\"/></x:cellXfs><x:cellStyles "
                      "count=\"1\"/></x:styleSheet>",
                  1,
                  "<x:styleSheet xmlns:x=\"" + kMain +
                      "\"><x:cellXfs count='2'><x:xf numFmtId=\"0\"/><x:xf numFmtId=\"2\" "
                      "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                      "applyNumberFormat=\"1\"/></x:cellXfs><x:cellStyles count=\"1\"/>"
                      "</x:styleSheet>"},
        StyleCase{"no_cell_styles_none_added", Styles("<fonts count=\"1\"><font/></fonts>"), -1,
                  ""}),
    [](const ::testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });

// A zip of stored parts, written by hand (the CRC-32 of each part
// computed bit by bit), so that the workbooks below are exactly the bytes
// given.
std::uint32_t Crc32(const std::string &bytes) {
    // Starts from all ones and is inverted at the end, as the zip format's CRC-32 is defined; an
    // empty part therefore gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    // The bytes are read as unsigned: a signed char of 0x80 or more would be widened with ones and
    // spoil the upper 24 bits. The UTF-16 sheet below begins with two such bytes.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The bracket is a mask without a branch: all ones when the lowest bit is set, zero when
        // it is not. So a crc of 2 just shifts to 1, while a crc of 1 shifts to 0 and becomes
        // 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest byte first, as zip records want it: 20 in two bytes is 14 00 in hex. `bytes`
// must not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
void Little(std::string &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes each part as a local header, its name and its data, collects the matching directory
// entries on the side, then appends the directory and the end record. Parts keep the order they
// are given in.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>> &parts) {
    std::string out, directory;
    for (const auto &[name, data] : parts) {
        // Taken before the local header is appended, since the directory entry must point at the
        // header's first byte. The first part is at 0; with its 30-byte header and the 15 letters
        // of xl/workbook.xml, the second is at 45 plus the first part's size.
        const auto at = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = Crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto length = static_cast<std::uint32_t>(name.size());
        out += "PK\3\4";
        Little(out, 20, 2); // version needed
        Little(out, 0, 2);  // flags
        Little(out, 0, 2);  // stored
        Little(out, 0, 4);  // time and date
        Little(out, crc, 4);
        Little(out, size, 4);
        // Compressed and uncompressed size are the same because stored data is not packed.
        Little(out, size, 4);
        Little(out, length, 2);
        // No extra field, so the data follows directly after the name.
        Little(out, 0, 2);
        out += name + data;
        directory += "PK\1\2";
        Little(directory, 20, 2); // made by
        Little(directory, 20, 2);
        Little(directory, 0, 2);
        Little(directory, 0, 2);
        Little(directory, 0, 4);
        Little(directory, crc, 4);
        Little(directory, size, 4);
        Little(directory, size, 4);
        Little(directory, length, 2);
        Little(directory, 0, 2); // extra
        Little(directory, 0, 2); // comment
        Little(directory, 0, 2); // disk
        Little(directory, 0, 2); // internal attributes
        Little(directory, 0, 4); // external attributes
        // The offset noted above: a reader goes from the directory to the part through it.
        Little(directory, at, 4);
        directory += name;
    }
    // Noted before the directory is appended, because the end record has to give the place where
    // the directory begins.
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out += directory;
    out += "PK\5\6";
    // Two 16-bit disk numbers written as one zero of four bytes.
    Little(out, 0, 4);
    // The number of entries on this disk and then in all; with a single disk they are equal.
    Little(out, static_cast<std::uint32_t>(parts.size()), 2);
    Little(out, static_cast<std::uint32_t>(parts.size()), 2);
    Little(out, static_cast<std::uint32_t>(directory.size()), 4);
    Little(out, directoryAt, 4);
    // Length of the archive comment. With none, the end record is exactly the last 22 bytes.
    Little(out, 0, 2);
    return out;
}

// A workbook whose one sheet's part holds `sheet`.
std::string Book(const std::string &sheet) {
    // Used twice: as the namespace of the r: prefix in the workbook and as the beginning of the
    // relationship's type.
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A reader gets to the sheet by way of rId1: the workbook names it, the relationships turn it
    // into worksheets/sheet1.xml, and that path counts from xl/. Change one of these and the
    // others must follow, or the sheet is not found.
    return StoredZip(
        {{"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + rels +
                                 "\"><sheets><sheet name=\"K\" sheetId=\"1\" "
                                 "r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"" +
              rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {"xl/worksheets/sheet1.xml", sheet}});
}

// `rows` is what the run claims to have written and `sheet` what is really in the file, so a case
// describes a fault by letting the two disagree.
struct ReadBackCase {
    const char *name;
    std::string sheet;          // the sheet as it came out
    std::vector<AddedRow> rows; // what the run wrote into it
    const char *problem;        // nullptr: it is all there
};
void PrintTo(const ReadBackCase &c, std::ostream *os) { *os << c.name; }

class ReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBack, FindsWhatWasWrittenOrSaysWhatIsNot) {
    const ReadBackCase &c = GetParam();
    // The file has no name to clean up and is removed when it is closed. It is opened in binary
    // mode, so the zip's bytes are not translated.
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string bytes = Book(c.sheet);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // C requires a flush or a change of position between writing to a stream and reading from it;
    // the seek also puts the reader at the start of the zip.
    ASSERT_EQ(std::fflush(file), 0);
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    std::size_t next = 0;
    std::string problem;
    // The rows are pulled one at a time through the callback instead of being passed as a list. It
    // returns false, leaving `row` alone, once `next` has reached the end.
    const bool there = WrittenRowsAreThere(
        file,
        [&](AddedRow &row) {
            if (next == c.rows.size())
                return false;
            row = c.rows[next++];
            return true;
        },
        problem);
    // Closed before the result is judged, so neither branch below leaves the file open.
    std::fclose(file);
    if (!c.problem) {
        EXPECT_TRUE(there) << problem;
    } else {
        EXPECT_FALSE(there);
        // Only a part of the message is looked for, so the cases can leave out its beginning and
        // its end.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// The typical beam's row as kesit-calc writes it into its sheet: K1 and
// its seven values, Ast 20.18 and Asb 0 (cm2) in I2 and J2, "results" in
// K2, L2 (the message) emptied.
const std::string kBeamCells = "<c r=\"A2\" t=\"inlineStr\"><is><t>K1</t></is></c>"
                               "<c r=\"B2\"><v>130</v></c><c r=\"G2\"><v>1500</v></c>";
// The results carry style 1, but the case text_missing has the same numbers without a style and is
// still faulted only at K2: values are compared, not styles.
const std::string kResults = "<c r=\"I2\" s=\"1\"><v>20.18</v></c><c r=\"J2\" s=\"1\"><v>0</v></c>"
                             "<c r=\"K2\" t=\"inlineStr\"><is><t>results</t></is></c>";

std::vector<AddedRow> BeamResults(double ast = 20.18) {
    return {Row(2, {Number(8, ast), Number(9, 0), Text(10, "results"), Empty(11)})};
}

// For the failures the expected text names the first thing that is wrong: a whole row, one cell or
// the sheet itself. The UTF-16 sheet is given with its length of 6, because a string made from the
// bare literal would end at the first zero byte, after three bytes.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, ReadBack,
    ::testing::Values(
        ReadBackCase{"all_there",
                     Sheet("", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                               "<row r=\"2\">" +
                                   kBeamCells + kResults + "</row>"),
                     BeamResults(), nullptr},
        // A row the run wrote nothing into need not be there.
        ReadBackCase{"row_of_nothing_not_looked_for",
                     Sheet("", "<row r=\"2\">" + kBeamCells + kResults + "</row>"),
                     {Row(1, {Empty(8)}), BeamResults()[0]},
                     nullptr},
        ReadBackCase{"row_missing", Sheet("", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"),
                     BeamResults(), "row 2 with its results is not in its worksheet"},
        // 20.18 written, 20.19 meant: the number itself is compared.
        ReadBackCase{"number_not_the_one_written",
                     Sheet("", "<row r=\"2\">" + kBeamCells + kResults + "</row>"),
                     BeamResults(20.19), "cell I2 does not hold what was written into it"},
        ReadBackCase{"text_missing",
                     Sheet("", "<row r=\"2\">" + kBeamCells +
                                   "<c r=\"I2\"><v>20.18</v></c><c r=\"J2\"><v>0</v></c></row>"),
                     BeamResults(), "cell K2 does not hold what was written into it"},
        // L2 was emptied (an old message taken away), yet holds one.
        ReadBackCase{"emptied_cell_still_holds",
                     Sheet("", "<row r=\"2\">" + kBeamCells + kResults +
                                   "<c r=\"L2\" t=\"inlineStr\"><is><t>eski</t></is></c></row>"),
                     BeamResults(), "cell L2 does not hold what was written into it"},
        ReadBackCase{"sheet_cut_short",
                     "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"2\">" + kBeamCells,
                     BeamResults(), "its worksheet cannot be read back"},
        // Row 2 came out in UTF-16: refused by the reader, so not there.
        ReadBackCase{"sheet_in_utf16", std::string("\xFF\xFE<\0w\0", 6), BeamResults(),
                     "its worksheet cannot be read back (the worksheet (xl/worksheets/sheet1.xml) "
                     "is written in UTF-16"}),
    [](const ::testing::TestParamInfo<ReadBackCase> &info) {
        // Ends the test's name with the case's name instead of its index, so one case can be
        // picked out with a filter and keeps its name when others are added before it.
        return std::string(info.param.name);
    });

} // namespace
} // namespace kesit
