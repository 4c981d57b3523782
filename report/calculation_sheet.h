#pragma once

// The calculation sheet: a PDF an engineer files with the project's
// calculation report. A4 portrait, in Turkish; a cover page with the
// design basis, the sections' pages and the signatures; a summary table
// when there is more than one section, then a page per section with its inputs,
// combinations, passes, the answer, the steel per face with its checks,
// the bars, the warnings and a drawing of the section to scale. What each
// page says is present/sheet_content.h's; here it is paginated and painted.

#include <QDate>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "options/options.h"
#include "present/numbers.h"
#include "present/sheet_content.h"

namespace kesit {

struct SheetOptions {
    QDate date = QDate::currentDate();
    TitleBlock title;        // on every page
    DetailOptions detailing; // the run's bar layout and seismic class, for the cover
    MomentSigns momentSigns = MomentSigns::Magnitudes; // how the moments were read, for the cover
    SheetContents contents;                            // learnt when the pages are counted
    NumberStyle numbers;                               // a decimal comma unless asked otherwise
    bool summaryOnly = false;                          // the summary table alone
    bool siUnits = false; // SI values beside the method's (kN, kN·m, MPa, mm²)
    int pageCount = 0;    // known already (counted), or 0: counted when written
    // Told as the sheet is laid out: sections done of all, and whether the
    // pages are being written (or only counted).
    std::function<void(std::size_t done, std::size_t total, bool writing)> progress;
};

// The sections of a sheet, in order. The sheet goes over them more than
// once (its summary, then its pages; counted, then written), one section
// at a time: a program with a large input reads it again for each pass
// instead of holding every section.
class SheetSections {
  public:
    virtual ~SheetSections() = default;
    // How many sections there are, and how many of them could be read.
    virtual std::size_t Count() const = 0;
    virtual std::size_t Readable() const = 0;
    // Gives every section to `visit`, in order. False with `error` when
    // they could not be given as before (the input changed, or could not
    // be read again): nothing laid out from them may be used.
    virtual bool ForEach(const std::function<void(const SheetSection &)> &visit,
                         std::string &error) = 0;
};

// Sections held in memory: the window's one section.
class SectionList : public SheetSections {
  public:
    explicit SectionList(std::vector<SheetSection> sections);
    std::size_t Count() const override { return sections_.size(); }
    std::size_t Readable() const override { return readable_; }
    bool ForEach(const std::function<void(const SheetSection &)> &visit,
                 std::string &error) override;

  private:
    std::vector<SheetSection> sections_;
    std::size_t readable_ = 0;
};

// How many pages the sheet of `sections` has; false with `error` when the
// sections could not be gone over.
bool CountSheetPages(SheetSections &sections, const SheetOptions &options, int &pages,
                     std::string &error, SheetContents *contents = nullptr);

// Writes the sheet of `sections` to `path`, whole or not at all: into a
// temporary file beside it, renamed over it only when every byte was
// written (present/output_file.h). False with `error` ("cannot write
// x.pdf: No space left on device"); `path` is then as it was.
bool WriteCalculationSheet(const std::string &path, SheetSections &sections,
                           const SheetOptions &options, std::string &error);
// The same for sections in memory (the window's), with the error as Qt's text.
bool WriteCalculationSheet(const QString &path, const std::vector<SheetSection> &sections,
                           const SheetOptions &options, QString *error);

// The sheet's date: today, or the day of SOURCE_DATE_EPOCH when it is set
// (the reproducible-builds convention), so that a sheet can be dated as of
// a given day.
QDate SheetDate();

} // namespace kesit
