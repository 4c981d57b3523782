// kesit-calc: the section calculation from the command line, one section
// from the arguments or any number from standard input.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "input/options.h"
#include "kesit_version.h"
#include "present/section_stream.h"

namespace {

const char kAbout[] =
    "Usage: kesit-calc [OPTION]... FCD FYD COVER BW D BT DT MG MQ ME MW\n"
    "  or:  kesit-calc [OPTION]... < SECTIONS\n"
    "Size the bending reinforcement of reinforced-concrete beam sections.\n"
    "\n"
    "Strengths in kg/cm2, lengths in cm, moments in t*cm; BT and DT are the\n"
    "flange width and thickness (0 for a rectangle). With eleven arguments,\n"
    "prints one answer: Ast;Asb (cm2), \"Datada Hata Var\" (Fcd, Fyd, Bw or D\n"
    "is zero) or a floating-point fault. Without arguments, reads sections\n"
    "from standard input and answers each, in order, as successive OK presses\n"
    "in one window: lines of eleven fields separated by \";\" in the same order,\n"
    "or a spreadsheet (CSV) whose first row names its columns (Fcd, Fyd, Cover\n"
    "or Pas Payi, Bw, D, Bt, Dt, Mg, Mq, Me, Mw, in any order, with units such\n"
    "as \"Fcd (MPa)\" or \"Mg [kNm]\", and a name column id, name, beam, kiris or\n"
    "aks); a spreadsheet comes back as the same table with the results in new\n"
    "columns. Blank lines and lines whose first character other than spaces is\n"
    "\"#\" are skipped. A comma in a field is a decimal point. Options come\n"
    "before the numbers; put -- before them when the first is negative.\n"
    "\n";

const char kExitStatus[] =
    "\n"
    "Exit status: 0; 1 if an input line was malformed; 2 on wrong usage or a\n"
    "header that cannot be used (a missing column, an unknown unit).\n";

const std::vector<kesit::Option> kOptions = {
    kesit::Option::Format,      kesit::Option::Detail,       kesit::Option::Location,
    kesit::Option::Diameters,   kesit::Option::ClearCover,   kesit::Option::Stirrup,
    kesit::Option::Aggregate,   kesit::Option::SeismicClass, kesit::Option::Delimiter,
    kesit::Option::DecimalMark, kesit::Option::Help,         kesit::Option::Version,
};

int Usage(const char *problem) {
    if (problem)
        std::fprintf(stderr, "kesit-calc: %s\n", problem);
    std::fputs("Try 'kesit-calc --help' for more information.\n", stderr);
    return 2;
}

int Finish(int status) { return std::fflush(stdout) == 0 ? status : 1; }

} // namespace

int main(int argc, char **argv) {
    try {
        const std::vector<std::string_view> arguments(argv, argv + argc);
        kesit::CommandLine line;
        std::string problem;
        if (!kesit::ParseCommandLine(arguments, kOptions, line, problem))
            return Usage(problem.c_str());
        if (line.help) {
            std::fputs(kAbout, stdout);
            std::fputs(kesit::OptionsHelp(kOptions).c_str(), stdout);
            std::fputs(kExitStatus, stdout);
            return Finish(0);
        }
        if (line.version) {
            std::puts("kesit-calc " KESIT_VERSION);
            return Finish(0);
        }
        kesit::RunOptions &options = line.run;
        const std::size_t numbers = line.operands.size();
        if (numbers == 0) {
            static char inBuffer[1 << 16], outBuffer[1 << 16];
            std::setvbuf(stdin, inBuffer, _IOFBF, sizeof inBuffer);
            // At a terminal each answer shows as soon as its line is
            // entered; into a pipe or a file, large blocks keep the speed.
            if (isatty(fileno(stdout)))
                std::setvbuf(stdout, nullptr, _IOLBF, 0);
            else
                std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
            return Finish(kesit::ProcessInput(stdin, stdout, stderr, options));
        }
        if (numbers != kesit::kFieldCount) {
            std::fputs(kAbout, stderr);
            std::fputs(kesit::OptionsHelp(kOptions).c_str(), stderr);
            std::fputs(kExitStatus, stderr);
            return 2;
        }
        if (options.format == kesit::OutputFormat::Csv) {
            // The eleven arguments as a one-row table.
            std::string row;
            for (std::size_t i = 0; i < numbers; ++i)
                row += (i > 0 ? ";" : "") + std::string(line.operands[i]);
            std::FILE *in = fmemopen(row.data(), row.size(), "r");
            if (!in)
                return Usage("cannot read the arguments as a table");
            options.delimiter = ';';
            const int status = kesit::ProcessInput(in, stdout, stderr, options);
            std::fclose(in);
            return Finish(status);
        }
        // The eleven arguments are the fields of line 1.
        std::string_view fields[kesit::kFieldCount];
        for (std::size_t i = 0; i < kesit::kFieldCount; ++i)
            fields[i] = line.operands[i];
        const std::string answer = kesit::AnswerFields(fields, {1, {}, false}, options);
        std::fputs(answer.c_str(), stdout);
        if (answer.empty() || answer.back() != '\n')
            std::fputc('\n', stdout);
        return Finish(0);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kesit-calc: %s\n", error.what());
        return 1;
    }
}
