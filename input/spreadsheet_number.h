#pragma once

// A spreadsheet cell's number, read strictly: an optional sign, digits
// with at most one decimal mark, optionally grouped by thousands, and
// optionally an exponent ("1,5E+03"). What cannot be read so, or could be
// read two ways, is said, never guessed. (A typed field in the window, and
// the headerless lines of kesit-calc, are read as the window reads them;
// this is for spreadsheets only.)

#include <string>
#include <string_view>

namespace kesit {

// The decimal mark a file's numbers use: its delimiter's locale says it
// (';' files write decimal commas), the user gives it, or the first cell
// that can be read only one way shows it; until then (Either) a cell must
// show it unambiguously.
enum class DecimalMark { Comma, Period, Either };

struct NumberReading {
    enum Kind {
        Number,     // `value` holds it
        Empty,      // nothing but spaces
        NotANumber, // `problem` says why
    } kind = Empty;
    double value = 0;
    // For NotANumber: why, as a code for the program and in words for the
    // person ("is not a number", "could be 1175 or 1.175 ...").
    enum Problem {
        NoProblem,
        Unreadable,       // not a number at all
        Ambiguous,        // a number, read two ways by the two decimal marks
        OutOfRange,       // beyond the range of a double
        PointInCommaFile, // a decimal point in a file of decimal commas ("69.25")
    } reason = NoProblem;
    std::string problem;
    // For Number: the cell itself shows the other mark separating
    // thousands ("1.234,50", "1.175.000" in a file of decimal commas).
    bool grouped = false;
};

// Reads `text` with the file's decimal mark. A mark that separates groups
// of exactly three digits after a first group of one to three digits not
// starting with 0 is a thousands separator when it is not the file's
// decimal mark: "1.234,56" is 1234.56 and "1.175.000" 1175000 in a file of
// decimal commas. One decimal mark holds for the whole file, so there a
// period that cannot separate thousands ("69.25", "0.125", "3.5") is
// refused (PointInCommaFile), and a lone period before three digits
// ("69.250": 69250 or 69,25) is refused as Ambiguous unless
// `periodsGroup`: a cell of the file read before it grouped thousands with
// periods (`grouped`), or the user named the decimal comma, so that a
// period can only group. A file of decimal points reads a lone comma that
// cannot separate thousands as a decimal comma ("7,5"). Values beyond the
// range of a double are refused; values below it are 0.
NumberReading ReadSpreadsheetNumber(std::string_view text, DecimalMark mark,
                                    bool periodsGroup = false);

} // namespace kesit
