// kesit-calc on several threads: every answer, message and exit status the
// same as on one, in the same order, for tables whose beams' rows lie apart,
// fall short, disagree or are pushed out by the bound on rows held, among
// unreadable rows and sections on their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "present/section_stream.h"
#include "run/beam_stream.h"

namespace {

struct Answers {
    int status = -1;
    std::string out;
    std::string messages;
    bool operator==(const Answers &other) const {
        return status == other.status && out == other.out && messages == other.messages;
    }
};

std::string Contents(std::FILE *file) {
    std::string text;
    std::rewind(file);
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    return text;
}

// kesit-calc over `input` held in a file, as a file given to it is read
// (several threads only design what is wholly at hand).
Answers Calc(const std::string &input, kesit::RunOptions options, std::size_t threads) {
    options.threads = threads;
    std::FILE *in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    std::FILE *out = std::tmpfile();
    std::FILE *messages = std::tmpfile();
    Answers run;
    run.status = kesit::ProcessInput(in, out, messages, options);
    run.out = Contents(out);
    run.messages = Contents(messages);
    std::fclose(in);
    std::fclose(out);
    std::fclose(messages);
    return run;
}

const char *kHeader = "Kiriş;Konum;Fcd;Fyd;Cover;Bw;D;Mg;Mq;Me;Vg;Vq;ln (m)\n";

// A storey's beams, their rows shuffled within a window so that beams
// interleave, with the cases a table meets among them.
std::string Building(unsigned seed, std::size_t beams) {
    std::mt19937 random(seed);
    const auto pick = [&](int least, int most) {
        return std::uniform_int_distribution<int>(least, most)(random);
    };
    std::vector<std::string> rows;
    for (std::size_t b = 0; b < beams; ++b) {
        const std::string name = "K" + std::to_string(b % (beams / 2 + 1));
        const std::string section = "170;3650;5;" + std::to_string(5 * pick(5, 8)) + ";" +
                                    std::to_string(10 * pick(4, 8)) + ";";
        const int m = pick(300, 2000);
        const std::string span = pick(0, 9) == 0 ? "" : std::to_string(pick(40, 75)) + ",0";
        const std::string ln = pick(0, 19) == 0 ? "5,0" : span; // some disagree
        rows.push_back(name + ";sol mesnet;" + section + std::to_string(m) + ";" +
                       std::to_string(m / 2) + ";" + std::to_string(m) + ";" +
                       std::to_string(pick(5, 25)) + ";" + std::to_string(pick(1, 9)) + ";" + span +
                       "\n");
        if (pick(0, 3) != 0)
            rows.push_back(name + ";açıklık;" + section + std::to_string(m) + ";" +
                           std::to_string(m / 2) + ";0;;;\n");
        if (pick(0, 9) != 0) // some lack their right support
            rows.push_back(name + ";sağ mesnet;" + section + std::to_string(m + 100) + ";" +
                           std::to_string(m / 2) + ";" + std::to_string(m) + ";" +
                           std::to_string(pick(5, 25)) + ";" + std::to_string(pick(1, 9)) + ";" +
                           ln + "\n");
        if (pick(0, 29) == 0)
            rows.push_back("S" + std::to_string(b) + ";;" + section + "900;450;0;;;\n");
        if (pick(0, 49) == 0)
            rows.push_back(name + ";sol mesnet;170;3650\n"); // unreadable
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        std::swap(rows[i],
                  rows[std::min(rows.size() - 1, i + static_cast<std::size_t>(pick(0, 6)))]);
    std::string table = kHeader;
    for (const std::string &row : rows)
        table += row;
    return table;
}

kesit::RunOptions Format(kesit::OutputFormat format, bool detail) {
    kesit::RunOptions options;
    options.format = format;
    options.detail = detail;
    return options;
}

TEST(Threads, a_buildings_answers_are_those_of_one_thread) {
    const std::vector<kesit::RunOptions> forms = {
        Format(kesit::OutputFormat::Json, false), Format(kesit::OutputFormat::Plain, true),
        Format(kesit::OutputFormat::Plain, false),
        Format(kesit::OutputFormat::Csv, true), // a table: answered on one thread
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::string table = Building(seed, 1500);
        for (const kesit::RunOptions &options : forms) {
            const Answers one = Calc(table, options, 1);
            ASSERT_GT(one.out.size(), 20000u);
            for (std::size_t threads : {2u, 5u})
                EXPECT_TRUE(Calc(table, options, threads) == one)
                    << "seed " << seed << ", format " << static_cast<int>(options.format)
                    << ", detail " << options.detail << ", " << threads << " threads";
        }
    }
}

TEST(Threads, rows_apart_beyond_the_bound_lines_without_a_header_and_a_bad_header) {
    // K1's left support, then more open beams than may be held, then K1's
    // span and right support.
    std::string apart =
        std::string(kHeader) + "K1;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;5,4\n";
    for (std::size_t i = 0; i < kesit::kMostHeldRows + 10; ++i)
        apart += "X" + std::to_string(i) + ";sol mesnet;170;3650;5;30;60;1000;500;0;;;\n";
    apart += "K1;açıklık;170;3650;5;30;60;1200;600;0;;;\n"
             "K1;sağ mesnet;170;3650;5;30;60;1400;700;1500;12;6;\n";
    // The eleven values a line, some unreadable.
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += i % 97 == 0 ? "130;3650;3;30\n"
                             : "130;3650;3;30;60;0;0;" + std::to_string(500 + i) + ";800;0;0\n";
    // A second header no column of which is known, after sections.
    const std::string badHeader = std::string(kHeader) +
                                  "K1;sol mesnet;170;3650;5;30;60;1000;500;1500;10;5;5,4\n"
                                  "S1;;170;3650;5;30;60;1000;500;0;;;\n"
                                  "a;b;c\n1;2;3\n";
    for (const std::string *input : std::vector<const std::string *>{&apart, &lines, &badHeader})
        for (const kesit::RunOptions &options :
             {Format(kesit::OutputFormat::Json, false), Format(kesit::OutputFormat::Plain, true)}) {
            const Answers one = Calc(*input, options, 1);
            ASSERT_FALSE(one.out.empty());
            EXPECT_TRUE(Calc(*input, options, 3) == one)
                << input->substr(0, 60) << "\nformat " << static_cast<int>(options.format);
        }
}

} // namespace
