#include "present/output_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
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

std::size_t LastSlash(const std::string &path) {
#if defined(_WIN32)
    return path.find_last_of("/\\");
#else
    return path.rfind('/');
#endif
}

std::string NameOf(const std::string &path) {
    const std::size_t slash = LastSlash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Problem(const std::string &what, int number) {
    return what + ": " + std::strerror(number);
}

// The temporary files not yet committed, for a signal's handler to remove:
// an interrupted run leaves no half-written file beside its target. Plain
// arrays and a flag, as a handler may touch nothing else.
struct Pending {
    char path[4096];
    volatile std::sig_atomic_t used;
};
Pending pending[4];

void Register(const std::string &path) {
    for (Pending &slot : pending)
        if (!slot.used && path.size() < sizeof slot.path) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.used = 1;
            return;
        }
}

void Unregister(const std::string &path) {
    for (Pending &slot : pending)
        if (slot.used && path == slot.path)
            slot.used = 0;
}

// Async-signal-safe: unlink() of the paths kept above, then the signal
// again at its default action (signal() and raise() are safe in a handler).
void RemovePendingAndDie(int signal) {
    for (Pending &slot : pending)
        if (slot.used) {
#if defined(_WIN32)
            _unlink(slot.path);
#else
            unlink(slot.path);
#endif
        }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = EACCES; // the usual reason: the target is open in another program
    return false;
}

void SyncFolder(const std::string &) {}

bool Writable(const std::string &path) { return _access(path.c_str(), 2) == 0; }
// Windows flushes a file to the disk only through a handle that may write.
int OpenToSync(const std::string &path) { return _open(path.c_str(), _O_RDWR | _O_BINARY); }
void CloseDescriptor(int fd) { _close(fd); }
std::FILE *StreamOf(int fd) { return _fdopen(fd, "wb"); }
int DescriptorOf(std::FILE *file) { return _fileno(file); }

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

bool Writable(const std::string &path) { return access(path.c_str(), W_OK) == 0; }
int OpenToSync(const std::string &path) { return open(path.c_str(), O_RDONLY); }
void CloseDescriptor(int fd) { close(fd); }
std::FILE *StreamOf(int fd) { return fdopen(fd, "wb"); }
int DescriptorOf(std::FILE *file) { return fileno(file); }

// The file a symbolic link names, followed to the end; the link itself
// when it names nothing that can be resolved.
std::string Resolved(const std::string &link) {
    if (char *resolved = realpath(link.c_str(), nullptr)) {
        std::string path = resolved;
        std::free(resolved);
        return path;
    }
    // A link to a file not yet made: the file it names is created, where
    // the old fopen() would have created it, and the link kept.
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = readlink(link.c_str(), text.data(), PATH_MAX);
    if (length <= 0)
        return link;
    std::string path(text.data(), static_cast<std::size_t>(length));
    if (path[0] != '/')
        path = FolderOf(link) + "/" + path;
    return path;
}

#endif

enum class Entry { Missing, Regular, Folder, Other };

// What is at `path`, symbolic links followed.
Entry EntryAt(const std::string &path) {
#if defined(_WIN32)
    struct _stat info;
    if (_stat(path.c_str(), &info) != 0)
        return Entry::Missing;
    const unsigned type = info.st_mode & _S_IFMT;
    return type == _S_IFREG ? Entry::Regular : type == _S_IFDIR ? Entry::Folder : Entry::Other;
#else
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return Entry::Missing;
    return S_ISREG(info.st_mode) ? Entry::Regular
           : S_ISDIR(info.st_mode) ? Entry::Folder
                                   : Entry::Other;
#endif
}

// Gives the new file the permissions and, where the user may, the owner
// and group the target has; for a new target, those a new file would get
// (mkstemp creates it readable by its owner alone).
void TakeMode(int fd, const std::string &target) {
    // The web edition's files live in the browser's memory or are node's:
    // left with the owner's read and write that mkstemp gives them.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    struct stat info;
    mode_t mode;
    if (stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
        // Only root may give a file away; a group the user is in is kept,
        // and otherwise the new file is the user's own, as a new one is.
        if (fchown(fd, info.st_uid, info.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), info.st_gid);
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

std::string FolderOf(const std::string &path) {
    const std::size_t slash = LastSlash(path);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool FileIdentity::operator==(const FileIdentity &other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

#if defined(_WIN32)
namespace {
template <typename Info> void Take(const Info &info, FileIdentity &identity) {
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    identity.size = static_cast<long long>(info.st_size);
    identity.seconds = static_cast<long long>(info.st_mtime);
    identity.nanoseconds = 0;
}
} // namespace
bool IdentityOf(const std::string &path, FileIdentity &identity) {
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0)
        return false;
    Take(info, identity);
    return true;
}
bool IdentityOf(std::FILE *file, FileIdentity &identity) {
    struct _stat64 info;
    if (!file || _fstat64(_fileno(file), &info) != 0)
        return false;
    Take(info, identity);
    return true;
}
#else
namespace {
void Take(const struct stat &info, FileIdentity &identity) {
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    identity.size = static_cast<long long>(info.st_size);
    identity.seconds = static_cast<long long>(info.st_mtim.tv_sec);
    identity.nanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
}
} // namespace
bool IdentityOf(const std::string &path, FileIdentity &identity) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    Take(info, identity);
    return true;
}
bool IdentityOf(std::FILE *file, FileIdentity &identity) {
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0)
        return false;
    Take(info, identity);
    return true;
}
#endif

std::string LockFileOf(const std::string &path) {
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    for (const std::string &lock : {".~lock." + name + "#", "~$" + name}) {
        const std::string beside =
            LastSlash(path) == std::string::npos ? lock : folder + "/" + lock;
        if (EntryAt(beside) != Entry::Missing)
            return beside;
    }
    return {};
}

AtomicOutput::~AtomicOutput() { Abandon(); }

bool AtomicOutput::ReplacesInput(std::FILE *input) {
    guarded_ = IdentityOf(input, input_);
    return guarded_;
}

bool AtomicOutput::Open(const std::string &target, std::string &error) {
    Abandon();
    shown_ = target;
    target_ = target;
    failed_ = false;
    direct_ = false;
    guarded_ = false;
#if !defined(_WIN32)
    // Through a link, the file it names is replaced, not the link.
    struct stat link;
    if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        target_ = Resolved(target);
#endif
    const Entry entry = EntryAt(target_);
    if (entry == Entry::Folder || entry == Entry::Other) {
        if (entry == Entry::Folder) {
            error = "cannot write " + target + ": it is a directory";
            return false;
        }
        // A device or a pipe is written as it is: a temporary file renamed
        // over /dev/null would replace the device with a file.
        file_ = std::fopen(target_.c_str(), "wb");
        if (!file_) {
            error = Problem("cannot write " + target, errno);
            return false;
        }
        temporary_ = target_;
        direct_ = true;
        return true;
    }
    // A file the user may not write stays so: renamed over, a read-only
    // file would be replaced where writing it in place was refused.
    if (entry == Entry::Regular && !Writable(target_)) {
        error = Problem("cannot write " + target, errno);
        return false;
    }
    const std::string folder = FolderOf(target_);
    std::string pattern = folder + "/." + NameOf(target_) + ".XXXXXX";
    int fd;
    {
        const SignalsHeld held;
        fd = CreateTemporary(pattern);
        if (fd >= 0)
            Register(pattern);
    }
    if (fd < 0) {
        error = Problem("cannot write " + target + " (no new file in " + folder + ")", errno);
        return false;
    }
    temporary_ = pattern;
    TakeMode(fd, target_);
    file_ = StreamOf(fd);
    if (!file_) {
        error = Problem("cannot write " + target, errno);
        CloseDescriptor(fd);
        Abandon();
        return false;
    }
    return true;
}

bool AtomicOutput::CloseFile(std::string &error) {
    if (!file_)
        return !failed_;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (flushed && closed)
        return true;
    failed_ = true;
    error = Problem("cannot write " + shown_, flushed ? closeError : flushError);
    return false;
}

bool AtomicOutput::Commit(std::string &error) {
    if (temporary_.empty()) {
        error = "cannot write " + shown_ + ": the output was given up";
        return false;
    }
    bool ok = true;
    if (file_) {
        // An error of an earlier write stays with the stream even when the
        // flush has nothing left to write.
        const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
        const bool synced = flushed && (direct_ || SyncToDisk(DescriptorOf(file_)));
        const int writeError = errno;
        const bool closed = std::fclose(file_) == 0;
        const int closeError = errno;
        file_ = nullptr;
        if (!flushed || !synced || !closed) {
            error =
                Problem("cannot write " + shown_, !flushed || !synced ? writeError : closeError);
            ok = false;
        }
    } else if (failed_) {
        error = "cannot write " + shown_;
        ok = false;
    } else if (!direct_) {
        // Written by name by a library: synced through a descriptor of our own.
        const int fd = OpenToSync(temporary_);
        if (fd < 0 || !SyncToDisk(fd)) {
            error = Problem("cannot write " + shown_, errno);
            ok = false;
        }
        if (fd >= 0)
            CloseDescriptor(fd);
    }
    // The input, saved by another program while the run read it, keeps
    // that save: results worked out from what it held before would replace
    // it.
    if (ok && guarded_) {
        FileIdentity now;
        if (!IdentityOf(target_, now) || now != input_) {
            error = "the input " + shown_ +
                    " changed while the run read it (another program saved it); it is left as "
                    "that program saved it and nothing was written: run again on what it holds "
                    "now";
            ok = false;
        }
    }
    if (ok && !direct_ && !Replace(temporary_, target_)) {
        error = Problem("cannot write " + shown_, errno);
        ok = false;
    }
    if (!ok) {
        Abandon();
        return false;
    }
    Unregister(temporary_);
    temporary_.clear();
    if (!direct_)
        SyncFolder(FolderOf(target_));
    return true;
}

void AtomicOutput::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        // What went into a device or a pipe cannot be taken back; a
        // temporary file can.
        if (!direct_)
            std::remove(temporary_.c_str());
        Unregister(temporary_);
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

bool IsSameFile(const std::string &input, std::FILE *output) {
#if defined(_WIN32)
    // No inode to compare, and an open stream has no path.
    (void)input;
    (void)output;
    return false;
#else
    const int fd = output ? fileno(output) : -1;
    struct stat out;
    if (fd < 0 || fstat(fd, &out) != 0 || !S_ISREG(out.st_mode))
        return false;
    struct stat in;
    const bool standard = input.empty() || input == "-";
    if ((standard ? fstat(STDIN_FILENO, &in) : stat(input.c_str(), &in)) != 0)
        return false;
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
#endif
}

void RemoveOutputsOnSignals() {
#if defined(SIGXFSZ)
    // Past a file-size limit (ulimit -f) a write fails with EFBIG, which is
    // reported and the output given up, rather than the process killed
    // with its temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    int signals[] = {
        SIGINT,
        SIGTERM,
#if defined(SIGHUP)
        SIGHUP,
#endif
#if defined(SIGPIPE)
        SIGPIPE,
#endif
    };
    for (int signal : signals)
        // nohup and a shell's background job ignore some: they stay ignored.
        if (std::signal(signal, RemovePendingAndDie) == SIG_IGN)
            std::signal(signal, SIG_IGN);
}

#if !defined(_WIN32)
SignalsHeld::SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_BLOCK, &set, &saved_);
}
SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
#endif

} // namespace kesit
