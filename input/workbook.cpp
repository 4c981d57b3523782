#include "input/workbook.h"

#if KESIT_WITH_WORKBOOKS
#include <unistd.h>
#include <zip.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "calc/number_text.h"
#include "input/sheet_xml.h"

namespace kesit {

ContainerKind SniffContainer(std::string_view first) {
    if (first.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        return ContainerKind::Zip;
    if (first.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return ContainerKind::Excel97;
    return ContainerKind::Text;
}

bool NamesEncryptedPackage(std::string_view bytes) {
    // Directory entries name their streams in UTF-16LE.
    static const std::string name = [] {
        std::string wide;
        for (char ch : std::string_view("EncryptedPackage")) {
            wide += ch;
            wide += '\0';
        }
        return wide;
    }();
    return bytes.find(name) != std::string_view::npos;
}

bool CompoundDirectory(std::string_view header, std::uint64_t &offset, std::size_t &size) {
    if (header.size() < 0x34)
        return false;
    const auto little = [&](std::size_t at, std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = count; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(header[at + i]);
        return value;
    };
    const std::uint64_t shift = little(0x1E, 2);
    if (shift != 9 && shift != 12) // 512- or 4096-byte sectors
        return false;
    const std::uint64_t sector = little(0x30, 4);
    if (sector >= 0xFFFFFFFAu) // no directory: a marker, not a sector
        return false;
    size = std::size_t{1} << shift;
    offset = (sector + 1) << shift; // sector 0 follows the header's sector
    return true;
}

std::string CellName(std::size_t column, std::uint64_t row) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

#if KESIT_WITH_WORKBOOKS

namespace {

// Excel's own limits: 16,384 columns, 1,048,576 rows.
constexpr std::size_t kMostColumns = 16384;
// The merged ranges kept one by one (16 bytes each): a sheet has a few.
constexpr std::size_t kMostMerges = 65536;
constexpr std::uint64_t kMostRows = 1048576;
// What a file may make this program hold, whatever it claims. libzip reads
// the zip's whole directory on opening, a record for each part; a workbook
// has tens of parts, one with every kind of content a few thousand.
constexpr std::uint64_t kMostParts = 10000;
constexpr std::uint64_t kMostDirectoryBytes = 2u << 20;
// The parts read whole before the sheet: the workbook, its relations, its
// styles (a bloated style table is a few megabytes).
constexpr std::size_t kMostPartBytes = 8u << 20;
// The shared strings are held for the whole read, each once: as many as a
// sheet has rows, and 16 MiB of text.
constexpr std::size_t kMostSharedStrings = 1u << 20;
constexpr std::size_t kMostSharedStringBytes = 16u << 20;
// A cell's text as it streams in, before its characters are counted: at
// most four bytes a character.
constexpr std::size_t kMostCellBytes = 4 * kMaxCellCharacters;

// The built-in number formats that show dates and times.
bool IsDateFormatId(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58) || (id >= 71 && id <= 81);
}

// Whether a format code shows a date or a time: a d, m, y, h or s outside
// quoted text, escapes and [colour] brackets.
bool IsDateFormatCode(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (ch == '\\' || ch == '_' || ch == '*') {
            ++i; // the next character is literal
        } else if (ch == '[') {
            const std::size_t close = code.find(']', i);
            const std::string_view inside = code.substr(
                i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
            // [h], [mm], [ss]: elapsed time.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'm' || inside[0] == 's' ||
                                    inside[0] == 'H' || inside[0] == 'M' || inside[0] == 'S'))
                return true;
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (std::strchr("dmyhsDMYHS", ch)) {
            return true;
        }
    }
    return false;
}

bool ReadNumber(std::string_view text, double &value) {
    const auto r = FromChars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Whether a cell's text is more than Excel holds in a cell: its characters
// counted, not its bytes (a Turkish letter takes two).
bool LongerThanACell(std::string_view text) {
    if (text.size() <= kMaxCellCharacters)
        return false;
    std::size_t characters = 0;
    for (char ch : text)
        characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return characters > kMaxCellCharacters;
}

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads `size` bytes of an open zip source from `offset`, fewer where it
// ends.
bool ReadSource(zip_source_t *source, zip_int64_t offset, std::size_t size, std::string &out) {
    out.assign(size, '\0');
    if (zip_source_seek(source, offset, SEEK_SET) < 0)
        return false;
    const zip_int64_t got = zip_source_read(source, out.data(), size);
    if (got < 0)
        return false;
    out.resize(static_cast<std::size_t>(got));
    return true;
}

// The parts and directory bytes the zip's end records claim, the most of
// any: libzip takes one of the end records in the last 64 KiB, the one it
// finds consistent, and reserves room for what it claims.
bool DirectoryClaims(zip_source_t *source, std::uint64_t &parts, std::uint64_t &bytes) {
    parts = bytes = 0;
    // Smaller than an end record, it is no zip (and libzip's buffer source
    // cannot seek in nothing).
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size < 22 ||
        zip_source_open(source) < 0)
        return false;
    const zip_int64_t size = static_cast<zip_int64_t>(stat.size);
    // The end record (22 bytes), its comment (up to 65,535) and the ZIP64
    // locator before it (20).
    const zip_int64_t window = std::min<zip_int64_t>(size, 22 + 65535 + 20);
    std::string tail, record;
    const bool read = ReadSource(source, size - window, static_cast<std::size_t>(window), tail);
    for (std::size_t at = 0; read && at + 22 <= tail.size(); ++at) {
        if (tail.compare(at, 4, "PK\5\6") != 0)
            continue;
        // Parts on this disk, and in all.
        std::uint64_t claimedParts =
            std::max(LittleEndian(tail, at + 8, 2), LittleEndian(tail, at + 10, 2));
        std::uint64_t claimedBytes = LittleEndian(tail, at + 12, 4);
        // A ZIP64 locator before it points at the ZIP64 end record, which
        // claims in 64 bits what the end record leaves at its maximum.
        const std::uint64_t offset = at >= 20 && tail.compare(at - 20, 4, "PK\6\7") == 0
                                         ? LittleEndian(tail, at - 20 + 8, 8)
                                         : static_cast<std::uint64_t>(size);
        if (offset < static_cast<std::uint64_t>(size) &&
            ReadSource(source, static_cast<zip_int64_t>(offset), 56, record) &&
            record.size() == 56 && record.compare(0, 4, "PK\6\6") == 0) {
            claimedParts = std::max(LittleEndian(record, 24, 8), LittleEndian(record, 32, 8));
            claimedBytes = LittleEndian(record, 40, 8);
        }
        parts = std::max(parts, claimedParts);
        bytes = std::max(bytes, claimedBytes);
    }
    zip_source_close(source);
    return read;
}

} // namespace

struct WorkbookReader::State {
    std::string bytes;
    zip_t *archive = nullptr;
    zip_file_t *sheet = nullptr;
    std::string error;

    // Each shared string once, one after another, and where each ends.
    std::string sharedText;
    std::vector<std::uint32_t> sharedEnds;
    std::vector<bool> dateStyle; // by cell style index
    // A pass over the sheet that keeps no rows, only the widest:
    // how far the row being parsed reaches, and the farthest.
    bool measuring = false;
    std::size_t reach = 0;
    std::size_t widest = 0;
    bool measured = false; // widest is known
    // The merged ranges, as the measuring pass finds them after the rows:
    // each one's last row, first column and the column right of it. Past
    // kMostMerges, the rest are taken as one reaching every row from the
    // first column of any of them to the farthest.
    struct Merge {
        std::uint64_t lastRow;
        std::size_t first, reach;
    };
    std::vector<Merge> merges;
    bool mergedMore = false;
    Merge more{~std::uint64_t{0}, kMostColumns, 0};
    std::string sheetPart; // the first worksheet's part name
    std::string sheetName; // and its name, as its tab shows it

    // The worksheet's parse, paused after each row that has a cell.
    XmlHandlers sheetHandlers;
    std::unique_ptr<XmlStream> sheetXml;
    std::vector<char> buffer;
    bool fedLast = false;
    bool rowReady = false;
    std::vector<Cell> row;
    std::uint64_t rowNumber = 0;
    std::size_t rowText = 0; // bytes of text in the row's cells so far
    std::string refusal;     // why the row cannot be held
    bool inRow = false;
    // In <sheetData>: rows elsewhere (an extension's, in <extLst>) are not
    // the sheet's, and Excel shows none of them.
    bool inSheetData = false;
    std::size_t column = 0;
    std::string type;
    int style = -1;
    bool hasFormula = false;
    bool capture = false; // in <v>, or in <t> of an inline string
    bool inInline = false;
    bool inPhonetic = false; // in <rPh>: the reading of East Asian text, not the text
    int values = 0;          // the cell's <v> elements
    std::string value;
    bool valueTooLong = false;

    ~State() {
        sheetXml.reset();
        if (sheet)
            zip_fclose(sheet);
        if (archive)
            zip_discard(archive);
    }

    std::string_view Shared(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : sharedEnds[index - 1];
        return std::string_view(sharedText).substr(begin, sharedEnds[index] - begin);
    }

    // Reads a whole (small) part of the package; false when it is missing.
    bool ReadPart(const std::string &name, std::string &out) {
        zip_stat_t stat;
        if (zip_stat(archive, name.c_str(), 0, &stat) != 0)
            return false;
        zip_file_t *file = zip_fopen(archive, name.c_str(), 0);
        if (!file)
            return false;
        out.clear();
        if (stat.valid & ZIP_STAT_SIZE)
            out.reserve(std::min<zip_uint64_t>(stat.size, kMostPartBytes));
        char buffer[65536];
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            if (out.size() > kMostPartBytes) {
                zip_fclose(file);
                return false;
            }
        }
        zip_fclose(file);
        return got == 0;
    }

    // Parses the whole part `name` with element callbacks; false with
    // `error` saying why.
    bool Parse(const std::string &xml, XmlHandlers &handlers, const std::string &name) {
        XmlStream stream("the part " + name, handlers);
        if (stream.ParseAll(xml))
            return true;
        error = stream.Error();
        return false;
    }

    // The shared strings, streamed from the package: false with `error`.
    bool ReadSharedStrings() {
        const char *part = "xl/sharedStrings.xml";
        zip_stat_t stat;
        if (zip_stat(archive, part, 0, &stat) != 0)
            return true; // a workbook without strings has none
        zip_file_t *file = zip_fopen(archive, part, 0);
        if (!file) {
            error = "the string table (" + std::string(part) + ") cannot be read";
            return false;
        }
        // Room for what the part's size allows, so that the text is not
        // copied as it grows (pages never written take no memory).
        if (stat.valid & ZIP_STAT_SIZE) {
            sharedText.reserve(std::min<zip_uint64_t>(stat.size, kMostSharedStringBytes));
            sharedEnds.reserve(std::min<zip_uint64_t>(stat.size / 5, kMostSharedStrings));
        }
        bool inItem = false, inText = false, inPhonetic = false;
        XmlHandlers h;
        XmlStream stream("the string table (" + std::string(part) + ")", h);
        h.start = [&](std::string_view name, const char **) {
            if (name == "si") {
                inItem = true;
            } else if (name == "rPh") {
                inPhonetic = true; // the reading of East Asian text: not the text
            } else if (name == "t" && inItem && !inPhonetic) {
                inText = true;
            }
        };
        h.end = [&](std::string_view name) {
            if (name == "t") {
                inText = false;
            } else if (name == "rPh") {
                inPhonetic = false;
            } else if (name == "si") {
                inItem = false;
                if (sharedEnds.size() == kMostSharedStrings)
                    stream.Fail("the workbook holds more than " +
                                std::to_string(kMostSharedStrings) + " shared strings");
                else
                    sharedEnds.push_back(static_cast<std::uint32_t>(sharedText.size()));
            }
        };
        h.text = [&](const char *s, int length) {
            if (!inText)
                return;
            if (sharedText.size() + static_cast<std::size_t>(length) > kMostSharedStringBytes)
                stream.Fail("the workbook's shared strings hold more than " +
                            std::to_string(kMostSharedStringBytes >> 20) + " MiB of text (line " +
                            std::to_string(stream.Line()) + ")");
            else
                sharedText.append(s, static_cast<std::size_t>(length));
        };
        const bool ok = stream.ParseAll(file);
        zip_fclose(file);
        if (!ok)
            error = stream.Error();
        return ok;
    }

    // False when the part is there but cannot be read: which formats show
    // dates is then unknown, and a date would pass for a number.
    bool ReadStyles() {
        if (zip_name_locate(archive, "xl/styles.xml", 0) < 0)
            return true; // no styles: no dates
        std::string xml;
        if (!ReadPart("xl/styles.xml", xml))
            return false;
        // numFmtId to whether it shows a date: looked up once per cell
        // style, so a part of many formats and styles stays quick.
        std::unordered_map<int, bool> custom;
        bool inCellXfs = false;
        XmlHandlers h;
        h.start = [&](std::string_view name, const char **attributes) {
            if (name == "numFmt") {
                const char *id = FindAttribute(attributes, "numFmtId");
                const char *code = FindAttribute(attributes, "formatCode");
                if (id && code)
                    custom[std::atoi(id)] = IsDateFormatCode(code);
            } else if (name == "cellXfs") {
                inCellXfs = true;
            } else if (name == "xf" && inCellXfs) {
                const char *id = FindAttribute(attributes, "numFmtId");
                const int format = id ? std::atoi(id) : 0;
                const auto found = custom.find(format);
                dateStyle.push_back(found != custom.end() ? found->second : IsDateFormatId(format));
            }
        };
        h.end = [&](std::string_view name) {
            if (name == "cellXfs")
                inCellXfs = false;
        };
        return Parse(xml, h, "xl/styles.xml");
    }

    // The first worksheet's part name, from the workbook and its relations.
    bool FirstSheet(std::string &part) {
        std::string workbook, relations;
        if (!ReadPart("xl/workbook.xml", workbook))
            return false;
        std::string id;
        XmlHandlers h;
        h.start = [&](std::string_view name, const char **attributes) {
            if (name == "sheet" && id.empty())
                if (const char *rid = FindAttribute(attributes, "id")) {
                    id = rid;
                    const char *shown = FindAttribute(attributes, "name");
                    sheetName = shown ? shown : "";
                }
        };
        if (!Parse(workbook, h, "xl/workbook.xml") || id.empty())
            return false;
        if (!ReadPart("xl/_rels/workbook.xml.rels", relations))
            return false;
        std::string target;
        XmlHandlers r;
        r.start = [&](std::string_view name, const char **attributes) {
            if (name == "Relationship") {
                const char *rid = FindAttribute(attributes, "Id");
                const char *to = FindAttribute(attributes, "Target");
                if (rid && to && id == rid)
                    target = to;
            }
        };
        if (!Parse(relations, r, "xl/_rels/workbook.xml.rels") || target.empty())
            return false;
        part = target[0] == '/' ? target.substr(1) : "xl/" + target;
        return true;
    }

    // Why the row cannot be held; it is given without its cells.
    void Refuse(std::string why) {
        if (refusal.empty())
            refusal = std::move(why);
        row.clear();
    }

    // A merged range's reference ("J2:L3"): its last row and the column
    // right of it; a reference that cannot be read is left alone.
    void AddMerge(const char *reference) {
        if (!reference)
            return;
        const char *last = std::strchr(reference, ':');
        if (!last)
            return;
        ++last;
        std::size_t first = 0, column = 0;
        if (!ColumnOf(reference, first) || !ColumnOf(last, column))
            return;
        const char *digits = last;
        while (*digits && !(*digits >= '0' && *digits <= '9'))
            ++digits;
        const std::uint64_t lastRow = std::strtoull(digits, nullptr, 10);
        const std::size_t reach = std::min(column, kMostColumns) + 1;
        if (merges.size() < kMostMerges) {
            merges.push_back({lastRow, std::min(first, column), reach});
        } else {
            mergedMore = true;
            more.first = std::min(more.first, std::min(first, column));
            more.reach = std::max(more.reach, reach);
        }
    }

    void StartElement(std::string_view name, const char **attributes) {
        if (name == "mergeCell" && measuring) {
            AddMerge(FindAttribute(attributes, "ref"));
        } else if (name == "sheetData") {
            inSheetData = true;
        } else if (name == "row" && inSheetData) {
            const std::uint64_t previous = rowNumber;
            rowNumber = RowNumberOf(attributes, rowNumber);
            if (!measuring)
                CheckRowNumber(attributes, previous);
            inRow = true;
            row.clear();
            rowText = 0;
            refusal.clear();
            column = 0;
        } else if (name == "c" && inRow) {
            column = CellColumnOf(attributes, column);
            const char *t = FindAttribute(attributes, "t");
            type = t ? t : "n";
            const char *s = FindAttribute(attributes, "s");
            style = s ? std::atoi(s) : -1;
            hasFormula = false;
            value.clear();
            valueTooLong = false;
            values = 0;
        } else if (name == "v") {
            capture = true;
            ++values;
        } else if (name == "is") {
            inInline = true;
        } else if (name == "rPh" && inInline) {
            inPhonetic = true;
        } else if (name == "t" && inInline && !inPhonetic) {
            capture = true;
        } else if (name == "f") {
            hasFormula = true;
        }
    }

    void EndElement(std::string_view name) {
        if (name == "sheetData") {
            inSheetData = false;
        } else if (name == "v" || (name == "t" && inInline)) {
            capture = false;
        } else if (name == "is") {
            inInline = false;
            inPhonetic = false;
        } else if (name == "rPh") {
            inPhonetic = false;
        } else if (name == "c" && inRow && measuring) {
            if (column < kMostColumns && Holds())
                reach = column + 1;
            ++column;
        } else if (name == "c" && inRow) {
            if (column >= kMostColumns)
                Refuse("cell " + CellName(column, rowNumber) +
                       " lies beyond column XFD, the last a worksheet has");
            if (refusal.empty()) {
                if (row.size() <= column)
                    row.resize(column + 1);
                FinishCell(row[column]);
            }
            if (refusal.empty()) {
                rowText += row[column].text.size();
                if (rowText > kMaxRowTextBytes)
                    Refuse("the row holds more than " + std::to_string(kMaxRowTextBytes) +
                           " bytes of text (at cell " + CellName(column, rowNumber) + ")");
            }
            ++column;
        } else if (name == "row" && inRow) {
            inRow = false;
            while (!row.empty() && row.back().kind == CellKind::Empty)
                row.pop_back();
            if (measuring) {
                widest = std::max(widest, reach);
                reach = 0;
                return;
            }
            // A row with a cell, or refused, is ready: the parse waits
            // until it has been taken.
            if (!row.empty() || !refusal.empty()) {
                rowReady = true;
                sheetXml->Pause();
            }
        }
    }

    // A row's number must be one a worksheet has: r, when given, a whole
    // number from 1 to 1,048,576 (and so is the row after the previous
    // without one). Past that, every row after it would be misplaced: the
    // sheet is refused, naming the row.
    void CheckRowNumber(const char **attributes, std::uint64_t previous) {
        const char *r = FindAttribute(attributes, "r");
        std::uint64_t number = 0;
        bool whole = false;
        if (r) {
            const char *end = r + std::strlen(r);
            const auto read = std::from_chars(r, end, number);
            whole = read.ec == std::errc() && read.ptr == end && end != r;
        } else {
            number = previous + 1;
            whole = true;
        }
        if (whole && number >= 1 && number <= kMostRows)
            return;
        const std::string line = std::to_string(sheetXml->Line());
        sheetXml->Fail("the worksheet (" + sheetPart + ") has a row " +
                       (r ? "numbered r=\"" + std::string(r) + "\""
                          : "after row " + std::to_string(previous)) +
                       " (line " + line +
                       " of its XML); a worksheet's rows are numbered from 1 to " +
                       std::to_string(kMostRows));
    }

    // Whether the cell just parsed holds something: FinishCell gives it a
    // kind other than Empty (told without copying its text).
    bool Holds() const {
        return type == "s" || type == "str" || type == "inlineStr" || type == "b" || type == "e" ||
               type == "d" || !value.empty() || hasFormula;
    }

    void FinishCell(Cell &cell) {
        cell = Cell();
        if (!Holds())
            return; // empty: a style alone
        const auto tooLong = [&] {
            Refuse("cell " + CellName(column, rowNumber) + " holds more than " +
                   std::to_string(kMaxCellCharacters) + " characters");
        };
        if (valueTooLong || (type != "s" && LongerThanACell(value))) {
            tooLong();
            return;
        }
        // Two values in one cell would be read as their texts joined
        // ("1500" and "9999" as 15009999): a cell has one.
        if (values > 1) {
            Refuse("cell " + CellName(column, rowNumber) + " holds " + std::to_string(values) +
                   " values (<v> elements) where a cell has one; open the workbook in Excel or "
                   "LibreOffice and save it again");
            return;
        }
        if (type == "s") {
            std::size_t index = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), index);
            if (r.ec == std::errc() && index < sharedEnds.size()) {
                const std::string_view text = Shared(index);
                if (LongerThanACell(text)) {
                    tooLong();
                    return;
                }
                cell.kind = CellKind::Text;
                cell.text = text;
            } else {
                cell.kind = CellKind::Error;
                cell.text = "#REF!";
            }
        } else if (type == "str" || type == "inlineStr") {
            cell.kind = CellKind::Text;
            cell.text = value;
        } else if (type == "b") {
            cell.kind = CellKind::Boolean;
            cell.text = value == "1" ? "TRUE" : "FALSE";
        } else if (type == "e") {
            cell.kind = CellKind::Error;
            cell.text = value;
        } else if (type == "d") {
            cell.kind = CellKind::Date;
            cell.text = value;
        } else if (value.empty()) {
            cell.kind = CellKind::FormulaWithoutValue; // a formula, as Holds said
        } else if (ReadNumber(value, cell.number) && !std::isfinite(cell.number)) {
            // NaN or an infinity: no spreadsheet stores one, and no beam
            // is designed from one.
            Refuse("cell " + CellName(column, rowNumber) + " holds \"" + value +
                   "\", which is not a number a worksheet holds");
        } else if (ReadNumber(value, cell.number)) {
            const bool date = style >= 0 && static_cast<std::size_t>(style) < dateStyle.size() &&
                              dateStyle[static_cast<std::size_t>(style)];
            cell.kind = date ? CellKind::Date : CellKind::Number;
            cell.text = value;
        } else {
            cell.kind = CellKind::Error;
            cell.text = value;
        }
    }

    void CellText(const char *text, int length) {
        if (!capture)
            return;
        if (value.size() + static_cast<std::size_t>(length) > kMostCellBytes)
            valueTooLong = true;
        else
            value.append(text, static_cast<std::size_t>(length));
    }

    // The widest row, by a pass of its own over the sheet (this state a
    // fresh one beside the reading state) that keeps no rows, under the
    // same guards as the reading pass. A sheet that cannot be read is left
    // to the reading pass to say so.
    void MeasureWidest(const std::string &part) {
        zip_file_t *file = zip_fopen(archive, part.c_str(), 0);
        if (!file)
            return;
        measuring = true;
        XmlHandlers handlers;
        handlers.start = [this](std::string_view name, const char **attributes) {
            StartElement(name, attributes);
        };
        handlers.end = [this](std::string_view name) { EndElement(name); };
        handlers.text = [this](const char *text, int length) { CellText(text, length); };
        XmlStream stream("the worksheet (" + part + ")", handlers);
        stream.ParseAll(file);
        zip_fclose(file);
    }

    // Parses the worksheet until a row is ready or the sheet ends.
    bool Fill() {
        rowReady = false;
        while (!rowReady) {
            if (sheetXml->Paused()) {
                if (!sheetXml->Resume())
                    return Failed();
                continue;
            }
            if (fedLast)
                return true; // the sheet has ended
            const zip_int64_t got = zip_fread(sheet, buffer.data(), buffer.size());
            if (got < 0) {
                error = "the worksheet cannot be read from the workbook";
                return false;
            }
            fedLast = got == 0;
            if (!sheetXml->Feed(buffer.data(), static_cast<std::size_t>(got), fedLast))
                return Failed();
        }
        return true;
    }
    bool Failed() {
        error = sheetXml->Error();
        return false;
    }

    bool OpenSource(zip_source_t *source, std::string &message);
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;

const std::string &WorkbookReader::Error() const { return state_->error; }
const std::string &WorkbookReader::Refusal() const { return state_->refusal; }
const std::string &WorkbookReader::SheetPart() const { return state_->sheetPart; }
const std::string &WorkbookReader::SheetName() const { return state_->sheetName; }

bool WorkbookReader::Open(std::string bytes, std::string &error) {
    State &s = *state_;
    s.bytes = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(s.bytes.data(), s.bytes.size(), 0, &zipError);
    zip_error_fini(&zipError);
    return s.OpenSource(source, error);
}

bool WorkbookReader::Open(std::FILE *file, std::string &error) {
    // libzip closes the stream it reads when done: it is given its own.
    const int descriptor = dup(fileno(file));
    std::FILE *own = descriptor >= 0 ? fdopen(descriptor, "rb") : nullptr;
    if (!own && descriptor >= 0)
        close(descriptor);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = own ? zip_source_filep_create(own, 0, -1, &zipError) : nullptr;
    if (own && !source)
        std::fclose(own);
    zip_error_fini(&zipError);
    return state_->OpenSource(source, error);
}

bool WorkbookReader::State::OpenSource(zip_source_t *source, std::string &message) {
    const char *notAZip =
        "the file starts as a workbook (a zip archive) but cannot be opened as one";
    std::uint64_t parts = 0, directory = 0;
    if (!source || !DirectoryClaims(source, parts, directory)) {
        if (source)
            zip_source_free(source);
        message = notAZip;
        return false;
    }
    if (parts > kMostParts || directory > kMostDirectoryBytes) {
        zip_source_free(source);
        message = "the zip archive's directory claims " + std::to_string(parts) + " parts in " +
                  std::to_string(directory) + " bytes; a workbook has at most " +
                  std::to_string(kMostParts) + " parts in " +
                  std::to_string(kMostDirectoryBytes >> 20) + " MiB";
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    zip_error_fini(&zipError);
    if (!archive) {
        zip_source_free(source);
        message = notAZip;
        return false;
    }
    // Two parts of one name (part names are told apart without regard to
    // case) are read differently by different programs: one takes the
    // first, another the last, so the sheet designed would not be the
    // sheet the engineer sees.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::unordered_set<std::string> names;
    names.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!entry)
            continue;
        std::string folded(entry);
        for (char &ch : folded)
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        if (!names.insert(std::move(folded)).second) {
            message = "the workbook holds two parts named " + std::string(entry) +
                      "; spreadsheet programs differ in which of them they read, so it is not "
                      "read: open it in Excel or LibreOffice and save it again";
            return false;
        }
    }
    // libzip's other methods (bzip2, LZMA, xz) may ask for a dictionary of
    // hundreds of megabytes; spreadsheet programs store or deflate.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
            stat.comp_method != ZIP_CM_DEFLATE) {
            message = "the workbook's part " +
                      std::string((stat.valid & ZIP_STAT_NAME) ? stat.name : "?") +
                      " is compressed with zip method " + std::to_string(stat.comp_method) +
                      "; spreadsheet programs store or deflate their parts, and only those are "
                      "read";
            return false;
        }
    }
    std::string mimetype;
    if (ReadPart("mimetype", mimetype) && mimetype.find("opendocument") != std::string::npos) {
        message = "an OpenDocument spreadsheet (.ods) cannot be read: save it as .xlsx or as "
                  "CSV UTF-8";
        return false;
    }
    std::string part;
    if (!FirstSheet(part)) {
        message = error.empty() ? "not an Excel workbook (.xlsx): it has no worksheet; save it as "
                                  ".xlsx or as CSV UTF-8"
                                : "the workbook's list of sheets cannot be read: " + error;
        error.clear();
        return false;
    }
    if (!ReadSharedStrings()) {
        message = error;
        error.clear();
        return false;
    }
    if (!ReadStyles()) {
        message = "the workbook's styles (xl/styles.xml) cannot be read, so its dates cannot be "
                  "told from numbers; open it in Excel and save it again";
        if (!error.empty())
            message += " (" + error + ")";
        error.clear();
        return false;
    }
    sheet = zip_fopen(archive, part.c_str(), 0);
    if (!sheet) {
        message = "the workbook's first worksheet (" + part + ") cannot be opened";
        return false;
    }
    sheetPart = part;
    sheetHandlers.start = [this](std::string_view name, const char **attributes) {
        StartElement(name, attributes);
    };
    sheetHandlers.end = [this](std::string_view name) { EndElement(name); };
    sheetHandlers.text = [this](const char *text, int length) { CellText(text, length); };
    sheetXml = std::make_unique<XmlStream>("the worksheet (" + part + ")", sheetHandlers);
    buffer.resize(kXmlPieceBytes);
    return true;
}

void WorkbookReader::Measure() {
    State &s = *state_;
    if (!s.measured && s.archive) {
        s.measured = true;
        State scan; // its own parse, beside the one under way
        scan.archive = s.archive;
        scan.MeasureWidest(s.sheetPart);
        scan.archive = nullptr; // the reading state's, closed with it
        s.widest = scan.widest;
        s.merges = std::move(scan.merges);
        if (scan.mergedMore)
            s.merges.push_back(scan.more);
    }
}

std::size_t WorkbookReader::WidestRow(std::uint64_t fromRow) {
    Measure();
    const State &s = *state_;
    std::size_t widest = s.widest;
    if (fromRow > 0)
        for (const State::Merge &merge : s.merges)
            if (merge.lastRow >= fromRow)
                widest = std::max(widest, merge.reach);
    return widest;
}

bool WorkbookReader::Merged(std::uint64_t fromRow, std::size_t column) {
    Measure();
    for (const State::Merge &merge : state_->merges)
        if (merge.lastRow >= fromRow && column >= merge.first && column < merge.reach)
            return true;
    return false;
}

bool WorkbookReader::Next(std::vector<Cell> &row, std::uint64_t &rowNumber) {
    State &s = *state_;
    if (!s.sheetXml || !s.error.empty() || !s.Fill() || !s.rowReady)
        return false;
    rowNumber = s.rowNumber;
    row.swap(s.row);
    s.row.clear();
    return true;
}

#else

// This build has no zip or XML reader: a workbook is refused, saying what
// to do instead.
struct WorkbookReader::State {
    std::string refusal;
    std::string sheetPart;
    std::string sheetName;
    std::string error = "this edition of Kesit reads no Excel workbooks: save the sheet as CSV "
                        "UTF-8";
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;

const std::string &WorkbookReader::Error() const { return state_->error; }
const std::string &WorkbookReader::Refusal() const { return state_->refusal; }
const std::string &WorkbookReader::SheetPart() const { return state_->sheetPart; }
const std::string &WorkbookReader::SheetName() const { return state_->sheetName; }

std::size_t WorkbookReader::WidestRow(std::uint64_t) { return 0; }
bool WorkbookReader::Merged(std::uint64_t, std::size_t) { return false; }

bool WorkbookReader::Open(std::string, std::string &error) {
    error = state_->error;
    return false;
}

bool WorkbookReader::Open(std::FILE *, std::string &error) {
    error = state_->error;
    return false;
}

bool WorkbookReader::Next(std::vector<Cell> &, std::uint64_t &) { return false; }

#endif

} // namespace kesit
