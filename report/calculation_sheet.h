#pragma once

// The calculation sheet: a PDF an engineer files with the project's
// calculation report. A4 portrait, in Turkish; a summary table when there
// is more than one section, then a page per section with its inputs,
// combinations, passes, the answer, the steel per face with its checks,
// the bars, the warnings and a drawing of the section to scale.

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/options.h"
#include "input/section_reader.h"
#include "input/section_result.h"
#include "present/numbers.h"

namespace kesit {

// One section of the sheet, as it was read and answered.
struct SheetSection {
    std::uint64_t line = 0; // input line; 0 for a section typed in the window
    bool hasId = false;
    std::string id; // the beam's name from the input
    bool malformed = false;
    std::string error;    // for a line that could not be read
    SectionResult result; // with its detail
    // The values as the user gave them, and the row's other columns; for
    // lines and the window (fromTable false) the values in the program's
    // units.
    EnteredRow entered;
};

struct SheetOptions {
    QDate date = QDate::currentDate();
    TitleBlock title;         // on every page
    NumberStyle numbers;      // a decimal comma unless asked otherwise
    bool summaryOnly = false; // the summary table alone
    int pageCount = 0;        // known already (counted), or 0: counted when written
    // Told as the sheet is laid out: sections done of all, and whether the
    // pages are being written (or only counted).
    std::function<void(std::size_t done, std::size_t total, bool writing)> progress;
};

// How many pages the sheet of `sections` has.
int CountSheetPages(const std::vector<SheetSection> &sections, const SheetOptions &options);

// Writes the sheet of `sections` to `path`. False with `error` when the
// file cannot be written.
bool WriteCalculationSheet(const QString &path, const std::vector<SheetSection> &sections,
                           const SheetOptions &options, QString *error);

// The sheet's date: today, or the day of SOURCE_DATE_EPOCH when it is set
// (the reproducible-builds convention), so that a sheet can be dated as of
// a given day.
QDate SheetDate();

} // namespace kesit
