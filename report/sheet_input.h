#pragma once

// kesit-report's input as the sections of its sheet. The sheet goes over
// its sections more than once (the summary, the pages; counted, then
// written), and each time the input is read again rather than held: the
// memory is the same for ten beams or a hundred thousand. Standard input
// that cannot be read twice (a pipe, a terminal) is kept in an unnamed
// temporary file, gone when the program ends.

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "options/options.h"
#include "report/calculation_sheet.h"

namespace kesit {

class InputSections : public SheetSections {
  public:
    explicit InputSections(const RunOptions &run) : run_(run) {}
    ~InputSections() override;
    InputSections(const InputSections &) = delete;
    InputSections &operator=(const InputSections &) = delete;

    // Opens `path` (empty or "-": standard input). False with the one line
    // kesit-calc gives for an input it cannot read.
    bool Open(const std::string &path, std::string &error);
    // Or the one section a program's arguments give, its field texts.
    void Given(const std::vector<std::string_view> &fields);
    // The first reading: the header checked, the sections counted, each
    // row that cannot be read told on `messages`. False with `error` when
    // the input cannot be used at all (a header that cannot be used).
    bool Survey(std::FILE *messages, std::string &error);

    bool AnyMalformed() const { return count_ != readable_; }
    // The first text above a table's header (a project's title), UTF-8.
    const std::string &TitleAbove() const { return title_; }

    std::size_t Count() const override { return count_; }
    std::size_t Readable() const override { return readable_; }
    // Reads the input again; false when it no longer gives what the survey
    // saw (the file changed meanwhile).
    bool ForEach(const std::function<void(const SheetSection &)> &visit,
                 std::string &error) override;

  private:
    // Reads the input from its start with `body`, which reads its records
    // and says what was wrong with them (false, `error`).
    bool Read(const std::function<bool(SectionReader &, std::string &)> &body, std::string &error);
    bool Unchanged() const;

    RunOptions run_;
    std::string name_; // as messages name the input
    bool given_ = false;
    std::vector<std::string> fields_; // given: the section's field texts
    int fd_ = -1;                     // read again from `start_` for every pass
    off_t start_ = 0;
    // What the file was when opened: a file rewritten meanwhile is no
    // longer the input the pages were counted from.
    off_t size_ = 0;
    long long modified_ = 0; // nanoseconds
    std::size_t count_ = 0;
    std::size_t readable_ = 0;
    std::string title_;
};

} // namespace kesit
