#include "input/input_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#if KESIT_WITH_WORKBOOKS
#include <unistd.h>
#endif

#include "input/workbook.h"

namespace kesit {

namespace {

constexpr const char *kNoSections = "no sections in the input";
constexpr const char *kExcel97 =
    "an Excel 97-2003 workbook (.xls) cannot be read: save it as .xlsx or as CSV UTF-8";
constexpr const char *kEncrypted =
    "the workbook is encrypted (it has a password to open), so it cannot be read: open it in "
    "Excel, remove the password to open, and save it as .xlsx or as CSV UTF-8";
// How much of an OLE compound file is looked through for the streams an
// encrypted workbook has.
constexpr std::size_t kMostCompoundBytes = 8u << 20;

// Whether the OLE compound file that `source` starts with is an encrypted
// Office workbook rather than an .xls: its start (and its first directory
// sector where the file can be sought) names the encrypted package.
bool EncryptedWorkbook(InputSource &source) {
    std::string bytes = source.prefix;
    if (source.file) {
        char buffer[65536];
        std::size_t got;
        while (bytes.size() < kMostCompoundBytes &&
               (got = std::fread(buffer, 1, sizeof buffer, source.file)) > 0)
            bytes.append(buffer, got);
    }
    if (NamesEncryptedPackage(bytes))
        return true;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    if (!source.file || !CompoundDirectory(bytes, offset, size) || offset < bytes.size() ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
        std::fseek(source.file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    std::string directory(size, '\0');
    directory.resize(std::fread(directory.data(), 1, size, source.file));
    return NamesEncryptedPackage(directory);
}

#if KESIT_WITH_WORKBOOKS
// libzip reads a zip from its directory at the end, seeking. A regular file
// named by the user is read where it lies; standard input, a pipe or bytes
// held in memory (the web page's) are copied, `prefix` and all, to a
// temporary file, unlinked at once so that nothing is left behind however
// the program ends. Every workbook is then read, and written back into,
// the same way.
bool SeekableWorkbook(InputSource &source, std::string &error) {
    struct stat info;
    if (source.file && source.ownsFile && fstat(fileno(source.file), &info) == 0 &&
        S_ISREG(info.st_mode)) {
        source.prefix.clear();
        return true;
    }
    const char *folder = std::getenv("TMPDIR");
    if (!folder || !*folder)
        folder = "/tmp";
    std::string path = std::string(folder) + "/kesit-workbook-XXXXXX";
    const int descriptor = mkstemp(path.data());
    std::FILE *spool = descriptor >= 0 ? fdopen(descriptor, "w+b") : nullptr;
    // In the web edition's memory file system a file unlinked while open
    // can no longer be read through a second descriptor: there it is
    // removed with the source instead.
#if defined(__EMSCRIPTEN__)
    if (descriptor >= 0)
        source.removeAtEnd = path;
#else
    if (descriptor >= 0)
        unlink(path.c_str());
#endif
    bool written = spool != nullptr;
    if (written) {
        written = std::fwrite(source.prefix.data(), 1, source.prefix.size(), spool) ==
                  source.prefix.size();
        char buffer[65536];
        std::size_t got;
        while (written && source.file &&
               (got = std::fread(buffer, 1, sizeof buffer, source.file)) > 0)
            written = std::fwrite(buffer, 1, got, spool) == got;
        written = written && !(source.file && std::ferror(source.file)) &&
                  std::fflush(spool) == 0 && std::fseek(spool, 0, SEEK_SET) == 0;
    }
    if (!written) {
        error = "cannot keep the workbook from " + source.name + " in a temporary file in " +
                folder + ": " + std::strerror(errno);
        if (spool)
            std::fclose(spool);
        else if (descriptor >= 0)
            close(descriptor);
        return false;
    }
    if (source.file && source.ownsFile)
        std::fclose(source.file);
    source.file = spool;
    source.ownsFile = true;
    source.prefix.clear();
    return true;
}
#endif

// Tells the kind of input from `source.prefix`, the first bytes read.
bool Classify(InputSource &source, std::string &error) {
    if (source.prefix.empty()) {
        error = kNoSections;
        return false;
    }
    switch (SniffContainer(source.prefix)) {
    case ContainerKind::Excel97:
        error = EncryptedWorkbook(source) ? kEncrypted : kExcel97;
        return false;
    case ContainerKind::Zip:
        source.workbook = true;
#if KESIT_WITH_WORKBOOKS
        return SeekableWorkbook(source, error);
#else
        source.bytes = std::move(source.prefix);
        source.prefix.clear();
        return true; // refused by the workbook reader, saying why
#endif
    case ContainerKind::Text:
        break;
    }
    return true;
}

} // namespace

InputSource::~InputSource() {
    if (ownsFile && file)
        std::fclose(file);
    if (!removeAtEnd.empty())
        std::remove(removeAtEnd.c_str());
}

bool WholeAtHand(const InputSource &source) {
    if (source.workbook || !source.file)
        return true;
    struct stat info;
    return fstat(fileno(source.file), &info) == 0 && S_ISREG(info.st_mode);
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

void InputFromFields(const std::vector<std::string_view> &fields, InputSource &source) {
    source.name = "the arguments";
    source.givenFields = true;
    source.fields.assign(fields.begin(), fields.end());
}

bool InputFromBytes(std::string bytes, InputSource &source, std::string &error) {
    source.name = "input";
    source.prefix = std::move(bytes);
    return Classify(source, error);
}

} // namespace kesit
