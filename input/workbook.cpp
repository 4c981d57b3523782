#include "input/workbook.h"

#if KESIT_WITH_WORKBOOKS
#include <expat.h>
#include <zip.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>

#include "calc/number_text.h"

namespace kesit {

ContainerKind SniffContainer(std::string_view first) {
    if (first.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        return ContainerKind::Zip;
    if (first.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return ContainerKind::Excel97;
    return ContainerKind::Text;
}

std::string CellName(std::size_t column, std::uint64_t row) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

#if KESIT_WITH_WORKBOOKS

namespace {

// Excel's own limits: 16,384 columns; and a bound on the shared strings a
// file may make this program hold.
constexpr std::size_t kMostColumns = 16384;
constexpr std::size_t kMostSharedStringBytes = 512u << 20;

// An element's or attribute's name without its namespace prefix ("x:c" is
// "c"): writers differ in the prefixes they use.
std::string_view Local(const char *name) {
    std::string_view text(name);
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

const char *Attribute(const char **attributes, std::string_view name) {
    for (int i = 0; attributes[i]; i += 2)
        if (Local(attributes[i]) == name)
            return attributes[i + 1];
    return nullptr;
}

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

// The column index of a cell reference's letters ("AB12" is 27).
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

bool ReadNumber(std::string_view text, double &value) {
    const auto r = FromChars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace

struct WorkbookReader::State {
    std::string bytes;
    zip_t *archive = nullptr;
    zip_file_t *sheet = nullptr;
    XML_Parser parser = nullptr;
    std::string error;
    bool done = false;

    std::vector<std::string> shared;
    std::vector<bool> dateStyle; // by cell style index
    // A pass over the sheet that keeps no rows, only the widest:
    // how far the row being parsed reaches, and the farthest.
    bool measuring = false;
    std::size_t reach = 0;
    std::size_t widest = 0;
    bool measured = false; // widest is known
    std::string sheetPart; // the first worksheet's part name

    // The worksheet's parse.
    std::deque<std::pair<std::uint64_t, std::vector<Cell>>> rows;
    std::vector<Cell> row;
    std::uint64_t rowNumber = 0;
    bool inRow = false;
    std::size_t column = 0;
    std::string type;
    int style = -1;
    bool hasFormula = false;
    bool capture = false; // in <v>, or in <t> of an inline string
    bool inInline = false;
    std::string value;

    ~State() {
        if (parser)
            XML_ParserFree(parser);
        if (sheet)
            zip_fclose(sheet);
        if (archive)
            zip_discard(archive);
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
        char buffer[65536];
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            if (out.size() > kMostSharedStringBytes) {
                zip_fclose(file);
                return false;
            }
        }
        zip_fclose(file);
        return got == 0;
    }

    // Parses a whole part with element callbacks.
    struct Handlers {
        std::function<void(std::string_view, const char **)> start;
        std::function<void(std::string_view)> end;
        std::function<void(const char *, int)> text;
    };
    static bool Parse(const std::string &xml, Handlers &handlers) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, &handlers);
        XML_SetElementHandler(
            p,
            [](void *data, const char *name, const char **attributes) {
                auto *h = static_cast<Handlers *>(data);
                if (h->start)
                    h->start(Local(name), attributes);
            },
            [](void *data, const char *name) {
                auto *h = static_cast<Handlers *>(data);
                if (h->end)
                    h->end(Local(name));
            });
        XML_SetCharacterDataHandler(p, [](void *data, const char *s, int length) {
            auto *h = static_cast<Handlers *>(data);
            if (h->text)
                h->text(s, length);
        });
        const bool ok =
            XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
        XML_ParserFree(p);
        return ok;
    }

    bool ReadSharedStrings() {
        std::string xml;
        if (!ReadPart("xl/sharedStrings.xml", xml))
            return true; // a workbook without strings has none
        bool inItem = false, inText = false, inPhonetic = false;
        std::string current;
        std::size_t total = 0;
        Handlers h;
        h.start = [&](std::string_view name, const char **) {
            if (name == "si") {
                inItem = true;
                current.clear();
            } else if (name == "rPh") {
                inPhonetic = true; // the reading of East Asian text: not the text
            } else if (name == "t" && inItem && !inPhonetic) {
                inText = true;
            }
        };
        h.end = [&](std::string_view name) {
            if (name == "t")
                inText = false;
            else if (name == "rPh")
                inPhonetic = false;
            else if (name == "si") {
                inItem = false;
                total += current.size();
                shared.push_back(current);
            }
        };
        h.text = [&](const char *s, int length) {
            if (inText)
                current.append(s, static_cast<std::size_t>(length));
        };
        return Parse(xml, h) && total <= kMostSharedStringBytes;
    }

    // False when the part is there but cannot be read: which formats show
    // dates is then unknown, and a date would pass for a number.
    bool ReadStyles() {
        if (zip_name_locate(archive, "xl/styles.xml", 0) < 0)
            return true; // no styles: no dates
        std::string xml;
        if (!ReadPart("xl/styles.xml", xml))
            return false;
        std::vector<std::pair<int, bool>> custom; // numFmtId, shows a date
        bool inCellXfs = false;
        Handlers h;
        h.start = [&](std::string_view name, const char **attributes) {
            if (name == "numFmt") {
                const char *id = Attribute(attributes, "numFmtId");
                const char *code = Attribute(attributes, "formatCode");
                if (id && code)
                    custom.emplace_back(std::atoi(id), IsDateFormatCode(code));
            } else if (name == "cellXfs") {
                inCellXfs = true;
            } else if (name == "xf" && inCellXfs) {
                const char *id = Attribute(attributes, "numFmtId");
                const int format = id ? std::atoi(id) : 0;
                bool date = IsDateFormatId(format);
                for (const auto &[customId, shows] : custom)
                    if (customId == format)
                        date = shows;
                dateStyle.push_back(date);
            }
        };
        h.end = [&](std::string_view name) {
            if (name == "cellXfs")
                inCellXfs = false;
        };
        return Parse(xml, h);
    }

    // The first worksheet's part name, from the workbook and its relations.
    bool FirstSheet(std::string &part) {
        std::string workbook, relations;
        if (!ReadPart("xl/workbook.xml", workbook))
            return false;
        std::string id;
        Handlers h;
        h.start = [&](std::string_view name, const char **attributes) {
            if (name == "sheet" && id.empty())
                if (const char *rid = Attribute(attributes, "id"))
                    id = rid;
        };
        if (!Parse(workbook, h) || id.empty())
            return false;
        if (!ReadPart("xl/_rels/workbook.xml.rels", relations))
            return false;
        std::string target;
        Handlers r;
        r.start = [&](std::string_view name, const char **attributes) {
            if (name == "Relationship") {
                const char *rid = Attribute(attributes, "Id");
                const char *to = Attribute(attributes, "Target");
                if (rid && to && id == rid)
                    target = to;
            }
        };
        if (!Parse(relations, r) || target.empty())
            return false;
        part = target[0] == '/' ? target.substr(1) : "xl/" + target;
        return true;
    }

    void StartElement(std::string_view name, const char **attributes) {
        if (name == "row") {
            const char *r = Attribute(attributes, "r");
            std::uint64_t number = rowNumber + 1;
            if (r)
                std::from_chars(r, r + std::strlen(r), number);
            rowNumber = number;
            inRow = true;
            row.clear();
            column = 0;
        } else if (name == "c" && inRow) {
            const char *reference = Attribute(attributes, "r");
            std::size_t at = column;
            if (reference && !ColumnOf(reference, at))
                at = column;
            column = at;
            const char *t = Attribute(attributes, "t");
            type = t ? t : "n";
            const char *s = Attribute(attributes, "s");
            style = s ? std::atoi(s) : -1;
            hasFormula = false;
            value.clear();
        } else if (name == "v") {
            capture = true;
        } else if (name == "is") {
            inInline = true;
        } else if (name == "t" && inInline) {
            capture = true;
        } else if (name == "f") {
            hasFormula = true;
        }
    }

    void EndElement(std::string_view name) {
        if (name == "v" || (name == "t" && inInline)) {
            capture = false;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "c" && inRow && measuring) {
            if (column < kMostColumns && Holds())
                reach = column + 1;
            ++column;
        } else if (name == "c" && inRow) {
            if (column < kMostColumns) {
                if (row.size() <= column)
                    row.resize(column + 1);
                FinishCell(row[column]);
            }
            ++column;
        } else if (name == "row" && inRow) {
            inRow = false;
            while (!row.empty() && row.back().kind == CellKind::Empty)
                row.pop_back();
            if (measuring) {
                widest = std::max(widest, reach);
                reach = 0;
            } else if (!row.empty())
                rows.emplace_back(rowNumber, std::move(row));
            row.clear();
        }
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
        if (type == "s") {
            std::size_t index = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), index);
            if (r.ec == std::errc() && index < shared.size()) {
                cell.kind = CellKind::Text;
                cell.text = shared[index];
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

    // A parser of the worksheet's XML into this state's rows.
    XML_Parser SheetParser() {
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, this);
        XML_SetElementHandler(
            p,
            [](void *data, const char *name, const char **attributes) {
                static_cast<State *>(data)->StartElement(Local(name), attributes);
            },
            [](void *data, const char *name) {
                static_cast<State *>(data)->EndElement(Local(name));
            });
        XML_SetCharacterDataHandler(p, [](void *data, const char *text, int length) {
            auto *state = static_cast<State *>(data);
            if (state->capture)
                state->value.append(text, static_cast<std::size_t>(length));
        });
        return p;
    }

    // The widest row, by a pass of its own over the sheet (this state a
    // fresh one beside the reading state) that keeps no rows. A sheet that
    // cannot be read is left to the reading pass to say so.
    void MeasureWidest(const std::string &part) {
        zip_file_t *file = zip_fopen(archive, part.c_str(), 0);
        if (!file)
            return;
        XML_Parser p = SheetParser();
        measuring = true;
        char buffer[65536];
        zip_int64_t got;
        do {
            got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0 ||
                XML_Parse(p, buffer, static_cast<int>(got), got == 0) == XML_STATUS_ERROR)
                break;
        } while (got > 0);
        XML_ParserFree(p);
        zip_fclose(file);
    }

    // Feeds the worksheet's XML to the parser until a row is ready or the
    // sheet ends.
    bool Fill() {
        char buffer[65536];
        while (rows.empty() && !done) {
            const zip_int64_t got = zip_fread(sheet, buffer, sizeof buffer);
            if (got < 0) {
                error = "the worksheet cannot be read from the workbook";
                return false;
            }
            const bool last = got == 0;
            if (XML_Parse(parser, buffer, static_cast<int>(got), last) == XML_STATUS_ERROR) {
                error = std::string("the worksheet is not well-formed XML: ") +
                        XML_ErrorString(XML_GetErrorCode(parser));
                return false;
            }
            done = last;
        }
        return true;
    }
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;

const std::string &WorkbookReader::Error() const { return state_->error; }

bool WorkbookReader::Open(std::string bytes, std::string &error) {
    State &s = *state_;
    s.bytes = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(s.bytes.data(), s.bytes.size(), 0, &zipError);
    if (source)
        s.archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!s.archive) {
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        error = "the file starts as a workbook (a zip archive) but cannot be opened as one";
        return false;
    }
    zip_error_fini(&zipError);
    std::string mimetype;
    if (s.ReadPart("mimetype", mimetype) && mimetype.find("opendocument") != std::string::npos) {
        error = "an OpenDocument spreadsheet (.ods) cannot be read: save it as .xlsx or as "
                "CSV UTF-8";
        return false;
    }
    std::string part;
    if (!s.FirstSheet(part)) {
        error = "not an Excel workbook (.xlsx): it has no worksheet; save it as .xlsx or as "
                "CSV UTF-8";
        return false;
    }
    if (!s.ReadSharedStrings()) {
        error = "the workbook's strings cannot be read";
        return false;
    }
    if (!s.ReadStyles()) {
        error = "the workbook's styles (xl/styles.xml) cannot be read, so its dates cannot be "
                "told from numbers; open it in Excel and save it again";
        return false;
    }
    s.sheet = zip_fopen(s.archive, part.c_str(), 0);
    if (!s.sheet) {
        error = "the workbook's first worksheet (" + part + ") cannot be opened";
        return false;
    }
    s.parser = s.SheetParser();
    s.sheetPart = part;
    return true;
}

std::size_t WorkbookReader::WidestRow() {
    State &s = *state_;
    if (!s.measured && s.archive) {
        s.measured = true;
        State scan; // its own parse, beside the one under way
        scan.archive = s.archive;
        scan.MeasureWidest(s.sheetPart);
        scan.archive = nullptr; // the reading state's, closed with it
        s.widest = scan.widest;
    }
    return s.widest;
}

bool WorkbookReader::Next(std::vector<Cell> &row, std::uint64_t &rowNumber) {
    State &s = *state_;
    if (!s.parser || !s.Fill() || s.rows.empty())
        return false;
    rowNumber = s.rows.front().first;
    row = std::move(s.rows.front().second);
    s.rows.pop_front();
    return true;
}

#else

// This build has no zip or XML reader: a workbook is refused, saying what
// to do instead.
struct WorkbookReader::State {
    std::string error = "this edition of Kesit reads no Excel workbooks: save the sheet as CSV "
                        "UTF-8";
};

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;

const std::string &WorkbookReader::Error() const { return state_->error; }

std::size_t WorkbookReader::WidestRow() { return 0; }

bool WorkbookReader::Open(std::string, std::string &error) {
    error = state_->error;
    return false;
}

bool WorkbookReader::Next(std::vector<Cell> &, std::uint64_t &) { return false; }

#endif

} // namespace kesit
