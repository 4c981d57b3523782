#include "present/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <random>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kesit {

namespace {

// The folder of `path`, for the temporary file beside it.
std::string FolderOf(const std::string &path) {
#if defined(_WIN32)
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string NameOf(const std::string &path) {
#if defined(_WIN32)
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Problem(const std::string &what, int number) {
    return what + ": " + std::strerror(number);
}

#if defined(_WIN32)

int CreateTemporary(std::string &pattern) {
    // pattern ends in XXXXXX: a random name, created only if new.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern.substr(0, pattern.size() - 6);
        for (int i = 0; i < 6; ++i)
            name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        const int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0666);
        if (fd >= 0) {
            pattern = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool SyncToDisk(int fd) { return _commit(fd) == 0; }

bool Replace(const std::string &from, const std::string &to) {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void SyncFolder(const std::string &) {}

#else

int CreateTemporary(std::string &pattern) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd >= 0)
        pattern.assign(name.data());
    return fd;
}

bool SyncToDisk(int fd) {
    // A file system that cannot sync (a pipe's, some virtual ones) has
    // nothing more to make durable.
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

bool Replace(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The rename itself lasts once the folder's entry is on the disk.
void SyncFolder(const std::string &folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

#endif

// Gives the new file the permissions the target has, or those a new file
// would get (mkstemp creates it readable by its owner alone).
void TakeMode(int fd, const std::string &target) {
#if !defined(_WIN32)
    struct stat info;
    mode_t mode;
    if (stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
#else
    (void)fd;
    (void)target;
#endif
}

} // namespace

AtomicOutput::~AtomicOutput() { Abandon(); }

bool AtomicOutput::Open(const std::string &target, std::string &error) {
    Abandon();
    target_ = target;
#if !defined(_WIN32)
    // Through a link, the file it names is replaced, not the link.
    struct stat link;
    if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *resolved = realpath(target.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    struct stat info;
    if (stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "cannot write " + target + ": it is a directory";
        return false;
    }
#endif
    const std::string folder = FolderOf(target_);
    std::string pattern = folder + "/." + NameOf(target_) + ".XXXXXX";
    const int fd = CreateTemporary(pattern);
    if (fd < 0) {
        error = Problem("cannot write " + target + " (no new file in " + folder + ")", errno);
        return false;
    }
    temporary_ = pattern;
    TakeMode(fd, target_);
#if defined(_WIN32)
    file_ = _fdopen(fd, "wb");
#else
    file_ = fdopen(fd, "wb");
#endif
    if (!file_) {
        error = Problem("cannot write " + target, errno);
#if defined(_WIN32)
        _close(fd);
#else
        close(fd);
#endif
        Abandon();
        return false;
    }
    failed_ = false;
    return true;
}

bool AtomicOutput::CloseFile(std::string &error) {
    if (!file_)
        return !failed_;
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (flushed && closed)
        return true;
    failed_ = true;
    error = Problem("cannot write " + target_, flushed ? closeError : flushError);
    return false;
}

bool AtomicOutput::Commit(std::string &error) {
    if (temporary_.empty()) {
        error = "cannot write " + target_ + ": the output was given up";
        return false;
    }
    bool ok = true;
    if (file_) {
        const bool flushed = std::fflush(file_) == 0;
#if defined(_WIN32)
        const bool synced = flushed && SyncToDisk(_fileno(file_));
#else
        const bool synced = flushed && SyncToDisk(fileno(file_));
#endif
        const int writeError = errno;
        const bool closed = std::fclose(file_) == 0;
        const int closeError = errno;
        file_ = nullptr;
        if (!flushed || !synced || !closed) {
            error =
                Problem("cannot write " + target_, !flushed || !synced ? writeError : closeError);
            ok = false;
        }
    } else if (failed_) {
        error = "cannot write " + target_;
        ok = false;
    } else {
        // Written by name by a library: synced through a descriptor of our own.
#if defined(_WIN32)
        const int fd = _open(temporary_.c_str(), _O_RDONLY | _O_BINARY);
#else
        const int fd = open(temporary_.c_str(), O_RDONLY);
#endif
        if (fd < 0 || !SyncToDisk(fd)) {
            error = Problem("cannot write " + target_, errno);
            ok = false;
        }
        if (fd >= 0) {
#if defined(_WIN32)
            _close(fd);
#else
            close(fd);
#endif
        }
    }
    if (ok && !Replace(temporary_, target_)) {
        error = Problem("cannot write " + target_, errno);
        ok = false;
    }
    if (!ok) {
        Abandon();
        return false;
    }
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return true;
}

void AtomicOutput::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

bool IsSameFile(const std::string &input, const std::string &output) {
#if defined(_WIN32)
    // Windows has no inode a stat gives: the full paths are compared.
    if (input.empty() || input == "-")
        return false;
    char a[_MAX_PATH], b[_MAX_PATH];
    if (!_fullpath(a, input.c_str(), sizeof a) || !_fullpath(b, output.c_str(), sizeof b))
        return false;
    return _stricmp(a, b) == 0;
#else
    struct stat out;
    if (stat(output.c_str(), &out) != 0)
        return false;
    struct stat in;
    const bool standard = input.empty() || input == "-";
    if ((standard ? fstat(STDIN_FILENO, &in) : stat(input.c_str(), &in)) != 0)
        return false;
    // Only a regular file can be both: /dev/null as input and output is not
    // one file read and overwritten.
    return S_ISREG(in.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
#endif
}

} // namespace kesit
