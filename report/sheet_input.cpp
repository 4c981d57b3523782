/*
 * Turns the program's input into sheet sections that can be gone over repeatedly, by keeping a
 * descriptor (or the argument texts) rather than the sections. Input that cannot be rewound is
 * first spooled to a temporary file, so that every later pass starts with a seek to the same
 * offset. The order of calls matters: the input is opened or given first, then surveyed, which
 * records the count, size and modification time, and only then visited. Each visiting pass runs
 * the sections afresh and is accepted only if it still agrees with what the survey recorded.
 */
#include "report/sheet_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "input/input_file.h"
#include "run/beam_stream.h"
#include "run/section_run.h"

namespace kesit {

namespace {

// Seconds and nanoseconds in one number, so that two times compare with a single ==: 5 s and 20 ns
// give 5000000020. Whole seconds alone would miss a rewrite within the same second.
long long ModifiedNanoseconds(const struct stat &info) {
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// Standard input copied to an unnamed file in TMPDIR (or /tmp), so that it
// can be read as often as a file: the descriptor, or -1 with `error`.
int Spool(std::string &error) {
    // An empty TMPDIR counts as unset; otherwise the pattern would point into the root folder.
    const char *folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder && *folder ? folder : "/tmp") + "/kesit-report-input-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it gets a writable, null-terminated copy;
    // `pattern` stays intact for the message.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = "cannot keep standard input in " + pattern + ": " + std::strerror(errno);
        return -1;
    }
    // Unnamed from the start: gone when the program ends, however it ends.
    unlink(name.data());
    char buffer[65536];
    while (true) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input. The offset is left at the end of the copy; Read seeks back before using
        // it.
        if (got == 0)
            return fd;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = std::string("cannot read standard input: ") + std::strerror(errno);
            close(fd);
            return -1;
        }
        // write may take less than it was offered: of 65536 bytes it may take 40000, and the next
        // turn then offers the remaining 25536 from buffer + 40000.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                write(fd, buffer + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            if (put <= 0) {
                error = std::string("cannot keep standard input in a temporary file: ") +
                        std::strerror(put < 0 ? errno : ENOSPC);
                close(fd);
                return -1;
            }
            written += put;
        }
    }
}

} // namespace

// Closes only the descriptor this object owns, a duplicate or the spooled copy; standard input
// itself stays open.
InputSections::~InputSections() {
    if (fd_ >= 0)
        close(fd_);
}

bool InputSections::Open(const std::string &path, std::string &error) {
    const bool standard = path.empty() || path == "-";
    if (standard) {
        name_ = "standard input";
        struct stat info;
        if (fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
            // Redirected from a file: read again from where it stood.
            start_ = lseek(STDIN_FILENO, 0, SEEK_CUR);
            fd_ = start_ < 0 ? -1 : dup(STDIN_FILENO);
        }
        // Reached with no descriptor for a pipe or a terminal, and also when the seek or dup above
        // failed. The spooled copy begins with the first byte read, hence a start of 0.
        if (fd_ < 0) {
            start_ = 0;
            fd_ = Spool(error);
            if (fd_ < 0)
                return false;
        }
        // What OpenInput says of standard input: empty, or an .xls.
        return Read(nullptr, error);
    }
    // A named file: kesit-calc's checks and messages, then its descriptor
    // kept, so that every pass reads the file that was opened.
    InputSource first;
    if (!OpenInput(path, first, error))
        return false;
    name_ = first.name;
    // The duplicate outlives `first`. It shares that stream's offset, wherever the checks left it,
    // which does no harm because Read seeks to `start_`, still 0 here.
    fd_ = dup(fileno(first.file));
    if (fd_ < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Copies the texts, so that later passes don't depend on the caller's views. No descriptor is
// opened: `fd_` stays -1, and Read and Unchanged branch on `given_` before using it.
void InputSections::Given(const std::vector<std::string_view> &fields) {
    given_ = true;
    fields_.assign(fields.begin(), fields.end());
    name_ = "the arguments";
}

bool InputSections::Unchanged() const {
    if (given_)
        return true;
    struct stat info;
    if (fstat(fd_, &info) != 0)
        return false;
    // Size and time are compared for regular files only; anything else passes here and is held to
    // the section count alone.
    return !S_ISREG(info.st_mode) ||
           (info.st_size == size_ && ModifiedNanoseconds(info) == modified_);
}

// One pass over the input. Passes must not be nested: the duplicated descriptors share one file
// offset, so a second Read started inside `body` would move the first one's position.
bool InputSections::Read(const std::function<bool(SectionReader &, std::string &)> &body,
                         std::string &error) {
    InputSource source;
    if (given_) {
        InputFromFields(std::vector<std::string_view>(fields_.begin(), fields_.end()), source);
    } else {
        if (lseek(fd_, start_, SEEK_SET) < 0) {
            error = "cannot read " + name_ + " again: " + std::strerror(errno);
            return false;
        }
        source.name = name_;
        const int copy = dup(fd_); // shares the offset just set; closed with the source
        source.file = copy < 0 ? nullptr : fdopen(copy, "rb");
        if (!source.file) {
            if (copy >= 0)
                close(copy);
            error = "cannot read " + name_ + ": " + std::strerror(errno);
            return false;
        }
        source.ownsFile = true;
        if (!SniffInput(source, error))
            return false;
    }
    // Without a body the pass ends after the sniff; Open uses this to check standard input before
    // any record is read.
    if (!body)
        return true;
    SectionReader reader(source, ReaderOptionsOf(run_));
    if (!body(reader, error))
        return false;
    // A failed read can look like the end of the input to whoever consumes the stream, so it is
    // told apart here, before a shortened pass counts as complete. Argument fields have no stream
    // to ask.
    if (source.file && std::ferror(source.file)) {
        error = "cannot read " + name_ + ": " + std::strerror(errno);
        return false;
    }
    title_ = reader.TitleAbove();
    return true;
}

// Must run before ForEach, which compares its pass with the count, size and time set here. A
// header and three rows, one of them malformed, give a count of 3 with 2 readable.
bool InputSections::Survey(std::FILE *messages, std::string &error) {
    count_ = readable_ = 0;
    // The size and time the passes are compared with: those of the file
    // as it is read now.
    struct stat info;
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        size_ = info.st_size;
        modified_ = ModifiedNanoseconds(info);
    }
    // A reading pass alone: the records counted, those that cannot be read
    // said, nothing evaluated.
    return Read(
        [&](SectionReader &reader, std::string &problem) {
            // Keeps the note about the material options to one per survey, told at the first
            // record after the header.
            bool told = false;
            InputRecord record;
            while (reader.Next(record)) {
                if (record.kind == RecordKind::HeaderError) {
                    problem = record.error;
                    return false;
                }
                if (record.kind == RecordKind::Header)
                    continue;
                if (!told && reader.HasHeader()) {
                    told = true;
                    const std::string note = MaterialOptionNote(run_, reader.Layout());
                    if (!note.empty())
                        std::fprintf(messages, "kesit-report: note: %s\n", note.c_str());
                }
                ++count_;
                if (record.kind == RecordKind::Malformed)
                    std::fprintf(messages, "%s\n", record.error.c_str());
                else
                    ++readable_;
            }
            return true;
        },
        error);
}

bool InputSections::ForEach(const std::function<void(const SheetSection &)> &visit,
                            std::string &error) {
    const std::string changed = name_ + " changed while the sheet was made; no sheet written";
    std::size_t seen = 0;
    // The sections run as kesit-calc runs them: a table's beams grouped,
    // each row's page as its beam left it, the beam's page after its rows'.
    // Only the open beams' rows are held.
    SectionSink<SheetSection> sink;
    // Beams are grouped only when the table has both a name and a location column; a column index
    // of 0 is valid, a negative one means there is none.
    sink.groupsBeams = [](const SectionReader &reader) {
        return reader.HasHeader() && reader.Layout().nameColumn >= 0 &&
               reader.Layout().locationColumn >= 0;
    };
    sink.evaluation = [this](const InputRecord &record, const SectionReader &reader) {
        return EvaluationFor(run_, true, reader.Conversions(), &record);
    };
    // Fills what the record alone tells, so it also serves pages begun before their result is
    // known; `row` sets the result of those later.
    const auto page = [](const InputRecord &record, const SectionReader &reader) {
        SheetSection section;
        section.entered = RowAsEntered(record, reader);
        section.line = record.line;
        section.hasId = record.hasId;
        section.id = std::string(record.id);
        section.side = record.side;
        return section;
    };
    sink.begin = [&page](const InputRecord &record, const SectionReader &reader,
                         SectionResult *result) {
        SheetSection section = page(record, reader);
        // No result means the row could not be read: it still gets a page, carrying the error in
        // place of an answer.
        if (result) {
            section.result = std::move(*result);
        } else {
            section.malformed = true;
            section.error = record.error;
        }
        return section;
    };
    sink.beginLater = page;
    sink.row = [](SheetSection &section, const BeamRow &row, std::size_t) {
        section.result = row.result;
    };
    sink.beam = [](SheetSection &section, const BeamResult &beam, const BeamRows &rows,
                   std::size_t) {
        auto sheetBeam = std::make_shared<SheetBeam>();
        sheetBeam->result = beam;
        // A beam may lack some of its rows; an empty slot is skipped and its `has` flag is not
        // set.
        for (std::size_t slot = 0; slot < rows.size(); ++slot)
            if (rows[slot]) {
                sheetBeam->has[slot] = true;
                sheetBeam->rows[slot] = rows[slot]->result;
                sheetBeam->lines[slot] = rows[slot]->line;
            }
        section.hasId = true;
        section.id = beam.name;
        section.beam = std::move(sheetBeam);
    };
    sink.give = [&](SheetSection &section) {
        visit(section);
        return true;
    };
    const bool read = Read(
        [&](SectionReader &reader, std::string &problem) {
            const RunSummary run = ForEachSection(reader, run_, sink);
            seen = run.sections;
            if (run.end == RunSummary::InputUnusable) {
                problem = run.error;
                return false;
            }
            return true;
        },
        error);
    // Checked after the pass, so that a change made during it is caught too. If the survey counted
    // 12 sections and this pass ran 11, it fails even though each row was read without error.
    if (!read || seen != count_ || !Unchanged()) {
        // Read's own message is kept when the pass failed on an unchanged file; in the other cases
        // the change is the better explanation and replaces it.
        if (read || !Unchanged())
            error = changed;
        return false;
    }
    return true;
}

} // namespace kesit
