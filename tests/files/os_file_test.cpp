/*
 * Exercises reading, atomic replacement, removal and naming of files on a real file system, with
 * each test working in a temporary folder of its own. Input goes through an InputFile; output goes
 * through an AtomicOutput, whose bytes sit in a temporary file beside the target until commit
 * renames it over the name. Tables of cases drive the parameterised tests for refusals, modes,
 * links and removals. State that belongs to the whole process (the umask, the direct-write
 * threshold, the removal gate, standard input, the user id) is put back after use or changed only
 * in a child process, so one test does not leak into the next.
 */
#include "files/os_file.h"
#include "files/os_file_common.h"
#include "files/read_gate.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/child_process.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Hands back writeAll's verdict. Tests whose point is a later step drop it, since the commit or
// the file's content then shows whether the bytes arrived.
bool put(AtomicOutput& out, const std::string& bytes) {
    return out.writeAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

#ifndef _WIN32
// The mask 07777 keeps the set-id and sticky bits beside the nine permission bits, so a set-id bit
// that slipped through would make a comparison fail. stat follows links, so the mode is that of
// the file a link leads to.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

TEST(InputFile, ReadsTheBytesOfAFile) {
    TempDir dir;
    // The length is given because a literal alone would end at its zero byte, leaving "x" instead
    // of three bytes.
    writeFile(dir / "a", std::string("x\0y", 3));
    InputFile in;
    ASSERT_TRUE(in.open(dir / "a"));
    uint8_t buffer[8];
    // The buffer is larger than the file: the first read gives the 3 bytes there are, and the next
    // gives 0, which means the end and not an error.
    EXPECT_EQ(in.readSome(buffer, sizeof buffer), 3);
    EXPECT_EQ(in.readSome(buffer, sizeof buffer), 0);
}

TEST(InputFile, RefusesMissingFilesFoldersAndOddNames) {
    TempDir dir;
    InputFile in;
    EXPECT_FALSE(in.open(dir / "missing"));
    // An empty name after the slash leaves the temporary folder itself, so this is the folder
    // case.
    EXPECT_FALSE(in.open(dir / ""));
    EXPECT_FALSE(in.open(""));
    writeFile(dir / "a", "x");
    // The / binds before the +, so the name is the path of "a", a zero byte, and "b". The file "a"
    // exists by now: an open that cut the name at the zero byte would succeed and fail this check.
    EXPECT_FALSE(in.open(dir / "a" + std::string(1, '\0') + "b"));
}

TEST(InputFile, TellsWhyItCannotOpen) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    // One InputFile goes through three failures and then a success, which shows that a failed open
    // leaves it usable and that each open replaces the cause before it.
    InputFile in;
    EXPECT_FALSE(in.open(dir / "missing"));
    EXPECT_EQ(in.error(), FileCause::system(FileCall::Open, kNoSuchFile));
    EXPECT_FALSE(in.open(dir / "folder"));
    EXPECT_EQ(in.error(), FileCause::refused(FileCall::Open, FileRefusal::Folder));
    // No file "a" exists yet, so a name cut at the zero byte would be reported as missing. BadName
    // shows that the name was judged as a whole.
    EXPECT_FALSE(in.open(dir / "a" + std::string(1, '\0') + "b"));
    EXPECT_EQ(in.error(), FileCause::refused(FileCall::Open, FileRefusal::BadName));
    writeFile(dir / "a", "x");
    EXPECT_TRUE(in.open(dir / "a"));
    // A successful open must clear the BadName left by the last one, or callers would read a stale
    // cause.
    EXPECT_EQ(in.error(), FileCause{});
}

// What lookAhead gave is still what the reads begin with, however the
// reads cut it.
TEST(InputFile, LookAheadLosesNothing) {
    TempDir dir;
    const std::string bytes = "age-encryption.org/v1\n-> scrypt and so on";
    writeFile(dir / "a", bytes);
    // The sizes run from looking at nothing, through part of the 41 bytes and exactly all of them,
    // to 4096, more than the file holds. In that last case lookAhead gives just the file, as
    // substr does.
    for (const size_t ahead : {size_t{0}, size_t{1}, size_t{5}, bytes.size(), size_t{4096}}) {
        for (const size_t piece : {size_t{1}, size_t{3}, size_t{64}}) {
            InputFile in;
            ASSERT_TRUE(in.open(dir / "a"));
            EXPECT_EQ(in.lookAhead(ahead), bytes.substr(0, ahead));
            // A second, shorter look gives everything already held and not just 2 bytes: after a
            // look at 5 it is still 5 bytes, while after 0 or 1 it grows to 2.
            EXPECT_EQ(in.lookAhead(2), bytes.substr(0, std::max<size_t>(ahead, 2)));
            std::string back;
            uint8_t buffer[64];
            // The loop ends on 0 and on a negative result alike, so readFailed is asked afterwards
            // to tell the end of the file from an error.
            for (ptrdiff_t got = 0; (got = in.readSome(buffer, piece)) > 0;) {
                back.append(reinterpret_cast<char*>(buffer), size_t(got));
            }
            EXPECT_EQ(back, bytes) << ahead << " " << piece;
            EXPECT_FALSE(in.readFailed());
        }
    }
}

// A named file can be read at offsets after its reads in order; what is
// read so counts once counted.
TEST(InputFile, ReadsAtOffsets) {
    TempDir dir;
    writeFile(dir / "a", "0123456789");
    InputFile in;
    ASSERT_TRUE(in.open(dir / "a"));
    EXPECT_TRUE(in.positional());
    uint8_t buffer[8];
    EXPECT_EQ(in.readSome(buffer, 3), 3);
    // Eight bytes are asked for, but only "6789" lies between offset 6 and the end at 10, so the
    // read comes back short with 4.
    EXPECT_EQ(in.readAt(6, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "6789");
    // Offset 1 lies before what readSome has passed already, so readAt does not depend on the
    // position of the reads in order.
    EXPECT_EQ(in.readAt(1, buffer, 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "12");
    // An offset right at the end gives 0 and does not count as a failed read.
    EXPECT_EQ(in.readAt(10, buffer, sizeof buffer), 0);
    in.countRead(6);
    // 3 bytes from readSome and the 6 given to countRead make 9. The two readAt calls delivered 4
    // + 2 bytes but added nothing themselves, or the sum would be 15.
    EXPECT_EQ(in.bytesRead(), 9u);
    EXPECT_FALSE(in.readFailed());
}

// One target that open must turn down. A row holds either a refusal with code 0, or
// FileRefusal::None with the code the system gave.
struct OutputRefusal {
    const char* name;
    std::string target; // in a folder with "folder", "readonly" and "file"
    FileRefusal refusal;
    SystemCode code; // the system's, where it is no refusal
};

class OutputRefused : public ::testing::TestWithParam<OutputRefusal> {};

// Besides the cause, the folder's entries are compared, since a refused open must leave neither a
// temporary file nor a new target behind.
TEST_P(OutputRefused, TellsWhy) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    writeFile(dir / "readonly", "keep");
    makeReadOnly(dir / "readonly");
    AtomicOutput out;
    EXPECT_FALSE(out.open(dir / GetParam().target));
    EXPECT_EQ(out.error().refusal, GetParam().refusal);
    EXPECT_EQ(out.error().code, GetParam().code);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"folder", "readonly"}));
}

// The zero byte case gives its length of 5, or the name would end at "out" and be a perfectly good
// target. The last argument turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputRefused,
    ::testing::Values(OutputRefusal{"Folder", "folder", FileRefusal::Folder, 0},
                      OutputRefusal{"ReadOnly", "readonly", FileRefusal::ReadOnly, 0},
                      OutputRefusal{"MissingFolder", "no-such-folder/out", FileRefusal::None,
                                    kNoSuchFolder},
                      OutputRefusal{"ZeroByte", std::string("out\0x", 5), FileRefusal::BadName, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The signal handler's part: every open output's temporary file goes, the
// output itself stays as it was, and a committed output is not touched.
TEST(AtomicOutput, RemoveTemporaryOutputsTakesOnlyTemporaryFiles) {
    TempDir dir;
    writeFile(dir / "old", "old");
    AtomicOutput done;
    ASSERT_TRUE(done.open(dir / "done"));
    put(done, "done");
    ASSERT_TRUE(done.commit());
    AtomicOutput first;
    AtomicOutput second;
    ASSERT_TRUE(first.open(dir / "old"));
    ASSERT_TRUE(second.open(dir / "new"));
    put(first, "first");
    put(second, "second");
    // The four are "done", "old" and the temporary files of first and second; "new" does not exist
    // before its commit.
    ASSERT_EQ(dir.entries().size(), 4u);

    removeTemporaryOutputs();
    // The abort finds its temporary file gone already and has to cope with that, leaving "old"
    // untouched.
    first.abort();
    EXPECT_FALSE(second.commit()); // its file is gone
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"done", "old"}));
    EXPECT_EQ(readFile(dir / "old"), "old");
    EXPECT_EQ(readFile(dir / "done"), "done");
    removeTemporaryOutputs(); // nothing armed any more
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"done", "old"}));
}

// Follows a new output from open to commit: before it only the temporary file is there, after it
// only the target.
TEST(AtomicOutput, NewFileAppearsOnlyOnCommitWithUsualMode) {
    TempDir dir;
    const std::string target = dir / "out";
    AtomicOutput out;
    ASSERT_TRUE(out.open(target));
    ASSERT_TRUE(put(out, "hello"));
    EXPECT_FALSE(exists(target));
    ASSERT_EQ(dir.entries().size(), 1u);
    // rfind with start 0 can match only at the very beginning, so the result 0 means that the name
    // starts with this prefix.
    EXPECT_EQ(dir.entries().begin()->rfind("out.zuno-tmp-", 0), 0u);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readFile(target), "hello");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
#ifndef _WIN32
    // The umask can only be read by setting it, so it is set to 0 for a moment and put back at
    // once. With the usual 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(target), 0666 & ~mask);
#endif
}

TEST(AtomicOutput, ReplacesAnExistingFileKeepingItsMode) {
    TempDir dir;
    const std::string target = dir / "out";
    // The old content is longer than the new, so a write over the old file without cutting it
    // would leave a tail that the comparison finds.
    writeFile(target, "a much longer old content");
#ifndef _WIN32
    // 0640 differs from the 0644 a new file gets under the umask 022, so a mode that was not
    // carried over would show.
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

// Two ways to give up an output: the first block aborts, after which a commit must refuse, and the
// second just lets the destructor run. The blocks end before the checks so that both outputs are
// destroyed by then.
TEST(AtomicOutput, AbortAndDestructionLeaveTheOldFile) {
    TempDir dir;
    const std::string target = dir / "out";
    writeFile(target, "old");
    {
        AtomicOutput out;
        ASSERT_TRUE(out.open(target));
        put(out, "new");
        out.abort();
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

// A folder made at the name while the output was written: the rename is
// what fails, and says so; the folder and what it holds stay.
TEST(AtomicOutput, ACommitOverAFolderMadeMeanwhileBlamesTheRename) {
    TempDir dir;
    AtomicOutput out;
    ASSERT_TRUE(out.open(dir / "out"));
    put(out, "new");
    // The name was free when the output was opened, so open had nothing to refuse, and only the
    // rename in commit can run into the folder.
    fs::create_directory(dir / "out");
    writeFile(dir / "out/kept", "kept");
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error().call, FileCall::Rename);
    EXPECT_NE(out.error().code, SystemCode{0});
    EXPECT_EQ(readFile(dir / "out/kept"), "kept");
    // The output object still lives here, so it is the failed commit that has to remove the
    // temporary file, not the destructor.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
}

// Bytes that show a piece misplaced by any whole number of blocks.
std::string patterned(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // The low byte of i * 131 repeats every 256 bytes, which alone would make all blocks of
        // 4096 alike. Mixing in i >> 12 makes neighbouring blocks differ: byte 0 is 0, byte 4096
        // is 1.
        bytes[i] = char((i * 131) ^ (i >> 12));
    }
    return bytes;
}

// Writes bytes in pieces of uneven sizes, as the engines hand them on.
bool putInPieces(AtomicOutput& out, const std::string& bytes) {
    // One round is 1,122,330 bytes, no multiple of 4096, so the pieces start at changing places
    // within a block. The piece of 1 MiB + 3 is there to hand over much at once, the piece of 1 to
    // hand over almost nothing.
    static constexpr size_t kPieces[] = {1, 4095, 65552, (size_t{1} << 20) + 3, 4096, 7};
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        // The last piece is cut to what is left, so the sum is exactly bytes.size(), and empty
        // bytes cause no write at all.
        const size_t take = std::min(kPieces[k % std::size(kPieces)], bytes.size() - at);
        if (!out.writeAll(reinterpret_cast<const uint8_t*>(bytes.data() + at), take)) {
            return false;
        }
        at += take;
    }
    return true;
}

// Large outputs go on past the page cache; here from 16 MiB on, so the
// tests need not write half a GiB.
class DirectWritesFrom16MiB : public ::testing::Test {
  protected:
    // The threshold is set through a free function and not on an output, so it has to be in place
    // before a test opens one. TearDown runs even when an ASSERT leaves the test early, so the
    // lowered value does not stay for later tests.
    void SetUp() override { direct_writes::setFrom(uint64_t{16} << 20); }
    void TearDown() override { direct_writes::setFrom(0); }
};

// Past the threshold an output goes out in pieces of 2 MiB: the sizes
// around those edges, over an older file, keep every byte.
TEST_F(DirectWritesFrom16MiB, LargeOutputsKeepEveryByte) {
    constexpr size_t kMiB = size_t{1} << 20;
    const std::string all = patterned(25 * kMiB + 4097);
    // 16 MiB + 1 goes a single byte past the threshold, 20 MiB is a whole number of 2 MiB pieces,
    // and 25 MiB + 4097 ends in a part piece that is also one byte past a 4096 block.
    for (const size_t size : {16 * kMiB + 1, 20 * kMiB, all.size()}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const std::string target = dir / "out";
        writeFile(target, "old");
        const std::string bytes = all.substr(0, size);
        AtomicOutput out;
        ASSERT_TRUE(out.open(target));
        ASSERT_TRUE(putInPieces(out, bytes));
        ASSERT_TRUE(out.commit());
        // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both strings on a
        // mismatch, here many megabytes.
        EXPECT_TRUE(readFile(target) == bytes);
        EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
    }
}

#ifndef _WIN32
// A write that fails on the thread that writes a large output still fails
// the output: the commit refuses, and the older file stays.
TEST_F(DirectWritesFrom16MiB, AFailedWriteOfALargeOutputKeepsTheOldFile) {
    TempDir dir;
    const std::string target = dir / "out";
    writeFile(target, "old");
    // The limit of 21 MiB lies above the 16 MiB threshold and below the 36 MiB written, so the
    // failure comes when the large-output path is already in use. The numbers returned tell the
    // cases apart: 1 no open, 2 a commit that went through, 3 a wrong cause.
    const int result = runWithFileSizeLimit(21 << 20, [&] {
        AtomicOutput out;
        if (!out.open(target)) {
            return 1;
        }
        // The failure may show in a later writeAll or only at the commit, depending on how far the
        // writing thread has got, so either is accepted. What counts is that the two do not both
        // succeed.
        const bool wrote = putInPieces(out, patterned(36 << 20));
        if (wrote && out.commit()) {
            return 2;
        }
        // EFBIG is the system's code for a write past the file size limit. It has to reach error()
        // from the writing thread, together with the call that failed.
        return out.error() == FileCause::system(FileCall::Write, EFBIG) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out"});
}
#endif

TEST(AtomicOutput, RefusesAFolderOrReadOnlyFileAsTarget) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    writeFile(dir / "readonly", "keep");
    makeReadOnly(dir / "readonly");
    // One output object tries the targets in turn, so a refusal must not spoil the next open.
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
    // Without root the folder's permission bits apply to this process already, so no child is
    // needed.
    if (geteuid() != 0) {
        AtomicOutput out;
        return !out.open(target);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Exit code 2 counts as "did not fail" below, so a child still holding root cannot
        // pass for a refused open.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        AtomicOutput out;
        // _exit ends the child on the spot. Returning instead would run the rest of the test a
        // second time, with the removal of the shared temporary folder at its end.
        _exit(out.open(target) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with 0 means that the open failed; a child ended by a signal does not
    // count as a refusal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicOutput, RefusesAFolderItCannotWrite) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    // "locked/.." is the temporary folder itself. The ordinary user needs to pass through it, or
    // the open would fail there and say nothing about "locked".
    chmod((dir / "locked/..").c_str(), 0755);
    chmod((dir / "locked").c_str(), 0555);
    fs::create_directory(dir / "open");
    chmod((dir / "open").c_str(), 0777);
    EXPECT_TRUE(openFailsForAnOrdinaryUser(dir / "locked/out"));
    // The same open once more, now asking for the code: it must be EACCES, so a failure for some
    // other reason does not pass.
    EXPECT_EQ(runAsOrdinaryUser([&] {
                  AtomicOutput out;
                  return !out.open(dir / "locked/out") && out.error().code == EACCES ? 0 : 1;
              }),
              0);
    // The counter-check: the same user can write into a folder with 0777, so the failure above
    // comes from the mode 0555 and not from the way the check is run.
    EXPECT_FALSE(openFailsForAnOrdinaryUser(dir / "open/out")) << "the check itself is broken";
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

// A temporary file in a folder that was moved is still found.
TEST(AtomicOutput, RemoveTemporaryOutputsFollowsAMovedFolder) {
    TempDir dir;
    fs::create_directory(dir / "before");
    AtomicOutput out;
    ASSERT_TRUE(out.open(dir / "before/out"));
    put(out, "x");
    // The path known when the output was opened leads nowhere after this, so a removal by that
    // path would miss the temporary file now lying in "after".
    fs::rename(dir / "before", dir / "after");
    removeTemporaryOutputs();
    EXPECT_TRUE(fs::is_empty(dir / "after"));
}

// One row: the expected mode is input & 0777 & ~mask. For 0666 under 022 that is 0644, for 0644
// under 077 it is 0600.
struct ModeCase {
    mode_t input;
    mode_t mask;
    mode_t expected;
};

class NewOutputMode : public ::testing::TestWithParam<ModeCase> {};

// As cp gives a copy: the input's permission bits less the umask.
TEST_P(NewOutputMode, IsTheInputsLessTheUmask) {
    const ModeCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "in", "x");
    chmod((dir / "in").c_str(), c.input);
    InputFile in;
    ASSERT_TRUE(in.open(dir / "in"));
    EXPECT_EQ(in.permissions(), std::optional<uint32_t>(c.input & 0777)); // no set-id bits
    // The umask belongs to the whole process, so it is changed only around the open and restored
    // before any ASSERT can leave the test. The commit then runs under the old one, so the mask in
    // force at the open is what must decide the mode.
    const mode_t saved = umask(c.mask);
    AtomicOutput out;
    const bool opened = out.open(dir / "out", &in);
    umask(saved);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(modeOf(dir / "out"), c.expected);
}

// The row 04755 loses its set-user-id bit and comes out as 0755; the rows 0400 and 0000 show that
// no bit is added to a narrow input.
INSTANTIATE_TEST_SUITE_P(Table, NewOutputMode,
                         ::testing::Values(ModeCase{0600, 022, 0600}, ModeCase{0640, 022, 0640},
                                           ModeCase{0644, 022, 0644}, ModeCase{0666, 022, 0644},
                                           ModeCase{0644, 077, 0600}, ModeCase{0755, 022, 0755},
                                           ModeCase{0400, 022, 0400}, ModeCase{0000, 022, 0000},
                                           ModeCase{04755, 022, 0755}));

// One row for an output over an older file, where two modes compete: the older file's own and the
// one a new file would get.
struct ReplacedCase {
    const char* name;
    mode_t input; // 0 for an output opened without an input
    mode_t existing;
    mode_t expected; // under the umask 022
};

class ReplacedOutputMode : public ::testing::TestWithParam<ReplacedCase> {};

// The older file's own bits stay only where they are no wider than the
// input's (or, without an input, than a new file's 0666); set-id bits are
// never kept.
TEST_P(ReplacedOutputMode, KeepsItsOwnOnlyWhereNoWider) {
    const ReplacedCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "in", "x");
    writeFile(dir / "out", "old");
    chmod((dir / "in").c_str(), c.input);
    chmod((dir / "out").c_str(), c.existing);
    InputFile in;
    ASSERT_TRUE(in.open(dir / "in"));
    const mode_t saved = umask(022);
    AtomicOutput out;
    // A null input makes 0666 the limit the older file is held against, in place of the input's
    // bits.
    const bool opened = out.open(dir / "out", c.input != 0 ? &in : nullptr);
    umask(saved);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(modeOf(dir / "out"), c.expected) << std::oct << modeOf(dir / "out");
}

// Width is judged bit by bit, and the older mode is kept whole or not at all. Without an input
// 0664 has no bit outside 0666 and stays, though the umask 022 would have cut it to 0644. 0775 has
// execute bits outside it, so the file gets a new file's 0644, not the 0664 that dropping those
// bits would give.
INSTANTIATE_TEST_SUITE_P(Table, ReplacedOutputMode,
                         ::testing::Values(ReplacedCase{"WiderTakesTheInputs", 0600, 0664, 0600},
                                           ReplacedCase{"NarrowerKept", 0644, 0600, 0600},
                                           ReplacedCase{"EqualKept", 0640, 0640, 0640},
                                           ReplacedCase{"OthersOnlyIsWider", 0600, 0606, 0600},
                                           ReplacedCase{"SetIdNeverKept", 0755, 04755, 0755},
                                           ReplacedCase{"NoInputKeepsWhatANewFileCouldHave", 0,
                                                        0664, 0664},
                                           ReplacedCase{"NoInputExecuteIsWider", 0, 0775, 0644}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe or a terminal has no mode worth copying; a file given as standard
// input has.
TEST(InputFile, StandardInputHasPermissionsOnlyAsAFile) {
    TempDir dir;
    writeFile(dir / "in", "abc");
    chmod((dir / "in").c_str(), 0640);
    // Standard input is replaced with dup2, which would hit the whole test program, so this runs
    // in a child. Its result names the step that failed: 255 the setup, 1 the pipe, 2 the file, 3
    // standard input closed.
    const int status = runInChild([&] {
        int fds[2];
        // Two bytes fit into the pipe's own buffer, so the write returns though nobody reads yet.
        if (pipe(fds) != 0 || dup2(fds[0], STDIN_FILENO) < 0 || write(fds[1], "xy", 2) != 2) {
            return 255;
        }
        // With the writing end closed the pipe ends after "xy", so a read that wants 4 bytes has
        // nothing more to wait for.
        close(fds[1]);
        InputFile in;
        uint8_t buffer[4];
        if (!in.openStandardInput() || in.permissions() || in.readSome(buffer, 4) != 2) {
            return 1;
        }
        const int file = open((dir / "in").c_str(), O_RDONLY);
        // The same InputFile is opened again without a close, so size and permissions must be
        // those of the file now and not what the pipe gave.
        if (file < 0 || dup2(file, STDIN_FILENO) < 0 || !in.openStandardInput() ||
            in.permissions() != std::optional<uint32_t>(0640) || in.size() != 3) {
            return 2;
        }
        in.close(); // leaves standard input open
        // F_GETFD changes nothing and fails on a closed descriptor, so it tells whether close()
        // left descriptor 0 alone.
        return fcntl(STDIN_FILENO, F_GETFD) >= 0 ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
}

// The rename has to hit the file behind the link: a rename over the link's own name would put a
// plain file there and leave "real" with its old content.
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

// What a link at the output's name leads to: only a link of the user's own
// is followed, in any folder, and only to the user's own file. Each plant
// gives the output's name; a refusal leaves every file as it was.
constexpr uid_t kOther = 65534;

struct LinkCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables capture nothing and build their links
    // from the folder they are given. They return the name that the test then opens.
    std::string (*plant)(const TempDir& dir);
    FileRefusal refusal; // None: followed, and the file it leads to replaced
};

// The refusal as the output's or the input's open makes it.
FileCause openRefused(FileRefusal refusal) {
    return refusal == FileRefusal::None ? FileCause{} : FileCause::refused(FileCall::Open, refusal);
}

// Makes a folder like /tmp: anyone may create files in it, and the sticky bit keeps users from
// removing or renaming each other's. The chown needs root; its result is dropped because the tests
// that call this skip without root.
std::string sharedFolder(const TempDir& dir, uid_t owner) {
    const std::string shared = dir / "shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    (void)!chown(shared.c_str(), owner, owner);
    return shared;
}

// lchown changes the owner of the link itself, where chown would follow it and give away the
// target. The link's path is returned so that a plant can pass it straight on.
std::string linkTo(const std::string& target, const std::string& link, uid_t owner) {
    fs::create_symlink(target, link);
    (void)!lchown(link.c_str(), owner, owner);
    return link;
}

class OutputAtALink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OutputAtALink, IsFollowedOnlyToTheUsersOwnFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's link or file needs root";
    }
    TempDir dir;
    writeFile(dir / "mine", "old");
    const std::string output = GetParam().plant(dir);
    // The link's text is kept to compare afterwards, since the link must survive a commit through
    // it as well as a refusal.
    const std::string before = fs::read_symlink(output).string();
    AtomicOutput out;
    const bool opened = out.open(output);
    EXPECT_EQ(out.error(), openRefused(GetParam().refusal));
    ASSERT_EQ(opened, GetParam().refusal == FileRefusal::None);
    if (opened) {
        put(out, "new");
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(fs::read_symlink(output).string(), before);
    // "mine" holds the new bytes only where the link was followed. In the refused cases it stays
    // "old", whether the link led there or elsewhere.
    EXPECT_EQ(readFile(dir / "mine"), opened ? "new" : "old");
    if (fs::exists(dir / "theirs")) {
        EXPECT_EQ(readFile(dir / "theirs"), "theirs");
    }
}

// The rows vary one thing at a time: who owns the link, who owns the file it leads to, and what
// kind of folder holds it. "ToNothing" points at a name that is never made, so there is no file of
// the user's own to reach, and it is refused just like another user's file.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputAtALink,
    ::testing::Values(
        LinkCase{"ToNothing",
                 [](const TempDir& dir) { return linkTo(dir / "gone", dir / "out", 0); },
                 FileRefusal::LinkToForeign},
        LinkCase{"ToAnothersFile",
                 [](const TempDir& dir) {
                     // The file is written first and given away after. The link to it stays root's
                     // own, so the refusal can only come from the file's owner.
                     writeFile(dir / "theirs", "theirs");
                     (void)!chown((dir / "theirs").c_str(), kOther, kOther);
                     return linkTo(dir / "theirs", dir / "out", 0);
                 },
                 FileRefusal::LinkToForeign},
        LinkCase{"AnothersInASharedFolder",
                 [](const TempDir& dir) {
                     return linkTo(dir / "mine", sharedFolder(dir, 0) + "/out", kOther);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"ThroughAnotherLinkOfAnothers",
                 [](const TempDir& dir) {
                     const std::string shared = sharedFolder(dir, 0);
                     // The first link and the final file are the user's own; only the hop between
                     // them is not. The owner has to be checked at each link on the way, not just
                     // at the name given.
                     linkTo(dir / "mine", shared + "/hop", kOther);
                     return linkTo(shared + "/hop", dir / "out", 0);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"TheFolderOwnersInASharedFolder",
                 [](const TempDir& dir) {
                     // Link and folder have the same foreign owner. An input is followed in this
                     // case, an output is not.
                     return linkTo(dir / "mine", sharedFolder(dir, kOther) + "/out", kOther);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"AnothersInAPlainFolder",
                 [](const TempDir& dir) { return linkTo("mine", dir / "out", kOther); },
                 FileRefusal::ForeignLink},
        LinkCase{"AnothersInAWorldWritableFolder",
                 [](const TempDir& dir) {
                     const std::string open = sharedFolder(dir, 0);
                     // Takes the sticky bit off again, which leaves a folder where anyone may
                     // replace anything. The refusal must not hang on that bit.
                     chmod(open.c_str(), 0777);
                     return linkTo(dir / "mine", open + "/out", kOther);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"OwnInASharedFolder",
                 [](const TempDir& dir) {
                     // The folder belongs to another user but the link does not: for an output the
                     // link's owner decides, not the folder's.
                     return linkTo(dir / "mine", sharedFolder(dir, kOther) + "/out", 0);
                 },
                 FileRefusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

// A link at an input's name: in a shared sticky folder only the user's own
// or the folder owner's is followed (the kernel's rule, whether or not this
// machine enables it); elsewhere any.
class InputAtALink : public ::testing::TestWithParam<LinkCase> {};

// The links are judged before the file is read: on a refusal linkOwner gives the owner of the link
// at fault, so a message can name the user, and otherwise -1.
TEST_P(InputAtALink, IsFollowedAsTheKernelsRuleForSharedFolders) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's link needs root";
    }
    TempDir dir;
    writeFile(dir / "mine", "mine");
    InputFile in;
    const bool opened = in.open(GetParam().plant(dir));
    EXPECT_EQ(in.error(), openRefused(GetParam().refusal));
    EXPECT_EQ(opened, GetParam().refusal == FileRefusal::None);
    EXPECT_EQ(in.linkOwner(), GetParam().refusal == FileRefusal::None ? -1 : int64_t{kOther});
}

// Here the folder matters: the same foreign link is refused in a sticky shared folder, yet
// followed when that folder belongs to the link's owner or is an ordinary one.
INSTANTIATE_TEST_SUITE_P(
    Table, InputAtALink,
    ::testing::Values(
        LinkCase{"AnothersInASharedFolder",
                 [](const TempDir& dir) {
                     return linkTo(dir / "mine", sharedFolder(dir, 0) + "/in", kOther);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"ThroughAnothersHopInASharedFolder",
                 [](const TempDir& dir) {
                     const std::string shared = sharedFolder(dir, 0);
                     // The hop lies in the shared folder and the name opened does not, so the rule
                     // has to be applied in the folder of each link passed.
                     linkTo(dir / "mine", shared + "/hop", kOther);
                     return linkTo(shared + "/hop", dir / "in", 0);
                 },
                 FileRefusal::ForeignLink},
        LinkCase{"TheFolderOwnersInASharedFolder",
                 [](const TempDir& dir) {
                     return linkTo(dir / "mine", sharedFolder(dir, kOther) + "/in", kOther);
                 },
                 FileRefusal::None},
        LinkCase{"OwnInASharedFolder",
                 [](const TempDir& dir) {
                     return linkTo(dir / "mine", sharedFolder(dir, 0) + "/in", 0);
                 },
                 FileRefusal::None},
        LinkCase{"AnothersInAPlainFolder",
                 [](const TempDir& dir) { return linkTo("mine", dir / "in", kOther); },
                 FileRefusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Root replaces a file another user planted at the name, and the new file
// is root's with the input's mode; an ordinary user may not replace it in a
// sticky folder and is told so before anything is written.
TEST(AtomicOutput, APlantedFileIsNeverGivenBackToItsPlanter) {
    // Runs in two halves on the same planted file: first a child without root, which must be
    // refused, then root, which replaces it.
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's file needs root";
    }
    TempDir dir;
    const std::string shared = sharedFolder(dir, 0);
    writeFile(dir / "in", "x");
    chmod((dir / "in").c_str(), 0600);
    writeFile(shared + "/out", "planted");
    // The planted file has mode 0666 and another owner, so writing into it in place would work for
    // anybody but leave it in the planter's hands.
    chmod((shared + "/out").c_str(), 0666);
    (void)!chown((shared + "/out").c_str(), kOther, kOther);
    EXPECT_EQ(runInChild([&] {
                  // kOther + 1 is a third user, who owns neither the file nor the folder. The
                  // sticky bit keeps such a user from replacing the file although its mode lets
                  // anyone write to it.
                  if (setgid(kOther + 1) != 0 || setuid(kOther + 1) != 0) {
                      return 255;
                  }
                  AtomicOutput out;
                  return !out.open(shared + "/out") && out.error().refusal == FileRefusal::NotOwned
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(readFile(shared + "/out"), "planted");

    InputFile in;
    ASSERT_TRUE(in.open(dir / "in"));
    AtomicOutput out;
    ASSERT_TRUE(out.open(shared + "/out", &in));
    put(out, "root's");
    ASSERT_TRUE(out.commit());
    struct stat st {};
    ASSERT_EQ(stat((shared + "/out").c_str(), &st), 0);
    // The owner is root because commit brings in a new file instead of filling the old one. The
    // mode is the input's 0600, as the planted 0666 is wider and so is not kept.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(shared + "/out"), "root's");
}

#endif

#ifdef _WIN32
// A symbolic link of the user's own is followed to the user's own file; a
// link to nothing is refused, and stays.
TEST(AtomicOutput, FollowsOnlyAReparsePointThatLeadsToTheUsersOwnFile) {
    TempDir dir;
    writeFile(dir / "real", "old");
    // Gives false where the system will not make the link, so that the test can skip. The flag
    // lets an account without administrator rights create links where developer mode is on.
    const auto link = [&](const std::string& to, const std::string& name) {
        return CreateSymbolicLinkW(fs::path(dir / name).wstring().c_str(),
                                   fs::path(dir / to).wstring().c_str(),
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    };
    if (!link("real", "link") || !link("gone", "nowhere")) {
        GTEST_SKIP() << "this system makes no symbolic links here: " << GetLastError();
    }
    // GetFileAttributesW describes the link and does not follow it, so the reparse bit shows
    // whether a link was really made.
    const DWORD attributes = GetFileAttributesW(fs::path(dir / "link").wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "the link made here is no reparse point (attributes " << attributes << ")";
    }
    AtomicOutput out;
    ASSERT_TRUE(out.open(dir / "link"));
    put(out, "new");
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(readFile(dir / "real"), "new");

    EXPECT_FALSE(out.open(dir / "nowhere"));
    EXPECT_EQ(out.error(), FileCause::refused(FileCall::Open, FileRefusal::LinkToForeign));
    EXPECT_TRUE(fs::is_symlink(dir / "nowhere"));
    // The refused open must not have created the file that the link points to.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}
#endif

// A name is UTF-8 on both systems, whatever the ANSI code page, and a
// path may pass 260 characters (Windows: in the \\?\ form).
fs::path fromUtf8(const std::string& name) {
    // The bytes are copied one by one into a u8string, which a path takes as UTF-8 on both
    // systems. A path made from the std::string itself would be read in the ANSI code page on
    // Windows.
    return fs::path(std::u8string(name.begin(), name.end()));
}

// Makes one level only, so the parent has to exist. The function returns void because ASSERT_TRUE
// leaves it with a plain return.
void makeFolder(const fs::path& folder) {
#ifdef _WIN32
    ASSERT_TRUE(CreateDirectoryW(
        (L"\\\\?\\" + fs::absolute(folder).make_preferred().wstring()).c_str(), nullptr));
#else
    fs::create_directory(folder);
#endif
}

TEST(FileNames, AreUtf8OfAnyScriptAndAnyLength) {
    TempDir dir;
    // Two names of 120 and a slash make 241 characters, and "/dlouhé jméno.txt" adds 17 more. With
    // the temporary folder's own path in front the whole passes 260.
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    makeFolder(fromUtf8(dir / std::string(120, 'd')));
    makeFolder(fromUtf8(dir / deep));
    for (const std::string& name :
         {dir / "Ωμέγα_日本.txt", dir / "Žluťoučký kůň.txt", dir / (deep + "/dlouhé jméno.txt")}) {
        SCOPED_TRACE(name);
        AtomicOutput out;
        ASSERT_TRUE(out.open(name)) << out.error();
        put(out, "obsah");
        ASSERT_TRUE(out.commit()) << out.error();
        InputFile in;
        ASSERT_TRUE(in.open(name)) << in.error();
        EXPECT_EQ(in.size(), 5u);
        EXPECT_EQ(kindOf(name), FileKind::Regular);
        EXPECT_EQ(sizeOf(name), 5u);
        in.close();         // Windows replaces no file that is open
        AtomicOutput again; // replacing keeps to the one name
        ASSERT_TRUE(again.open(name)) << again.error();
        // Nothing was written this time, so an empty output has to commit too and replaces the
        // five bytes.
        ASSERT_TRUE(again.commit());
    }
    // Looks the name up through the standard library and not through the code under test, so a
    // name garbled the same way on writing and reading would still be noticed.
    EXPECT_TRUE(fs::exists(fromUtf8(dir / "Ωμέγα_日本.txt")));
    // The two files and the deep folder: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dir / "")), {}), 3);
    EXPECT_EQ(kindOf(dir / deep), FileKind::Folder);
    FileCause error;
    EXPECT_TRUE(removeFile(dir / (deep + "/dlouhé jméno.txt"), error)) << error;
    EXPECT_EQ(kindOf(dir / (deep + "/dlouhé jméno.txt")), FileKind::Missing);
#ifdef _WIN32
    // TempDir's removal stops at 260 characters.
    const auto whole = [&](const std::string& name) {
        return L"\\\\?\\" + fs::absolute(fromUtf8(dir / name)).make_preferred().wstring();
    };
    // The inner folder is empty since removeFile took its file, and RemoveDirectoryW removes only
    // empty folders. The outer one is short enough to be left to TempDir.
    RemoveDirectoryW(whole(deep).c_str());
#endif
}

// What callers ask before they open a name: its kind, its size, and
// removal with the reason when it fails.
TEST(FileKinds, TellRegularFilesFoldersStreamsAndMissingNames) {
    TempDir dir;
    writeFile(dir / "a", "abc");
    EXPECT_EQ(kindOf(dir / "a"), FileKind::Regular);
    EXPECT_EQ(sizeOf(dir / "a"), 3u);
    EXPECT_EQ(kindOf(dir / ""), FileKind::Folder);
    EXPECT_EQ(kindOf(dir / "missing"), FileKind::Missing);
    EXPECT_EQ(sizeOf(dir / "missing"), std::nullopt);
    // A name with a zero byte can belong to no file, so it counts as missing and not as an error.
    EXPECT_EQ(kindOf(std::string("a\0b", 3)), FileKind::Missing);
#ifndef _WIN32
    // Nobody holds the other end of this pipe, so an ordinary open for reading would wait for a
    // writer. kindOf has to answer without such a wait.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(kindOf(dir / "fifo"), FileKind::Stream);
#endif
    FileCause error;
    EXPECT_TRUE(removeFile(dir / "a", error));
    EXPECT_EQ(kindOf(dir / "a"), FileKind::Missing);
    // The second removal finds nothing and has to say so with the system's code, though the same
    // error object has just been through a success.
    EXPECT_FALSE(removeFile(dir / "a", error));
    EXPECT_EQ(error, FileCause::system(FileCall::Remove, kNoSuchFile));
}

// A name held from before a run is removed only while it still leads to
// the file that was read: whatever another puts at the name or its folder
// in the meantime survives, and so does the file that was read.
struct RemovalCase {
    // One thing that happens to the name while removeIf is at work. A null readIsAt means that the
    // file read is expected to be gone.
    const char* name;
    void (*change)(const TempDir& dir); // between the read and the removal
    const char* readIsAt;               // where the read file stays; none when removed
};

class HeldName : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(HeldName, IsRemovedOnlyWhileItLeadsToTheFileRead) {
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "other");
    writeFile(dir / "in/x.kry", "read");
    writeFile(dir / "other/x.kry", "foreign");
    FolderEntry entry;
    // The entry is held before the file is read, and the identity comes from the opened file
    // itself, so there is no gap in which another file could pass for the one read.
    ASSERT_TRUE(entry.open(dir / "in/x.kry"));
    InputFile in;
    ASSERT_TRUE(in.open(dir / "in/x.kry"));
    const auto read = in.identity();
    ASSERT_TRUE(read);
    // Closed before the removal, because the table's changes rename the file, and on Windows an
    // open file can stand in the way of that.
    in.close();
    // The gate runs the row's change from within removeIf. It refers to locals of this test, so it
    // is cleared right after the call, before any check.
    setRemovalGate([&] { GetParam().change(dir); });
    const bool removed = entry.removeIf(*read);
    setRemovalGate({});

    EXPECT_EQ(removed, GetParam().readIsAt == nullptr);
    EXPECT_EQ(entry.error(),
              removed ? FileCause{} : FileCause::refused(FileCall::Remove, FileRefusal::Replaced));
    EXPECT_EQ(readFile(dir / "other/x.kry"), "foreign");
    if (GetParam().readIsAt != nullptr) {
        EXPECT_EQ(readFile(dir / GetParam().readIsAt), "read");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldName,
    ::testing::Values(RemovalCase{"Unchanged", [](const TempDir&) {}, nullptr},
                      RemovalCase{"ReplacedByAnotherFile",
                                  [](const TempDir& dir) {
                                      // The name stays in place but leads to a new file, so a
                                      // removal that went by the name alone would delete
                                      // "planted".
                                      fs::rename(dir / "in/x.kry", dir / "in/x.moved");
                                      writeFile(dir / "in/x.kry", "planted");
                                  },
                                  "in/x.moved"}
#ifndef _WIN32
                      ,
                      RemovalCase{"ALinkInItsPlace",
                                  [](const TempDir& dir) {
                                      fs::rename(dir / "in/x.kry", dir / "in/x.moved");
                                      // A removal that followed the link when comparing would look
                                      // at the foreign file, and one that did not compare at all
                                      // would delete the link.
                                      fs::create_symlink(dir / "other/x.kry", dir / "in/x.kry");
                                  },
                                  "in/x.moved"},
                      RemovalCase{"ItsFolderSwappedForALink",
                                  [](const TempDir& dir) {
                                      // The file read still lies in the folder held, now called
                                      // in.moved, but the name leads to the other one. removeIf
                                      // refuses and leaves both files.
                                      fs::rename(dir / "in", dir / "in.moved");
                                      fs::create_directory_symlink(dir / "other", dir / "in");
                                  },
                                  "in.moved/x.kry"}
#endif
                      ),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST(HeldName, IsReadInTheFolderItWasHeldIn) {
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "other");
    writeFile(dir / "in/x.age", "written");
    writeFile(dir / "other/x.age", "foreign");
    FolderEntry entry;
    ASSERT_TRUE(entry.open(dir / "in/x.age"));
    // From here on the path in/x.age leads to the foreign file. An open by path would read
    // "foreign", while the open through the entry must stay with the folder held before the swap.
    fs::rename(dir / "in", dir / "in.moved");
    fs::create_directory_symlink(dir / "other", dir / "in");
    InputFile in;
    ASSERT_TRUE(in.open(entry)) << in.error();
    std::string got(16, '\0');
    // The string is cut to the count read, 7 of its 16 bytes, or the zero bytes left over would
    // spoil the comparison.
    got.resize(size_t(in.readSome(reinterpret_cast<uint8_t*>(got.data()), got.size())));
    EXPECT_EQ(got, "written");
}
#endif

TEST(SameFile, TellsOneFileUnderTwoNames) {
    TempDir dir;
    writeFile(dir / "a", "x");
    // Both files hold the same byte, so a comparison by content would wrongly take "a" and "b" for
    // one file.
    writeFile(dir / "b", "x");
    fs::create_hard_link(dir / "a", dir / "hard");
    EXPECT_TRUE(sameFile(dir / "a", dir / "a"));
    EXPECT_TRUE(sameFile(dir / "a", dir / "./a"));
    EXPECT_TRUE(sameFile(dir / "a", dir / "hard"));
    EXPECT_FALSE(sameFile(dir / "a", dir / "b"));
    EXPECT_FALSE(sameFile(dir / "a", dir / "missing"));
    // Two equal names count as one file even when nothing exists there, while an existing file and
    // a missing name do not.
    EXPECT_TRUE(sameFile(dir / "missing", dir / "missing"));
}

} // namespace
