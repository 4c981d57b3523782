// AtomicOutput and IsSameFile on what kesit-calc's end-to-end tests cannot
// reach from the command line: a rename that fails at the last step, a
// named pipe, a link to a file not yet made, hard links, the owner of a
// file written by root.
#include "present/output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kesit {
namespace {

// Each test runs in a new folder of its own, so Listing() sees only what the test and AtomicOutput
// put there, and a temporary file left behind shows up as an extra name.
class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/kesit-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Recursive, because some tests make subfolders with files in them, which rmdir would
        // refuse.
        const std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string Path(const std::string &name) const { return folder_ + "/" + name; }

    static void Write(const std::string &path, const std::string &bytes) {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are in the
        // file before the caller goes on. An existing file is emptied first.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string &path) {
        // A file that cannot be opened reads as "", so a missing file fails a comparison with
        // non-empty text.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        DIR *dir = opendir(folder_.c_str());
        while (dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        closedir(dir);
        // readdir promises no order; sorting lets a test compare the whole list. Names inside
        // subfolders are not listed.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

TEST_F(OutputFileTest, rename_that_fails_keeps_old_target_and_no_temporary) {
    // The target turns into a folder with a file in it before the commit:
    // the rename over it fails, at the very last step.
    const std::string target = Path("sonuc.csv");
    AtomicOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(target, error)) << error;
    std::fputs("20.18;0.00\n", out.File());
    // mkdir would fail if Open had already made the target, so this also shows that the name stays
    // free until the commit.
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    Write(target + "/eski.csv", "old\n");
    EXPECT_FALSE(out.Commit(error));
    EXPECT_NE(error.find("cannot write " + target), std::string::npos) << error;
    EXPECT_EQ(Read(target + "/eski.csv"), "old\n");
    // `out` is still alive here: the failed Commit itself must have removed the temporary file,
    // not the destructor.
    EXPECT_EQ(Listing(), std::vector<std::string>{"sonuc.csv"});
}

TEST_F(OutputFileTest, given_up_output_leaves_nothing) {
    const std::string target = Path("sonuc.json");
    Write(target, "old\n");
    {
        AtomicOutput out;
        std::string error;
        ASSERT_TRUE(out.Open(target, error)) << error;
        std::fputs("{\"line\":1}\n", out.File());
        EXPECT_EQ(Listing().size(), 2u); // the temporary file beside it
    }                                    // an exception's unwinding: no commit
    EXPECT_EQ(Read(target), "old\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"sonuc.json"});
}

TEST_F(OutputFileTest, named_pipe_is_written_not_replaced) {
    const std::string pipe = Path("boru");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The read end comes first, and without blocking: opening a pipe for writing alone waits for a
    // reader, and this single thread would hang.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    AtomicOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(pipe, error)) << error;
    std::fputs("20.18;0.00\n", out.File());
    ASSERT_TRUE(out.Commit(error)) << error;
    char got[32] = {};
    // "20.18;0.00\n" is 5 + 1 + 4 + 1 = 11 bytes. Reading at most 31 of the 32 leaves a final zero
    // for the string comparison.
    EXPECT_EQ(read(reader, got, sizeof got - 1), 11);
    EXPECT_STREQ(got, "20.18;0.00\n");
    close(reader);
    struct stat info;
    ASSERT_EQ(stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Listing(), std::vector<std::string>{"boru"});
}

TEST_F(OutputFileTest, link_to_a_file_not_yet_made_makes_it_and_stays_a_link) {
    const std::string link = Path("kisayol.csv");
    // A relative link target counts from the link's own folder, not from the working directory.
    // symlink does not need the target to exist.
    ASSERT_EQ(symlink("sonuclar/yeni.csv", link.c_str()), 0);
    ASSERT_EQ(mkdir(Path("sonuclar").c_str(), 0755), 0);
    AtomicOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(link, error)) << error;
    std::fputs("new\n", out.File());
    ASSERT_TRUE(out.Commit(error)) << error;
    struct stat info;
    // lstat describes the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read(Path("sonuclar/yeni.csv")), "new\n");
}

TEST_F(OutputFileTest, written_by_name_keeps_mode_and_owner) {
    // A workbook library writes the temporary file by its name after
    // CloseFile(); the target's permissions and owner survive the rename.
    const std::string target = Path("sonuc.xlsx");
    Write(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // Giving a file to another user takes root's rights, so the owner is checked only then. The
    // ids differ from root's 0, so they must have been carried over from the old target.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 1234, 5678), 0);
    }
    AtomicOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(target, error)) << error;
    ASSERT_TRUE(out.CloseFile(error)) << error;
    // "wb" empties an existing file but keeps its inode, mode and owner.
    std::FILE *library = std::fopen(out.TemporaryPath().c_str(), "wb");
    ASSERT_NE(library, nullptr);
    std::fputs("PK new", library);
    std::fclose(library);
    ASSERT_TRUE(out.Commit(error)) << error;
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(Read(target), "PK new");
    // The mask drops the file type bits: 0100640 & 07777 = 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 5678u);
    }
}

// The output replaces the input it was made from: committed only while the
// input is as the run found it. Each way another program's save can show:
// a new file renamed over it, more bytes in place, the same bytes rewritten
// a nanosecond later (the modification time alone), and none (committed).
TEST_F(OutputFileTest, output_over_its_input_keeps_a_save_made_during_the_run) {
    struct Case {
        const char *name;
        int change; // 0 none, 1 renamed over, 2 appended, 3 touched
    };
    for (const Case &c :
         {Case{"none", 0}, Case{"renamed over", 1}, Case{"appended", 2}, Case{"touched", 3}}) {
        SCOPED_TRACE(c.name);
        const std::string book = Path("kirisler.xlsx");
        Write(book, "PK old");
        std::FILE *input = std::fopen(book.c_str(), "rb");
        ASSERT_NE(input, nullptr);
        AtomicOutput out;
        std::string error;
        ASSERT_TRUE(out.Open(book, error)) << error;
        ASSERT_TRUE(out.ReplacesInput(input));
        std::fputs("PK results", out.File());
        std::string saved = "PK old";
        if (c.change == 1) {
            Write(Path("yeni.xlsx"), "PK saved");
            ASSERT_EQ(std::rename(Path("yeni.xlsx").c_str(), book.c_str()), 0);
            saved = "PK saved";
        } else if (c.change == 2) {
            std::ofstream(book, std::ios::binary | std::ios::app) << "!";
            saved = "PK old!";
        } else if (c.change == 3) {
            struct stat info;
            ASSERT_EQ(stat(book.c_str(), &info), 0);
            timespec times[2] = {info.st_atim, info.st_mtim};
            if (++times[1].tv_nsec == 1000000000) {
                times[1].tv_nsec = 0;
                ++times[1].tv_sec;
            }
            ASSERT_EQ(utimensat(AT_FDCWD, book.c_str(), times, 0), 0);
        }
        const bool committed = out.Commit(error);
        std::fclose(input);
        if (c.change == 0) {
            EXPECT_TRUE(committed) << error;
            EXPECT_EQ(Read(book), "PK results");
        } else {
            EXPECT_FALSE(committed);
            EXPECT_NE(error.find("the input " + book + " changed while the run read it"),
                      std::string::npos)
                << error;
            EXPECT_EQ(Read(book), saved);
        }
        EXPECT_EQ(Listing(), std::vector<std::string>{"kirisler.xlsx"});
        std::remove(book.c_str());
    }
}

TEST_F(OutputFileTest, lock_files_of_an_open_workbook_are_found) {
    const std::string book = Path("kirisler.xlsx");
    Write(book, "PK");
    EXPECT_EQ(LockFileOf(book), "");
    Write(Path(".~lock.kirisler.xlsx#"), ",user,host;");
    EXPECT_EQ(LockFileOf(book), Path(".~lock.kirisler.xlsx#"));
    std::remove(Path(".~lock.kirisler.xlsx#").c_str());
    Write(Path("~$kirisler.xlsx"), "user");
    EXPECT_EQ(LockFileOf(book), Path("~$kirisler.xlsx"));
    // Another workbook's lock is not this one's.
    std::remove(Path("~$kirisler.xlsx").c_str());
    Write(Path(".~lock.diger.xlsx#"), ",user,host;");
    EXPECT_EQ(LockFileOf(book), "");
}

TEST_F(OutputFileTest, same_file_is_the_same_inode) {
    const std::string sheet = Path("kirisler.csv");
    Write(sheet, "Fcd;Fyd\n");
    Write(Path("kopya.csv"), "Fcd;Fyd\n"); // the same bytes, another file
    // A hard link is a second name for one inode, while the symbolic link below has an inode of
    // its own and matches only when followed.
    ASSERT_EQ(link(sheet.c_str(), Path("sert.csv").c_str()), 0);
    ASSERT_EQ(symlink("kirisler.csv", Path("yumusak.csv").c_str()), 0);
    EXPECT_TRUE(IsSameFile(sheet, sheet));
    EXPECT_TRUE(IsSameFile(sheet, Path("sert.csv")));
    EXPECT_TRUE(IsSameFile(Path("yumusak.csv"), sheet));
    EXPECT_FALSE(IsSameFile(sheet, Path("kopya.csv")));
    // A path that does not exist gives false, not an error.
    EXPECT_FALSE(IsSameFile(sheet, Path("yok.csv")));
    EXPECT_FALSE(IsSameFile("/dev/null", "/dev/null")); // no file read and overwritten
    // Append mode keeps the inode and the contents. The stream is opened as kirisler.csv but
    // compared with sert.csv, so a match cannot come from equal names.
    std::FILE *appended = std::fopen(sheet.c_str(), "ab");
    ASSERT_NE(appended, nullptr);
    EXPECT_TRUE(IsSameFile(Path("sert.csv"), appended));
    EXPECT_FALSE(IsSameFile(Path("kopya.csv"), appended));
    std::fclose(appended);
}

} // namespace
} // namespace kesit
