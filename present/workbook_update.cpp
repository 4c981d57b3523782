#include "present/workbook_update.h"

#if KESIT_WITH_WORKBOOKS
#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include "input/sheet_xml.h"
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "calc/code_page.h"
#include "input/workbook.h"
#include "present/numbers.h"
#include "present/output_file.h"

namespace kesit {

bool UpdatesInPlace(const InputSource &in) { return kWorkbooksBuiltIn && in.workbook && in.file; }

#if KESIT_WITH_WORKBOOKS

namespace {

// The columns a worksheet has: A to XFD.
constexpr std::size_t kSheetColumns = 16384;
// The styles are held whole, as the reader holds them.
constexpr std::size_t kMostStylesBytes = 8u << 20;

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// Where the value of the attribute `name` lies in the start tag `tag`
// (expat has found it well-formed): between `begin` and `end`.
bool FindValue(std::string_view tag, std::string_view name, std::size_t &begin, std::size_t &end) {
    std::size_t at = 1;
    while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '/' && tag[at] != '>')
        ++at;
    while (at < tag.size()) {
        while (at < tag.size() && IsSpace(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] == '/' || tag[at] == '>')
            return false;
        const std::size_t nameAt = at;
        while (at < tag.size() && tag[at] != '=' && !IsSpace(tag[at]))
            ++at;
        const std::string_view attribute = tag.substr(nameAt, at - nameAt);
        while (at < tag.size() && tag[at] != '=')
            ++at;
        ++at;
        while (at < tag.size() && IsSpace(tag[at]))
            ++at;
        if (at >= tag.size())
            return false;
        const std::size_t close = tag.find(tag[at], at + 1);
        if (close == std::string_view::npos)
            return false;
        if (attribute == name) {
            begin = at + 1;
            end = close;
            return true;
        }
        at = close + 1;
    }
    return false;
}

// `tag` with the value of its attribute `name` made `value`; as it was
// without one.
std::string WithValue(std::string_view tag, std::string_view name, std::string_view value) {
    std::size_t begin = 0, end = 0;
    std::string out(tag);
    if (FindValue(tag, name, begin, end))
        out.replace(begin, end - begin, value);
    return out;
}

// The namespace prefix of a tag's element, with its colon ("x:"), as the
// sheet writes it: the cells inserted are written with the same.
std::string PrefixOf(std::string_view tag) {
    std::size_t end = 1;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '/' && tag[end] != '>')
        ++end;
    const std::string_view name = tag.substr(1, end - 1);
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

// A cell reference ("N20") read whole.
bool ReadReference(std::string_view text, std::size_t &column, std::uint64_t &row) {
    std::size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])))
        ++letters;
    if (letters == 0 || letters > 3 || letters == text.size())
        return false;
    const std::string name(text.substr(0, letters));
    if (!ColumnOf(name.c_str(), column))
        return false;
    const auto r = std::from_chars(text.data() + letters, text.data() + text.size(), row);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && row > 0;
}

// Whether a run's cell makes a cell in the sheet.
bool Makes(const TableCell &cell) {
    return cell.kind == TableCell::Number || (cell.kind != TableCell::Empty && !cell.text.empty());
}

// Text for the sheet's XML: markup characters escaped, and the control
// characters XML cannot hold written as a workbook writes them (_x0001_),
// so that a literal "_x0041_" is escaped in turn.
void AppendEscaped(std::string &out, std::string_view text) {
    const auto isHex = [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '&') {
            out += "&amp;";
        } else if (ch == '<') {
            out += "&lt;";
        } else if (ch == '>') {
            out += "&gt;";
        } else if (code < 0x20 && ch != '\t' && ch != '\n') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "_x%04X_", code);
            out += escape;
        } else if (ch == '_' && i + 6 < text.size() && text[i + 1] == 'x' && isHex(text[i + 2]) &&
                   isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) &&
                   text[i + 6] == '_') {
            out += "_x005F_";
        } else {
            out += ch;
        }
    }
}

// A cell of the run in the sheet's markup: a number with `numberStyle`, a
// text inline (the shared-string table is not rewritten) with `style`, or
// for an empty cell over an existing one, the cell emptied with its style.
void AppendCell(std::string &out, const std::string &prefix, const std::string &reference,
                const TableCell &cell, const std::string &style, int numberStyle) {
    const std::string c = prefix + "c";
    out += '<' + c + " r=\"" + reference + '"';
    if (cell.kind == TableCell::Number) {
        if (numberStyle >= 0)
            out += " s=\"" + std::to_string(numberStyle) + '"';
        out += "><" + prefix + "v>" + ValueText(cell.number) + "</" + prefix + "v></" + c + '>';
        return;
    }
    if (!style.empty())
        out += " s=\"" + style + '"';
    if (!Makes(cell)) {
        out += "/>";
        return;
    }
    const std::string text = IsUtf8(cell.text) ? cell.text : Windows1254ToUtf8(cell.text);
    const std::string t = prefix + "t";
    out += " t=\"inlineStr\"><" + prefix + "is><" + t;
    if (IsSpace(text.front()) || IsSpace(text.back()))
        out += " xml:space=\"preserve\"";
    out += '>';
    AppendEscaped(out, text);
    out += "</" + t + "></" + prefix + "is></" + c + '>';
}

// The rectangle the run's cells cover, for the sheet's dimension.
struct Extent {
    bool any = false;
    std::uint64_t firstRow = 0, lastRow = 0;
    std::size_t firstColumn = 0, lastColumn = 0;

    void Add(std::uint64_t row, std::size_t column) {
        if (!any) {
            any = true;
            firstRow = lastRow = row;
            firstColumn = lastColumn = column;
            return;
        }
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
};

// The worksheet's XML copied byte for byte from the pieces fed to it, the
// run's cells inserted where expat says their row's cells stand: before
// the first cell right of them, or before the row's end. An existing cell
// in a column the run writes is replaced. Bytes are held from the last
// point written up to what is fed: a piece and the tag under way.
class SheetMerge {
  public:
    using NextRow = std::function<bool(AddedRow &)>; // false at the end
    using Sink = std::function<bool(const char *, std::size_t)>;

    SheetMerge(const std::string &what, NextRow next, Sink sink, int numberStyle,
               const Extent &extent)
        : next_(std::move(next)), sink_(std::move(sink)), numberStyle_(numberStyle),
          extent_(extent) {
        handlers_.start = [this](std::string_view name, const char **attributes) {
            Start(name, attributes);
        };
        handlers_.end = [this](std::string_view name) { End(name); };
        xml_ = std::make_unique<XmlStream>(what, handlers_);
        Fetch();
    }

    bool Feed(const char *data, std::size_t size, bool last) {
        if (head_ > 0) {
            window_.erase(0, head_);
            head_ = 0;
        }
        window_.append(data, size);
        if (!xml_->Feed(data, size, last)) {
            if (error_.empty())
                error_ = xml_->Error();
            return false;
        }
        // Nothing is inserted before the last thing expat reported (a tag,
        // a piece of text, a comment): what lies before it goes out now,
        // so that however far apart two tags stand (a stretch of
        // whitespace, CDATA or an extension's text of any length), no more
        // than a piece and the markup under way are held.
        const std::uint64_t safe = xml_->LastEventAt();
        if (skipping_)
            Drop(safe);
        else
            Put(safe);
        if (!last)
            return error_.empty();
        Put(base_ + (window_.size() - head_));
        if (error_.empty() && pending_)
            error_ = "row " + std::to_string(row_.row) +
                     " of the worksheet, which was read, is not there to be written";
        return error_.empty();
    }
    const std::string &Error() const { return error_; }

  private:
    void Start(std::string_view name, const char **attributes) {
        ++depth_;
        if (depth_ == 2 && name == "dimension")
            Dimension();
        else if (depth_ == 2 && name == "sheetData")
            inSheetData_ = true;
        else if (depth_ == 3 && inSheetData_ && name == "row")
            StartRow(attributes);
        else if (depth_ == 4 && active_ && name == "c")
            StartCell(attributes);
        else if (depth_ == 5 && inCell_ && (name == "v" || name == "is" || name == "f"))
            cellHolds_ = true;
    }

    void End(std::string_view name) {
        if (depth_ == 4 && inCell_ && name == "c")
            EndCell(xml_->ByteIndex() + xml_->ByteCount());
        else if (depth_ == 3 && active_ && name == "row")
            EndRow();
        else if (depth_ == 2 && name == "sheetData")
            inSheetData_ = false;
        --depth_;
    }

    // The start tag being handled, as the sheet has it.
    std::string_view Tag() const {
        return std::string_view(window_).substr(head_ + (xml_->ByteIndex() - base_),
                                                xml_->ByteCount());
    }

    // The tag being handled written as `tag` instead.
    void Rewrite(const std::string &tag) {
        if (tag == Tag())
            return;
        const std::uint64_t at = xml_->ByteIndex();
        const std::size_t count = xml_->ByteCount();
        Put(at);
        Write(tag);
        Drop(at + count);
    }

    // The dimension widened to the run's cells.
    void Dimension() {
        const std::string_view tag = Tag();
        std::size_t begin = 0, end = 0;
        if (!extent_.any || !FindValue(tag, "ref", begin, end))
            return;
        const std::string_view ref = tag.substr(begin, end - begin);
        const std::size_t colon = ref.find(':');
        std::size_t firstColumn = 0, lastColumn = 0;
        std::uint64_t firstRow = 0, lastRow = 0;
        if (!ReadReference(ref.substr(0, colon), firstColumn, firstRow))
            return;
        lastColumn = firstColumn;
        lastRow = firstRow;
        if (colon != std::string_view::npos &&
            !ReadReference(ref.substr(colon + 1), lastColumn, lastRow))
            return;
        const std::string widened =
            CellName(std::min(firstColumn, extent_.firstColumn),
                     std::min(firstRow, extent_.firstRow)) +
            ":" +
            CellName(std::max(lastColumn, extent_.lastColumn), std::max(lastRow, extent_.lastRow));
        if (widened != ref)
            Rewrite(WithValue(tag, "ref", widened));
    }

    void StartRow(const char **attributes) {
        sheetRow_ = RowNumberOf(attributes, sheetRow_);
        active_ = pending_ && row_.row == sheetRow_;
        if (!active_)
            return;
        added_ = 0;
        nextColumn_ = 0;
        headStyle_.clear();
        const std::string_view tag = Tag();
        prefix_ = PrefixOf(tag);
        std::string rewritten(tag);
        // The row's spans, a hint of the columns its cells take, hold the new ones.
        std::size_t last = 0;
        bool makes = false;
        for (const AddedCell &added : row_.cells)
            if (Makes(added.cell)) {
                last = std::max(last, added.column + 1);
                makes = true;
            }
        std::size_t begin = 0, end = 0;
        if (makes && FindValue(rewritten, "spans", begin, end)) {
            const std::string_view spans = std::string_view(rewritten).substr(begin, end - begin);
            const std::size_t colon = spans.rfind(':');
            std::size_t to = 0;
            const auto r =
                colon == std::string_view::npos
                    ? std::from_chars_result{spans.data(), std::errc::invalid_argument}
                    : std::from_chars(spans.data() + colon + 1, spans.data() + spans.size(), to);
            if (r.ec == std::errc() && r.ptr == spans.data() + spans.size() && to < last)
                rewritten.replace(begin + colon + 1, end - begin - colon - 1, std::to_string(last));
        }
        // A row written as one empty tag is opened, to be closed after the cells.
        selfClosing_ = rewritten.size() >= 2 && rewritten[rewritten.size() - 2] == '/';
        if (selfClosing_)
            rewritten.erase(rewritten.size() - 2, 1);
        Rewrite(rewritten);
    }

    void StartCell(const char **attributes) {
        const std::size_t column = CellColumnOf(attributes, nextColumn_);
        nextColumn_ = column + 1;
        inCell_ = true;
        cellHolds_ = false;
        const char *style = FindAttribute(attributes, "s");
        cellStyle_ = style ? style : "";
        const std::uint64_t at = xml_->ByteIndex();
        if (added_ < row_.cells.size() && row_.cells[added_].column <= column)
            Put(at);
        while (added_ < row_.cells.size() && row_.cells[added_].column < column)
            Insert(row_.cells[added_++], "");
        if (added_ < row_.cells.size() && row_.cells[added_].column == column) {
            // The run's cell in place of this one, which is skipped.
            Insert(row_.cells[added_++], cellStyle_);
            skipping_ = true;
        }
    }

    void EndCell(std::uint64_t end) {
        inCell_ = false;
        if (skipping_) {
            Drop(end);
            skipping_ = false;
        } else if (cellHolds_) {
            headStyle_ = cellStyle_;
        }
    }

    void EndRow() {
        Put(xml_->ByteIndex());
        while (added_ < row_.cells.size())
            Insert(row_.cells[added_++], "");
        if (selfClosing_)
            Write("</" + prefix_ + "row>");
        active_ = false;
        Fetch();
    }

    // A cell of the run; `style`, the style of the cell it replaces.
    void Insert(const AddedCell &added, const std::string &style) {
        if (!Makes(added.cell) && style.empty())
            return;
        cell_.clear();
        const bool head = row_.header && added.cell.kind != TableCell::Number && style.empty();
        AppendCell(cell_, prefix_, CellName(added.column, sheetRow_), added.cell,
                   head ? headStyle_ : style, numberStyle_);
        Write(cell_);
    }

    void Fetch() {
        pending_ = next_(row_);
        // By column, each once: a cell has one place in its row.
        std::stable_sort(
            row_.cells.begin(), row_.cells.end(),
            [](const AddedCell &a, const AddedCell &b) { return a.column < b.column; });
        row_.cells.erase(std::unique(row_.cells.begin(), row_.cells.end(),
                                     [](const AddedCell &a, const AddedCell &b) {
                                         return a.column == b.column;
                                     }),
                         row_.cells.end());
    }

    void Write(std::string_view bytes) {
        if (error_.empty() && !sink_(bytes.data(), bytes.size())) {
            error_ = "the worksheet cannot be written";
            xml_->Fail(error_);
        }
    }
    // The sheet's bytes up to `at` written, or dropped.
    void Put(std::uint64_t at) {
        if (at <= base_)
            return;
        Write(std::string_view(window_).substr(head_, at - base_));
        Drop(at);
    }
    void Drop(std::uint64_t at) {
        if (at <= base_)
            return;
        head_ += at - base_;
        base_ = at;
    }

    NextRow next_;
    Sink sink_;
    int numberStyle_;
    Extent extent_;
    XmlHandlers handlers_;
    std::unique_ptr<XmlStream> xml_;
    std::string window_; // the bytes from base_ on, from head_
    std::size_t head_ = 0;
    std::uint64_t base_ = 0; // the first byte not yet written or dropped
    bool skipping_ = false;  // in a cell being replaced
    int depth_ = 0;
    bool inSheetData_ = false;
    std::uint64_t sheetRow_ = 0;
    AddedRow row_;         // the next row with cells of the run
    bool pending_ = false; // row_ is one
    bool active_ = false;  // in it
    bool selfClosing_ = false;
    std::size_t added_ = 0;      // row_'s cells written so far
    std::size_t nextColumn_ = 0; // of a cell without a reference
    std::string prefix_;
    std::string headStyle_; // the style of the row's last cell with content
    bool inCell_ = false;
    bool cellHolds_ = false;
    std::string cellStyle_;
    std::string cell_;
    std::string error_;
};

// A scratch file beside the output, on the disk the user chose, that has no
// name (or loses it at once): nothing is left behind however the run ends.
std::FILE *Scratch(const std::string &folder) {
    int fd = -1;
#ifdef O_TMPFILE
    fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd < 0) {
        std::string path = folder + "/.kesit-XXXXXX";
        fd = mkstemp(path.data());
        if (fd >= 0)
            unlink(path.c_str());
    }
    if (fd < 0)
        return nullptr;
    std::FILE *file = fdopen(fd, "w+b");
    if (!file)
        close(fd);
    return file;
}

// The run's cells, row by row, in a scratch file until the package is
// written: a row's number, whether it is the header, its cells (a column,
// a kind, then a number or a text).
class RowSpool {
  public:
    ~RowSpool() {
        if (file_)
            std::fclose(file_);
    }
    bool Open(const std::string &folder) {
        file_ = Scratch(folder);
        return file_ != nullptr;
    }
    bool Put(const AddedRow &row) {
        const std::uint8_t header = row.header;
        const auto count = static_cast<std::uint32_t>(row.cells.size());
        bool ok = Bytes(&row.row, sizeof row.row) && Bytes(&header, 1) && Bytes(&count, 4);
        for (const AddedCell &added : row.cells) {
            const auto column = static_cast<std::uint32_t>(added.column);
            const auto kind = static_cast<std::uint8_t>(added.cell.kind);
            const auto length = static_cast<std::uint32_t>(added.cell.text.size());
            ok = ok && Bytes(&column, 4) && Bytes(&kind, 1) &&
                 (added.cell.kind == TableCell::Number
                      ? Bytes(&added.cell.number, sizeof(double))
                      : Bytes(&length, 4) && Bytes(added.cell.text.data(), length));
        }
        return ok;
    }
    bool Rewind() { return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0; }
    // The next row; false at the end (or on a read error: Failed()).
    bool Take(AddedRow &row) {
        std::uint8_t header = 0;
        std::uint32_t count = 0;
        if (std::fread(&row.row, sizeof row.row, 1, file_) != 1)
            return false;
        failed_ = !(Read(&header, 1) && Read(&count, 4));
        row.header = header != 0;
        row.cells.resize(failed_ ? 0 : count);
        for (AddedCell &added : row.cells) {
            std::uint32_t column = 0, length = 0;
            std::uint8_t kind = 0;
            failed_ = failed_ || !(Read(&column, 4) && Read(&kind, 1));
            added.column = column;
            added.cell.kind = static_cast<TableCell::Kind>(kind);
            added.cell.text.clear();
            if (added.cell.kind == TableCell::Number) {
                failed_ = failed_ || !Read(&added.cell.number, sizeof(double));
                continue;
            }
            failed_ = failed_ || !Read(&length, 4);
            added.cell.text.resize(failed_ ? 0 : length);
            failed_ = failed_ || !Read(added.cell.text.data(), length);
        }
        return !failed_;
    }
    bool Failed() const { return failed_ || std::ferror(file_); }

  private:
    bool Bytes(const void *data, std::size_t size) {
        return size == 0 || std::fwrite(data, size, 1, file_) == 1;
    }
    bool Read(void *data, std::size_t size) {
        return size == 0 || std::fread(data, size, 1, file_) == 1;
    }
    std::FILE *file_ = nullptr;
    bool failed_ = false;
};

// The merged sheet, deflated as it is written into a scratch file, then
// given to libzip as deflated data with its sizes and checksum, which it
// copies as it copies the parts it keeps. Deflated here at zlib's default
// level, as spreadsheet programs deflate (libzip 1.7 deflates at the
// slowest, five times as long for a file a tenth smaller), and a tenth of
// the sheet's size on the disk meanwhile.
class DeflatedPart {
  public:
    // The error is made ready here, not in Open: a part given up before it
    // was opened (a workbook refused first) still finishes its error.
    DeflatedPart() { zip_error_init(&error_); }
    DeflatedPart(const DeflatedPart &) = delete;
    DeflatedPart &operator=(const DeflatedPart &) = delete;
    ~DeflatedPart() {
        if (started_)
            deflateEnd(&stream_);
        if (file_)
            std::fclose(file_);
        zip_error_fini(&error_);
    }

    bool Open(const std::string &folder) {
        file_ = Scratch(folder);
        if (!file_)
            return false;
        stream_ = z_stream();
        started_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                Z_DEFAULT_STRATEGY) == Z_OK;
        crc_ = crc32(0, nullptr, 0);
        return started_;
    }

    bool Write(const char *data, std::size_t size) {
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef *>(data), size);
        size_ += size;
        stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream_.avail_in = static_cast<uInt>(size);
        return Drain(Z_NO_FLUSH);
    }

    // The last bytes deflated, the file ready to be read from its start.
    bool Finish() {
        return Drain(Z_FINISH) && std::fflush(file_) == 0 && !std::ferror(file_) &&
               std::fseek(file_, 0, SEEK_SET) == 0;
    }

    zip_source_t *Source(zip_t *archive) {
        return zip_source_function(archive, &DeflatedPart::Call, this);
    }

  private:
    bool Drain(int flush) {
        do {
            stream_.next_out = out_;
            stream_.avail_out = sizeof out_;
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            const std::size_t made = sizeof out_ - stream_.avail_out;
            if (std::fwrite(out_, 1, made, file_) != made)
                return false;
            compressed_ += made;
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && stream_.avail_in > 0));
        return true;
    }

    static zip_int64_t Call(void *self, void *data, zip_uint64_t length, zip_source_cmd_t command) {
        auto *part = static_cast<DeflatedPart *>(self);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return std::fseek(part->file_, 0, SEEK_SET) == 0 ? 0 : -1;
        case ZIP_SOURCE_READ: {
            const std::size_t got = std::fread(data, 1, length, part->file_);
            if (got < length && std::ferror(part->file_)) {
                zip_error_set(&part->error_, ZIP_ER_READ, errno);
                return -1;
            }
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_STAT: {
            zip_stat_t *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &part->error_);
            if (!stat)
                return -1;
            zip_stat_init(stat);
            stat->size = part->size_;
            stat->comp_size = part->compressed_;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->crc = static_cast<zip_uint32_t>(part->crc_);
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part->error_, data, length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            zip_error_set(&part->error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    std::FILE *file_ = nullptr;
    z_stream stream_;
    bool started_ = false;
    uLong crc_ = 0;
    zip_uint64_t size_ = 0;
    zip_uint64_t compressed_ = 0;
    zip_error_t error_;
    Bytef out_[65536];
};

// `length` bytes of `fd` at `offset`, its file offset left where it was.
// Windows has no pread: the offset is moved for the read and put back.
zip_int64_t ReadAt(int fd, void *data, zip_uint64_t length, zip_uint64_t offset) {
#if defined(_WIN32)
    const __int64 was = _lseeki64(fd, 0, SEEK_CUR);
    if (was < 0 || _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0)
        return -1;
    const int got =
        _read(fd, data, static_cast<unsigned>(std::min<zip_uint64_t>(length, 1u << 30)));
    if (_lseeki64(fd, was, SEEK_SET) < 0)
        return -1;
    return got;
#else
    return pread(fd, data, length, static_cast<off_t>(offset));
#endif
}

// The package as libzip sees it: read from the input's file (by position,
// never moving the offset the reader's stream shares), written into the
// output's. libzip copies each part not replaced as it lies, compressed,
// with its own directory entry.
struct PackageFiles {
    int input = -1;
    zip_uint64_t inputSize = 0;
    zip_uint64_t readAt = 0;
    std::FILE *output = nullptr;
    zip_uint64_t outputEnd = 0;
    zip_error_t error;

    static zip_int64_t Call(void *self, void *data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<PackageFiles *>(self)->Do(data, length, command);
    }

    zip_int64_t Failed(int zipError) {
        zip_error_set(&error, zipError, errno);
        return -1;
    }

    zip_int64_t Do(void *data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            readAt = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_int64_t got = ReadAt(input, data, length, readAt);
            if (got < 0)
                return Failed(ZIP_ER_READ);
            readAt += static_cast<zip_uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error);
            if (!stat)
                return -1;
            zip_stat_init(stat);
            stat->size = inputSize;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at =
                zip_source_seek_compute_offset(readAt, inputSize, data, length, &error);
            if (at < 0)
                return -1;
            readAt = static_cast<zip_uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(readAt);
        case ZIP_SOURCE_BEGIN_WRITE:
            outputEnd = 0;
            return std::fseek(output, 0, SEEK_SET) == 0 ? 0 : Failed(ZIP_ER_SEEK);
        case ZIP_SOURCE_WRITE:
            if (std::fwrite(data, 1, length, output) != length)
                return Failed(ZIP_ER_WRITE);
            outputEnd = std::max(outputEnd, static_cast<zip_uint64_t>(ftello(output)));
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            const off_t now = ftello(output);
            const zip_int64_t at =
                now < 0 ? -1
                        : zip_source_seek_compute_offset(static_cast<zip_uint64_t>(now), outputEnd,
                                                         data, length, &error);
            if (at < 0 || fseeko(output, static_cast<off_t>(at), SEEK_SET) != 0)
                return Failed(ZIP_ER_SEEK);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t now = ftello(output);
            return now < 0 ? Failed(ZIP_ER_TELL) : static_cast<zip_int64_t>(now);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return std::fflush(output) == 0 && !std::ferror(output) ? 0 : Failed(ZIP_ER_WRITE);
        case ZIP_SOURCE_ROLLBACK_WRITE: // the caller gives the output up
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// What libzip says went wrong, or the system's reason.
std::string ZipProblem(zip_error_t *error) {
    const int system = zip_error_code_system(error);
    return zip_error_code_zip(error) == ZIP_ER_WRITE && system ? std::strerror(system)
                                                               : zip_error_strerror(error);
}

class WorkbookUpdater final : public TableOutput {
  public:
    WorkbookUpdater(const InputSource &in, const std::string &sheetPart, const std::string &path,
                    const std::string &shown)
        : sheetPart_(sheetPart), path_(path), shown_(shown), folder_(FolderOf(path)) {
        input_ = dup(fileno(in.file));
        if (input_ < 0)
            problem_ = std::string("the workbook cannot be read again: ") + std::strerror(errno);
        else if (!spool_.Open(folder_))
            problem_ = "no scratch file can be made in " + folder_ + ": " + std::strerror(errno);
    }
    ~WorkbookUpdater() override {
        if (input_ >= 0)
            close(input_);
    }

    void RawLine(std::string_view) override {}

    void InputRow(std::uint64_t row, const std::vector<std::size_t> &columns) override {
        pendingRow_ = row;
        columns_ = columns;
        expecting_ = true;
    }

    void Row(const std::vector<TableCell> &cells, bool header) override {
        if (!expecting_)
            return; // not a row of the sheet (nothing above the header is)
        expecting_ = false;
        row_.row = pendingRow_;
        row_.header = header;
        row_.cells.resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t column = columns_[i];
            row_.cells[i].column = column;
            row_.cells[i].cell = column < cells.size() ? cells[column] : TableCell();
            if (!Makes(row_.cells[i].cell))
                continue;
            if (column >= kSheetColumns && problem_.empty())
                problem_ = "the results would go beyond column XFD, the last a worksheet has; "
                           "write them as a CSV file";
            extent_.Add(row_.row, column);
        }
        if (problem_.empty() && !spool_.Put(row_))
            problem_ = "the results cannot be kept in a scratch file in " + folder_ + ": " +
                       std::strerror(errno);
    }

    bool Close(std::string &error) override {
        const std::string cannot = "cannot write the workbook " + shown_ + ": ";
        if (!problem_.empty()) {
            error = cannot + problem_;
            return false;
        }
        struct stat info;
        if (fstat(input_, &info) != 0) {
            error = cannot + std::strerror(errno);
            return false;
        }
        PackageFiles files;
        zip_error_init(&files.error);
        files.input = input_;
        files.inputSize = static_cast<zip_uint64_t>(info.st_size);
        files.output = std::fopen(path_.c_str(), "wb");
        if (!files.output) {
            error = cannot + std::strerror(errno);
            zip_error_fini(&files.error);
            return false;
        }
        bool written = Write(files, error);
        if (std::fclose(files.output) != 0 && written) {
            error = std::strerror(errno);
            written = false;
        }
        zip_error_fini(&files.error);
        if (written)
            written = ReadBack(error);
        if (!written)
            error = cannot + error;
        return written;
    }

  private:
    // The workbook written, read back before it takes the input's place:
    // a sheet the reader cannot read again, or without a row or a cell of
    // the run's, is given up and the input left as it was.
    bool ReadBack(std::string &error) {
        std::FILE *file = std::fopen(path_.c_str(), "rb");
        if (!file) {
            error = std::strerror(errno);
            return false;
        }
        std::string problem;
        bool there = spool_.Rewind();
        if (!there)
            problem = std::string("the results cannot be read back: ") + std::strerror(errno);
        else
            there = WrittenRowsAreThere(
                file, [this](AddedRow &row) { return spool_.Take(row); }, problem);
        std::fclose(file);
        if (there && spool_.Failed()) {
            there = false;
            problem = "the results cannot be read back from their scratch file";
        }
        if (!there)
            error = "it came out wrong and is not written (" + problem + ")";
        return there;
    }

    bool Write(PackageFiles &files, std::string &error) {
        zip_error_t openError;
        zip_error_init(&openError);
        zip_source_t *source = zip_source_function_create(&PackageFiles::Call, &files, &openError);
        zip_t *archive = source ? zip_open_from_source(source, 0, &openError) : nullptr;
        if (!archive) {
            error = "the workbook cannot be opened again: " + ZipProblem(&openError);
            if (source)
                zip_source_free(source);
            zip_error_fini(&openError);
            return false;
        }
        zip_error_fini(&openError);
        // What replaces the parts, held until the archive is written.
        std::string styles;
        DeflatedPart sheet;
        const bool ok = Replace(archive, styles, sheet, error);
        if (!ok) {
            zip_discard(archive);
            return false;
        }
        if (zip_close(archive) != 0) {
            error = ZipProblem(zip_get_error(archive));
            zip_discard(archive);
            return false;
        }
        return true;
    }

    // The styles (a number style added if need be) and the sheet, merged
    // into a scratch file, put in place of their parts.
    bool Replace(zip_t *archive, std::string &styles, DeflatedPart &merged, std::string &error) {
        // A macro-enabled workbook or a template says so in its content
        // types: copied as they are into a file named .xlsx, which is all
        // this program writes, Excel would refuse to open it.
        const zip_int64_t typesAt = zip_name_locate(archive, "[Content_Types].xml", 0);
        if (typesAt >= 0) {
            std::string types;
            if (!ReadWhole(archive, static_cast<zip_uint64_t>(typesAt), types, error)) {
                error = "its content types ([Content_Types].xml) cannot be read again";
                return false;
            }
            if (types.find("macroEnabled") != std::string::npos ||
                types.find("spreadsheetml.template.main") != std::string::npos) {
                error = "it is a macro-enabled workbook or a template (.xlsm, .xltx), which a "
                        "file named .xlsx cannot be; write its results as a table (-o "
                        "FILE.csv)";
                return false;
            }
        }
        int numberStyle = -1;
        const zip_int64_t stylesAt = zip_name_locate(archive, "xl/styles.xml", 0);
        if (stylesAt >= 0) {
            std::string original;
            if (!ReadWhole(archive, static_cast<zip_uint64_t>(stylesAt), original, error) ||
                !TwoDecimalStyle(original, numberStyle, styles, error))
                return false;
            if (!styles.empty() &&
                !Put(archive, static_cast<zip_uint64_t>(stylesAt),
                     zip_source_buffer(archive, styles.data(), styles.size(), 0), error))
                return false;
        }
        const zip_int64_t sheetAt = zip_name_locate(archive, sheetPart_.c_str(), 0);
        zip_file_t *sheet = sheetAt >= 0
                                ? zip_fopen_index(archive, static_cast<zip_uint64_t>(sheetAt), 0)
                                : nullptr;
        if (!sheet) {
            error = "its worksheet " + sheetPart_ + " cannot be read again";
            return false;
        }
        if (!merged.Open(folder_)) {
            zip_fclose(sheet);
            error = "no scratch file can be made in " + folder_ + ": " + std::strerror(errno);
            return false;
        }
        const bool ok = Merge(sheet, merged, numberStyle, error);
        zip_fclose(sheet);
        if (!ok || !Put(archive, static_cast<zip_uint64_t>(sheetAt), merged.Source(archive), error))
            return false;
        // Deflated data, copied as it is.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(sheetAt), ZIP_CM_DEFLATE,
                                     0) != 0) {
            error = ZipProblem(zip_get_error(archive));
            return false;
        }
        return true;
    }

    bool Merge(zip_file_t *sheet, DeflatedPart &merged, int numberStyle, std::string &error) {
        if (!spool_.Rewind()) {
            error = std::string("the results cannot be read back: ") + std::strerror(errno);
            return false;
        }
        bool written = true;
        SheetMerge merge(
            "the worksheet (" + sheetPart_ + ")",
            [this](AddedRow &row) { return spool_.Take(row); },
            [&](const char *bytes, std::size_t size) {
                written = merged.Write(bytes, size);
                return written;
            },
            numberStyle, extent_);
        std::vector<char> piece(kXmlPieceBytes);
        for (;;) {
            const zip_int64_t got = zip_fread(sheet, piece.data(), piece.size());
            if (got < 0) {
                error = "its worksheet " + sheetPart_ + " cannot be read again";
                return false;
            }
            if (!merge.Feed(piece.data(), static_cast<std::size_t>(got), got == 0)) {
                error = written ? merge.Error()
                                : "a scratch file in " + folder_ +
                                      " cannot be written: " + std::strerror(errno);
                return false;
            }
            if (got == 0)
                break;
        }
        if (spool_.Failed()) {
            error = "the results cannot be read back from their scratch file";
            return false;
        }
        if (!merged.Finish()) {
            error = "a scratch file in " + folder_ + " cannot be written: " + std::strerror(errno);
            return false;
        }
        return true;
    }

    // `source` in place of the part at `index`, with the part's time kept,
    // so that a run that changes nothing in it writes the same entry.
    static bool Put(zip_t *archive, zip_uint64_t index, zip_source_t *source, std::string &error) {
        zip_stat_t stat;
        const bool timed =
            zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME);
        if (!source || zip_file_replace(archive, index, source, 0) != 0) {
            if (source)
                zip_source_free(source);
            error = ZipProblem(zip_get_error(archive));
            return false;
        }
        if (timed)
            zip_file_set_mtime(archive, index, stat.mtime, 0);
        return true;
    }

    static bool ReadWhole(zip_t *archive, zip_uint64_t index, std::string &out,
                          std::string &error) {
        zip_file_t *file = zip_fopen_index(archive, index, 0);
        if (!file) {
            error = "its styles (xl/styles.xml) cannot be read again";
            return false;
        }
        char piece[65536];
        zip_int64_t got;
        while ((got = zip_fread(file, piece, sizeof piece)) > 0 && out.size() <= kMostStylesBytes)
            out.append(piece, static_cast<std::size_t>(got));
        zip_fclose(file);
        if (got < 0 || out.size() > kMostStylesBytes) {
            error = "its styles (xl/styles.xml) cannot be read again";
            return false;
        }
        return true;
    }

    std::string sheetPart_;
    std::string path_;
    std::string shown_;
    std::string folder_;
    int input_ = -1;
    RowSpool spool_;
    std::string problem_; // why the workbook cannot be written
    std::uint64_t pendingRow_ = 0;
    std::vector<std::size_t> columns_;
    bool expecting_ = false;
    AddedRow row_;
    Extent extent_;
};

} // namespace

bool AddCellsToSheet(std::string_view sheet, const std::vector<AddedRow> &rows, int numberStyle,
                     std::string &out, std::string &error) {
    Extent extent;
    for (const AddedRow &row : rows)
        for (const AddedCell &added : row.cells)
            if (Makes(added.cell))
                extent.Add(row.row, added.column);
    std::size_t next = 0;
    out.clear();
    SheetMerge merge(
        "the worksheet",
        [&](AddedRow &row) {
            if (next == rows.size())
                return false;
            row = rows[next++];
            return true;
        },
        [&](const char *bytes, std::size_t size) {
            out.append(bytes, size);
            return true;
        },
        numberStyle, extent);
    for (std::size_t at = 0;; at += kXmlPieceBytes) {
        const std::size_t size = std::min(kXmlPieceBytes, sheet.size() - at);
        const bool last = at + size == sheet.size();
        if (!merge.Feed(sheet.data() + at, size, last)) {
            error = merge.Error();
            return false;
        }
        if (last)
            return true;
    }
}

bool WrittenRowsAreThere(std::FILE *written, const std::function<bool(AddedRow &)> &next,
                         std::string &problem) {
    WorkbookReader reader;
    if (!reader.Open(written, problem))
        return false;
    std::vector<Cell> row;
    std::uint64_t number = 0;
    bool haveRow = false;
    AddedRow added;
    while (next(added)) {
        const bool makes = std::any_of(added.cells.begin(), added.cells.end(),
                                       [](const AddedCell &a) { return Makes(a.cell); });
        if (!makes)
            continue; // a row of empty results need not be in the sheet
        // The rows between are the sheet's own (above the header, or
        // without a section).
        while (!(haveRow && number == added.row)) {
            haveRow = reader.Next(row, number);
            if (!haveRow) {
                problem = !reader.Error().empty()
                              ? "its worksheet cannot be read back (" + reader.Error() + ")"
                              : "row " + std::to_string(added.row) +
                                    " with its results is not in its worksheet";
                return false;
            }
        }
        haveRow = false; // a row of that number again is the next one
        // A row refused on reading back was refused on reading: it holds
        // what it held, and its results are the refusal's message.
        if (!reader.Refusal().empty())
            continue;
        for (const AddedCell &a : added.cells) {
            const Cell none;
            const Cell &cell = a.column < row.size() ? row[a.column] : none;
            const bool there = !Makes(a.cell) ? cell.kind == CellKind::Empty
                               : a.cell.kind == TableCell::Number
                                   ? cell.kind == CellKind::Number && cell.number == a.cell.number
                                   : cell.kind == CellKind::Text && !cell.text.empty();
            if (!there) {
                problem = "cell " + CellName(a.column, added.row) +
                          " does not hold what was written into it";
                return false;
            }
        }
    }
    if (!reader.Error().empty()) {
        problem = "its worksheet cannot be read back (" + reader.Error() + ")";
        return false;
    }
    return true;
}

bool TwoDecimalStyle(const std::string &styles, int &style, std::string &updated,
                     std::string &error) {
    style = -1;
    updated.clear();
    XmlHandlers handlers;
    XmlStream xml("the workbook's styles (xl/styles.xml)", handlers);
    // Built-in format 2 is "0.00"; a workbook may have its own with that code.
    std::vector<std::string> twoDecimals = {"2"};
    int depth = 0;
    bool inCellXfs = false, inXf = false, fits = false, empty = false;
    int count = 0, found = -1;
    std::uint64_t tagAt = 0, endAt = 0;
    std::size_t tagBytes = 0;
    const auto zeroOrNone = [](const char *value) {
        return !value || std::string_view(value) == "0";
    };
    handlers.start = [&](std::string_view name, const char **attributes) {
        ++depth;
        if (depth == 3 && name == "numFmt") {
            const char *id = FindAttribute(attributes, "numFmtId");
            const char *code = FindAttribute(attributes, "formatCode");
            if (id && code && std::string_view(code) == "0.00")
                twoDecimals.emplace_back(id);
        } else if (depth == 2 && name == "cellXfs") {
            inCellXfs = true;
            tagAt = xml.ByteIndex();
            tagBytes = xml.ByteCount();
        } else if (depth == 3 && inCellXfs && name == "xf") {
            inXf = true;
            const char *format = FindAttribute(attributes, "numFmtId");
            const char *apply = FindAttribute(attributes, "applyNumberFormat");
            fits = format &&
                   std::find(twoDecimals.begin(), twoDecimals.end(), format) != twoDecimals.end() &&
                   apply && (std::string_view(apply) == "1" || std::string_view(apply) == "true") &&
                   zeroOrNone(FindAttribute(attributes, "fontId")) &&
                   zeroOrNone(FindAttribute(attributes, "fillId")) &&
                   zeroOrNone(FindAttribute(attributes, "borderId")) &&
                   zeroOrNone(FindAttribute(attributes, "xfId"));
        } else if (depth == 4 && inXf) {
            fits = false; // an alignment or a protection: more than a format
        }
    };
    handlers.end = [&](std::string_view name) {
        if (depth == 3 && inXf && name == "xf") {
            if (fits && found < 0)
                found = count;
            ++count;
            inXf = false;
        } else if (depth == 2 && inCellXfs && name == "cellXfs") {
            inCellXfs = false;
            endAt = xml.ByteIndex();
            empty = xml.ByteCount() == 0;
        }
        --depth;
    };
    if (!xml.ParseAll(styles)) {
        error = xml.Error();
        return false;
    }
    if (found >= 0) {
        style = found;
        return true;
    }
    // Without a cell style to add to, a new first one would restyle every
    // cell that names none: the results then go without.
    if (count == 0 || empty || tagBytes == 0)
        return true;
    const std::string_view tag = std::string_view(styles).substr(tagAt, tagBytes);
    const std::string prefix = PrefixOf(tag);
    updated.reserve(styles.size() + 128);
    updated.append(styles, 0, tagAt);
    updated += WithValue(tag, "count", std::to_string(count + 1));
    updated.append(styles, tagAt + tagBytes, endAt - tagAt - tagBytes);
    updated += "<" + prefix +
               "xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
               "applyNumberFormat=\"1\"/>";
    updated.append(styles, endAt, std::string::npos);
    style = count;
    return true;
}

std::unique_ptr<TableOutput> WorkbookUpdate(const InputSource &in, const std::string &sheetPart,
                                            const std::string &path, const std::string &shown) {
    return std::make_unique<WorkbookUpdater>(in, sheetPart, path, shown);
}

#else

// This build has no zip or XML library: UpdatesInPlace() is false, and
// these are never reached with a workbook.
std::unique_ptr<TableOutput> WorkbookUpdate(const InputSource &, const std::string &,
                                            const std::string &path, const std::string &shown) {
    return WorkbookTable(path, shown);
}

bool AddCellsToSheet(std::string_view, const std::vector<AddedRow> &, int, std::string &,
                     std::string &error) {
    error = "this edition of Kesit writes no Excel workbooks";
    return false;
}

bool TwoDecimalStyle(const std::string &, int &style, std::string &updated, std::string &error) {
    style = -1;
    updated.clear();
    error = "this edition of Kesit writes no Excel workbooks";
    return false;
}

bool WrittenRowsAreThere(std::FILE *, const std::function<bool(AddedRow &)> &,
                         std::string &problem) {
    problem = "this edition of Kesit writes no Excel workbooks";
    return false;
}

#endif

} // namespace kesit
