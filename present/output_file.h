#pragma once

// An output file written whole or not at all. Everything goes into a
// temporary file in the target's own folder, which is renamed over the
// target only when every write, the flush, fsync and the close succeeded;
// on any failure, or when the run gives up, the temporary file is removed
// and the old target stays as it was (git's index.lock, SQLite's journal).
// A reader of the target therefore sees the old file or the new one, never
// a fragment.

#include <csignal>
#include <cstdio>
#include <string>

namespace kesit {

// The exit status of a program whose output could not be written: nothing
// was changed, as with an input that cannot be used.
constexpr int kOutputNotWritten = 2;

// What tells one state of a file from another: which file it is (device
// and inode) and what was last written to it (its size and modification
// time, to the nanosecond).
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    long long size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
// The identity of the file at `path` (symbolic links followed), or of an
// open file; false when it cannot be examined.
bool IdentityOf(const std::string &path, FileIdentity &identity);
bool IdentityOf(std::FILE *file, FileIdentity &identity);

// The lock file another program keeps beside a workbook it has open:
// LibreOffice's ".~lock.NAME#", Excel's "~$NAME", as a path beside `path`;
// empty when there is none.
std::string LockFileOf(const std::string &path);

class AtomicOutput {
  public:
    AtomicOutput() = default;
    AtomicOutput(const AtomicOutput &) = delete;
    AtomicOutput &operator=(const AtomicOutput &) = delete;
    // Removes the temporary file unless the output was committed.
    ~AtomicOutput();

    // Creates the temporary file beside `target` (through a symbolic link,
    // beside the file it names), open for writing in binary, with the
    // target's permissions. A target that exists and is no regular file (a
    // device such as /dev/null, a named pipe) is opened and written as it
    // is: there is no file to replace. A target the user may not write is
    // refused, as writing it in place would be. False with `error`
    // ("cannot write sonuc.csv (no new file in .): Permission denied").
    bool Open(const std::string &target, std::string &error);

    // The temporary file. Libraries that write by name (the workbook and
    // PDF writers) take TemporaryPath() instead, after CloseFile().
    std::FILE *File() const { return file_; }
    const std::string &TemporaryPath() const { return temporary_; }
    // The target as it was given, for messages.
    const std::string &Target() const { return shown_; }
    // Closes File() so that a library can write the temporary file by its
    // name; false with `error` when the close failed.
    bool CloseFile(std::string &error);

    // Makes the output the target: flushes and closes File() if it is
    // open, forces the bytes to the disk, and renames the temporary file
    // over the target. False with `error` naming the target; the old
    // target is then untouched and the temporary file removed.
    bool Commit(std::string &error);
    // Gives up: the temporary file is removed, the target untouched.
    void Abandon();

    // The output replaces the input it is made from (a workbook's results
    // written into it): `input`, open for reading, is what the target holds
    // now. Commit() then replaces the target only if it is still that file,
    // as it was when the run read it (the same device and inode, size and
    // modification time to the nanosecond); otherwise another program saved
    // it during the run, and its save is kept: the commit is refused and the
    // temporary file removed. False when `input` cannot be examined.
    bool ReplacesInput(std::FILE *input);

  private:
    std::string shown_;     // the target as given
    std::string target_;    // where the output goes, symbolic links resolved
    std::string temporary_; // empty once committed or abandoned
    std::FILE *file_ = nullptr;
    bool failed_ = false;  // a close already failed
    bool direct_ = false;  // the target itself is written (a device, a pipe)
    bool guarded_ = false; // the target is the input, as `input_` found it
    FileIdentity input_;
};

// The folder of `path` ("." for a bare name), where a file beside it goes.
std::string FolderOf(const std::string &path);

// Whether `output` names the very file `input` is read from (the same
// device and inode; `input` empty or "-": standard input, also when it is
// redirected from that file). A file that does not exist yet is no input.
bool IsSameFile(const std::string &input, const std::string &output);
// The same for an output already open: standard output redirected to the
// input (`kesit-calc s.csv >> s.csv` would read its own answers).
bool IsSameFile(const std::string &input, std::FILE *output);

// Removes the temporary files of outputs not yet committed when the
// process is interrupted or terminated (SIGINT, SIGTERM, SIGHUP, and
// SIGPIPE: the reader of its standard output or messages has gone), then
// dies of the signal as it would have. A signal the caller ignores stays
// ignored. A write past the file-size limit (ulimit -f) fails with EFBIG
// rather than killing the process (SIGXFSZ ignored): the program reports
// it and gives the output up. For a program's main().
void RemoveOutputsOnSignals();

// Holds back the signals that remove temporary files while a file is
// being made and registered, or while a library makes a scratch file it
// removes at once: between the two, a signal would leave it behind.
class SignalsHeld {
  public:
#if defined(_WIN32)
    SignalsHeld() {}
#else
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

  private:
    sigset_t saved_;
#endif
};

} // namespace kesit
