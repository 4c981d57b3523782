#include "cli/command.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "input/input_file.h"
#include "input/section_reader.h"
#include "input/spreadsheet_number.h"
#include "input/workbook.h"
#include "kesit_version.h"
#include "options/options.h"
#include "present/output_file.h"
#include "present/section_stream.h"
#include "present/workbook_update.h"

namespace kesit {

namespace {

// The help is held in two texts because OptionsHelp's list is printed between them; the blank line
// ending this one and the one opening kExitStatus set that list apart.
const char kAbout[] =
    "Usage: kesit-calc [OPTION]... FCD FYD COVER BW D BT DT MG MQ ME MW\n"
    "  or:  kesit-calc [OPTION]... [FILE]\n"
    "Size the bending reinforcement of reinforced-concrete beam sections.\n"
    "\n"
    "Strengths in kg/cm2, lengths in cm, moments in t*cm; BT and DT are the\n"
    "flange width and thickness (0 for a rectangle). With eleven arguments,\n"
    "prints one answer: Ast;Asb (cm2), \"Datada Hata Var\" (Fcd, Fyd, Bw or D\n"
    "is zero) or a floating-point fault. Otherwise reads the sections of FILE\n"
    "(standard input without one, or with -) and answers each, in order, as\n"
    "successive OK presses in one window: lines of eleven fields separated by\n"
    "\";\" in the same order, or a table: a CSV file or an Excel workbook (.xlsx)\n"
    "whose header row, in its first 20 lines, names its columns (Fcd, Fyd,\n"
    "Cover or Pas Payi, Bw or b, D or h, Bt, Dt, Mg, Mq, Me, Mw, in any order,\n"
    "with units such as \"Fcd (MPa)\" or \"Mg [kNm]\"; a name column such as\n"
    "Kiris or Kiris No; a location column). A table comes back as the same\n"
    "table with the results in new columns (a workbook written as .xlsx, even\n"
    "into itself, keeps every other cell, sheet and style of it as they are);\n"
    "its numbers are read strictly (thousands separators, the file's decimal\n"
    "mark; a typo is an error for its row, never a guess), and text that is\n"
    "not UTF-8 is read as Windows-1254. Blank lines and lines whose first\n"
    "character other than spaces is \"#\" are skipped. In lines of eleven\n"
    "fields a comma is a decimal point. Options come before the numbers; put\n"
    "-- before them when the first is negative.\n"
    "\n";

const char kExitStatus[] =
    "\n"
    "Exit status: 0; 1 if an input row was malformed (its error is in the\n"
    "output); 2 on wrong usage, an input that cannot be read (a missing file,\n"
    "an .xls, a header that cannot be used) or holds no sections, an output\n"
    "that is the input (but for a workbook written into itself) or named with\n"
    "an extension this program writes no file of, a workbook written into\n"
    "itself that another program has open or saved during the run, or an\n"
    "output that could not be written (a full disk, a file-size limit): then\n"
    "no -o FILE is written or changed.\n";

const std::vector<Option> kOptions = {
    Option::Format,       Option::Detail,       Option::Output,     Option::Location,
    Option::MomentSigns,  Option::Diameters,    Option::ClearCover, Option::Stirrup,
    Option::Legs,         Option::StirrupSteel, Option::Shear,      Option::Aggregate,
    Option::SeismicClass, Option::Concrete,     Option::Steel,      Option::Delimiter,
    Option::DecimalMark,  Option::Encoding,     Option::Language,   Option::Threads,
    Option::Help,         Option::Version,
};

int Usage(std::FILE *messages, const std::string &problem) {
    std::fprintf(messages, "kesit-calc: %s\n", Visible(problem).c_str());
    std::fputs("Try 'kesit-calc --help' for more information.\n", messages);
    return 2;
}

// An input or an output that cannot be used: one line, nothing written.
int Refuse(const CommandStreams &streams, const std::string &problem) {
    std::fprintf(streams.messages, "kesit-calc: %s\n", Visible(problem).c_str());
    return kOutputNotWritten;
}

// What went to standard output must have been written: a full disk or a
// closed stream is an output not written (kOutputNotWritten), said on
// standard error, once (a run that gave up has said why).
int Finish(const CommandStreams &streams, int status) {
    // The flush comes first because the last block may still be in the buffer and its failure
    // shows only here. ferror also catches a write that failed earlier, after which a flush can
    // succeed. A run with malformed rows (status 1) on a full disk therefore ends as 2, while a
    // status already 2 passes without a second message.
    if ((std::fflush(streams.out) == 0 && !std::ferror(streams.out)) || status == kOutputNotWritten)
        return status;
    std::fprintf(streams.messages, "kesit-calc: cannot write standard output: %s\n",
                 std::strerror(errno));
    return kOutputNotWritten;
}

// Makes -o FILE the run's output when the run wrote it whole (exit status
// 0 or 1); otherwise it is given up and the old FILE stays. An input that
// cannot be used and an output that could not be written end alike: 2,
// nothing written.
static_assert(kOutputNotWritten == 2, "exit status 2 is the run that wrote nothing");
int Finish(AtomicOutput &file, const CommandStreams &streams, int status) {
    if (status == kOutputNotWritten) {
        file.Abandon();
        return status;
    }
    std::string error;
    if (!file.Commit(error)) {
        std::fprintf(streams.messages, "kesit-calc: %s\n", Visible(error).c_str());
        return kOutputNotWritten;
    }
    return status;
}

// What an output file's extension asks for; Unwritten: an extension this
// program writes no file of (-o kirisler.xlsm would be a CSV text under a
// workbook's name).
enum class OutputKind { AsToday, Workbook, Table, Json, Unwritten };

OutputKind KindOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return OutputKind::AsToday;
    std::string extension;
    for (char ch : path.substr(dot + 1))
        extension += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (extension == "xlsx")
        return OutputKind::Workbook;
    if (extension == "csv")
        return OutputKind::Table;
    if (extension == "json" || extension == "jsonl")
        return OutputKind::Json;
    if (extension == "txt" || extension == "tsv")
        return OutputKind::AsToday;
    return OutputKind::Unwritten;
}

// A lone operand that reads as a number is one of the eleven, not a file.
bool LooksLikeANumber(std::string_view operand) {
    // A reading refused as ambiguous still counts as a number, so such an operand gets the
    // question about a missing file rather than being opened as one.
    const NumberReading reading = ReadSpreadsheetNumber(operand, DecimalMark::Either);
    return reading.kind == NumberReading::Number || reading.reason == NumberReading::Ambiguous;
}

// What is wrong with the operands, if anything: neither eleven numbers nor
// one file, --shear without the numbers, a lone number.
std::string OperandProblem(const CommandLine &line) {
    const std::size_t operands = line.operands.size();
    const bool numbers = operands == kFieldCount;
    if (!numbers && operands > 1)
        return "expected eleven numbers, or one file to read (- for standard input); got " +
               std::to_string(operands) + " arguments";
    if (line.run.hasShear && !numbers)
        return std::string(kShearIsForArguments);
    if (operands == 1 && LooksLikeANumber(line.operands[0]))
        return "expected eleven numbers, found one; or is '" + std::string(line.operands[0]) +
               "' a file?";
    return {};
}

// An output that is the input would destroy it as the answers are
// written; only a workbook's results written into the workbook itself are
// safe (its package is written whole beside it and renamed over it), and
// that is known once the input is open. Gives why -o FILE is the input
// (empty: it is not); false with `refusal` when standard output is.
bool OutputIsInput(const CommandLine &line, const CommandStreams &streams,
                   std::string &outputIsInput, std::string &refusal) {
    const std::string path = line.operands.size() == 1 ? std::string(line.operands[0]) : "";
    const bool standardInput = path.empty() || path == "-";
    if (line.operands.size() == kFieldCount || (standardInput && streams.inBytes))
        return true;
    const std::string input =
        standardInput ? "the input (standard input is read from it)" : "the input " + path;
    if (!line.output.empty() && IsSameFile(path, line.output))
        outputIsInput =
            "the output " + line.output + " is " + input + ": write the answers to another file";
    if (line.output.empty() && streams.out == stdout && IsSameFile(path, streams.out)) {
        refusal = "standard output is " + input + ": write the answers to another file";
        return false;
    }
    return true;
}

// The input: the eleven arguments as the fields of line 1 (a table of them
// is written as lines of fields are, with ";"), or the file or standard
// input named.
bool OpenSource(const CommandLine &line, const CommandStreams &streams, RunOptions &options,
                InputSource &source, std::string &error) {
    if (line.operands.size() == kFieldCount) {
        InputFromFields(line.operands, source);
        options.delimiter = ';';
        return true;
    }
    const std::string path = line.operands.size() == 1 ? std::string(line.operands[0]) : "";
    const bool standardInput = path.empty() || path == "-";
    return standardInput && streams.inBytes ? InputFromBytes(*streams.inBytes, source, error)
                                            : OpenInput(path, source, error);
}

// Answers the sections of the command line's input into its output.
int Answer(CommandLine &line, const CommandStreams &streams) {
    RunOptions &options = line.run;
    std::string outputIsInput, error;
    if (!OutputIsInput(line, streams, outputIsInput, error))
        return Refuse(streams, error);
    if (!outputIsInput.empty() && KindOf(line.output) != OutputKind::Workbook)
        return Refuse(streams, outputIsInput);

    // What the output's name asks for.
    const OutputKind kind = line.output.empty() ? OutputKind::AsToday : KindOf(line.output);
    if (kind == OutputKind::Unwritten)
        return Refuse(streams, "the output " + line.output +
                                   " ends in an extension kesit-calc writes no file of: name it "
                                   ".xlsx (a workbook), .csv (a table), .json or .jsonl "
                                   "(records), .txt or .tsv; nothing written");
    if (kind == OutputKind::Workbook && !kWorkbooksBuiltIn)
        return Usage(streams.messages,
                     "this edition writes no Excel workbooks; write a table with -o FILE.csv");
    if (kind == OutputKind::Table)
        options.format = OutputFormat::Csv;
    if (kind == OutputKind::Json)
        options.format = OutputFormat::Json;

    InputSource source;
    if (!OpenSource(line, streams, options, source, error))
        return Refuse(streams, error);
    if (!outputIsInput.empty() && !UpdatesInPlace(source))
        return Refuse(streams, outputIsInput);
    // A workbook open in another program is saved there later, over what
    // this run writes into it, or this run's over its save: neither is
    // begun.
    if (!outputIsInput.empty())
        if (const std::string lock = LockFileOf(line.output); !lock.empty())
            return Refuse(streams, "the workbook is open in another program: " + lock +
                                       " (its lock file) is beside it; close it there and run "
                                       "again; nothing written");

    // -o FILE: a temporary file beside it, made FILE only when whole; into
    // a file, large blocks keep the speed (the buffer outlives the file).
    OutputTarget target;
    target.out = streams.out;
    const std::unique_ptr<char[]> buffer(new char[1 << 16]);
    AtomicOutput file;
    if (!line.output.empty()) {
        if (!file.Open(line.output, error))
            return Refuse(streams, error);
        // Written into itself: replaced only if no other program saved it
        // while it was read. From standard input the workbook read is a
        // copy of it: the file standard input is is the one to compare.
        const bool standardInput = line.operands.empty() || line.operands[0] == "-";
        if (!outputIsInput.empty() && !file.ReplacesInput(standardInput ? stdin : source.file))
            return Refuse(streams,
                          "cannot examine the input " + source.name + ": " + std::strerror(errno));
        target.name = line.output;
        if (kind == OutputKind::Workbook) {
            // libxlsxwriter writes the file by its name.
            if (!file.CloseFile(error))
                return Refuse(streams, error);
            target.workbook = file.TemporaryPath();
            target.out = nullptr;
        } else {
            target.out = file.File();
            std::setvbuf(target.out, buffer.get(), _IOFBF, 1 << 16);
        }
    }
    // Shear forces of the eleven arguments where no stirrups can be shown.
    if (line.operands.size() == kFieldCount && options.hasShear && !WantsDetail(options) &&
        options.format != OutputFormat::Csv && kind != OutputKind::Workbook)
        std::fprintf(streams.messages, "kesit-calc: %s\n", kStirrupsNeedDetail.data());
    const int status = ProcessInput(source, target, streams.messages, options);
    return line.output.empty() ? Finish(streams, status) : Finish(file, streams, status);
}

} // namespace

int RunKesitCalc(const std::vector<std::string_view> &arguments, const CommandStreams &streams) {
    try {
        CommandLine line;
        std::string problem;
        if (!ParseCommandLine(arguments, kOptions, line, problem))
            return Usage(streams.messages, problem);
        if (line.help) {
            std::fputs(kAbout, streams.out);
            std::fputs(OptionsHelp(kOptions).c_str(), streams.out);
            std::fputs(kExitStatus, streams.out);
            return Finish(streams, 0);
        }
        if (line.version) {
            std::fputs("kesit-calc " KESIT_VERSION "\n", streams.out);
            return Finish(streams, 0);
        }
        if (line.run.language.empty())
            line.run.language = std::string(streams.locale);
        problem = OperandProblem(line);
        if (!problem.empty())
            return Usage(streams.messages, problem);
        return Answer(line, streams);
    } catch (const std::exception &error) {
        // Nothing is committed: an -o FILE stays as it was.
        std::fprintf(streams.messages, "kesit-calc: %s\n", Visible(error.what()).c_str());
        return kOutputNotWritten;
    }
}

} // namespace kesit
