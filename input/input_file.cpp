#include "input/input_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "input/workbook.h"

namespace kesit {

namespace {

constexpr const char *kNoSections = "no sections in the input";
constexpr const char *kExcel97 =
    "an Excel 97-2003 workbook (.xls) cannot be read: save it as .xlsx or as CSV UTF-8";

// Reads the rest of `file` after `prefix` into `out`.
void ReadAll(std::FILE *file, std::string &out) {
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, got);
}

// Tells the kind of input from `source.prefix`, the first bytes read.
bool Classify(InputSource &source, std::string &error) {
    if (source.prefix.empty()) {
        error = kNoSections;
        return false;
    }
    switch (SniffContainer(source.prefix)) {
    case ContainerKind::Excel97:
        error = kExcel97;
        return false;
    case ContainerKind::Zip:
        source.workbook = true;
        source.bytes = std::move(source.prefix);
        source.prefix.clear();
        if (source.file)
            ReadAll(source.file, source.bytes);
        return true;
    case ContainerKind::Text:
        break;
    }
    return true;
}

} // namespace

InputSource::~InputSource() {
    if (ownsFile && file)
        std::fclose(file);
}

bool OpenInput(const std::string &path, InputSource &source, std::string &error) {
    const bool standard = path.empty() || path == "-";
    source.name = standard ? "standard input" : path;
    if (standard) {
        source.file = stdin;
    } else {
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            error = path + " is a directory, not a file of sections";
            return false;
        }
        source.file = std::fopen(path.c_str(), "rb");
        if (!source.file) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        source.ownsFile = true;
    }
    return SniffInput(source, error);
}

bool SniffInput(InputSource &source, std::string &error) {
    // The first bytes say what it is: a zip archive (an .xlsx), an OLE
    // compound file (an .xls), or text.
    char first[8];
    const std::size_t got = source.file ? std::fread(first, 1, sizeof first, source.file) : 0;
    source.prefix.assign(first, got);
    return Classify(source, error);
}

bool InputFromBytes(std::string bytes, InputSource &source, std::string &error) {
    source.name = "input";
    source.prefix = std::move(bytes);
    return Classify(source, error);
}

} // namespace kesit
