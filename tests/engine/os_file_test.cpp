/*
 * Checks file reading, all-or-nothing writing and the same-file test against real files in a
 * temporary folder made anew by each test. An AtomicOutput is opened on a target, filled through
 * writeAll and then committed; until the commit the bytes sit in a temporary file beside the
 * target. The tests therefore look at the folder's entries as well as the target's content, to see
 * that neither success, abort nor refusal leaves a temporary file behind. Permission and symbolic
 * link checks are built only outside Windows.
 */
#include "os_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

bool put(AtomicOutput& out, const std::string& bytes) {
    return out.writeAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

#ifndef _WIN32
// The mask drops the file type bits of st_mode, leaving the permissions with the set-id and sticky
// bits.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

TEST(InputFile, ReadsTheBytesOfAFile) {
    TempDir dir;
    writeFile(dir / "a", std::string("x\0y", 3));
    InputFile in;
    ASSERT_TRUE(in.open(dir / "a"));
    uint8_t buffer[8];
    EXPECT_EQ(in.readSome(buffer, sizeof buffer), 3);
    EXPECT_EQ(in.readSome(buffer, sizeof buffer), 0);
}

TEST(InputFile, RefusesMissingFilesFoldersAndOddNames) {
    TempDir dir;
    InputFile in;
    EXPECT_FALSE(in.open(dir / "missing"));
    EXPECT_FALSE(in.open(dir / ""));
    EXPECT_FALSE(in.open(""));
    writeFile(dir / "a", "x");
    // A C interface would stop at the zero byte and open "a", which exists, so the name must be
    // refused before it gets that far.
    EXPECT_FALSE(in.open(dir / "a" + std::string(1, '\0') + "b"));
}

TEST(AtomicOutput, NewFileAppearsOnlyOnCommitWithUsualMode) {
    TempDir dir;
    const std::string target = dir / "out";
    AtomicOutput out;
    ASSERT_TRUE(out.open(target));
    ASSERT_TRUE(put(out, "hello"));
    EXPECT_FALSE(exists(target));
    ASSERT_EQ(dir.entries().size(), 1u);
    EXPECT_EQ(dir.entries().begin()->rfind("out.zuno-tmp-", 0), 0u);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readFile(target), "hello");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
#ifndef _WIN32
    // umask can be read only by setting it, so it is set to 0 and put straight back. With a mask
    // of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(target), 0666 & ~mask);
#endif
}

TEST(AtomicOutput, ReplacesAnExistingFileKeepingItsMode) {
    TempDir dir;
    const std::string target = dir / "out";
    // Longer than the new content, so leftover old bytes would show in the comparison.
    writeFile(target, "a much longer old content");
#ifndef _WIN32
    chmod(target.c_str(), 0640);
#endif
    AtomicOutput out;
    ASSERT_TRUE(out.open(target));
    ASSERT_TRUE(put(out, "new"));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readFile(target), "new");
#ifndef _WIN32
    EXPECT_EQ(modeOf(target), 0640u);
#endif
}

TEST(AtomicOutput, AbortAndDestructionLeaveTheOldFile) {
    TempDir dir;
    const std::string target = dir / "out";
    writeFile(target, "old");
    {
        AtomicOutput out;
        ASSERT_TRUE(out.open(target));
        put(out, "new");
        out.abort();
        // After an abort there is nothing to commit, so commit must fail; the next block relies on
        // the destructor alone.
        EXPECT_FALSE(out.commit());
    }
    {
        AtomicOutput out;
        ASSERT_TRUE(out.open(target));
        put(out, "new");
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
}

TEST(AtomicOutput, RefusesAFolderOrReadOnlyFileAsTarget) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    writeFile(dir / "readonly", "keep");
    // On POSIX a rename over a file asks for no write permission on that file, so open itself has
    // to turn a read-only target down.
    makeReadOnly(dir / "readonly");
    AtomicOutput out;
    EXPECT_FALSE(out.open(dir / "folder"));
    EXPECT_FALSE(out.open(dir / "readonly"));
    EXPECT_FALSE(out.open(dir / "no-such-folder/out"));
    EXPECT_FALSE(out.open(""));
    EXPECT_EQ(readFile(dir / "readonly"), "keep");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"folder", "readonly"}));
}

#ifndef _WIN32
// Root creates files in any folder, so as root the check runs in a child
// that has given up root for an ordinary user.
bool openFailsForAnOrdinaryUser(const std::string& target) {
    if (geteuid() != 0) {
        AtomicOutput out;
        return !out.open(target);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        AtomicOutput out;
        // The result travels in the exit code: 0 for a refused open, 1 for one that worked, 2
        // above when root could not be given up. _exit skips the exit handlers copied from the
        // parent.
        _exit(out.open(target) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicOutput, RefusesAFolderItCannotWrite) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    // This is the temporary folder itself. The ordinary user must be able to pass through it, or
    // the open would fail there and say nothing about "locked".
    chmod((dir / "locked/..").c_str(), 0755);
    chmod((dir / "locked").c_str(), 0555);
    fs::create_directory(dir / "open");
    chmod((dir / "open").c_str(), 0777);
    EXPECT_TRUE(openFailsForAnOrdinaryUser(dir / "locked/out"));
    // The counter-check: in a folder open to everyone the same user must succeed.
    EXPECT_FALSE(openFailsForAnOrdinaryUser(dir / "open/out")) << "the check itself is broken";
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

// Renaming onto the link's own path would put a plain file in its place, so the link has to be
// followed to its target first.
TEST(AtomicOutput, WritesThroughALinkAndKeepsTheLink) {
    TempDir dir;
    writeFile(dir / "real", "old");
    fs::create_symlink(dir / "real", dir / "link");
    AtomicOutput out;
    ASSERT_TRUE(out.open(dir / "link"));
    put(out, "new");
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "real"), "new");
}

#endif

// Identity counts, not content: "b" holds the same byte as "a" yet is another file, while the hard
// link is the same one. Two equal names match even when no file is there.
TEST(SameFile, TellsOneFileUnderTwoNames) {
    TempDir dir;
    writeFile(dir / "a", "x");
    writeFile(dir / "b", "x");
    fs::create_hard_link(dir / "a", dir / "hard");
    EXPECT_TRUE(sameFile(dir / "a", dir / "a"));
    EXPECT_TRUE(sameFile(dir / "a", dir / "./a"));
    EXPECT_TRUE(sameFile(dir / "a", dir / "hard"));
    EXPECT_FALSE(sameFile(dir / "a", dir / "b"));
    EXPECT_FALSE(sameFile(dir / "a", dir / "missing"));
    EXPECT_TRUE(sameFile(dir / "missing", dir / "missing"));
}

} // namespace
