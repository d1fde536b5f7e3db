// Why a run could not open or write its files: beside the unchanged
// status, each engine tells which file failed (the input, the output, or
// an output that would be the input) and the system's reason.
#include "age/age_file.h"
#include "files/os_file.h"
#include "files/os_file_common.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "kry/kry_format.h"
#include "support/engine_test_util.h"
#include "support/memory_streams.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/child_process.h"
#endif

namespace {

namespace fs = std::filesystem;

// Common form for the results of the four engines. The same number may mean different things in
// different engines, so a nonzero status is only compared with the cannotOpen or writeFailed of
// the engine that gave it.
struct Result {
    uint8_t status;
    FileFailure failure;
};

// The four engines behind one face: input, and output ("" for the rule's).
struct Engine {
    const char* name;
    // A plain function pointer, so the lambdas in kEngines must stay without captures.
    Result (*run)(const std::string& input, const std::string& output);
    uint8_t cannotOpen;
    uint8_t writeFailed;
    // An input this engine takes, made in dir under name; its rule's output.
    std::string (*makeInput)(const TempDir& dir, const std::string& name);
    // Must give the name the engine derives when run gets "", because the cases put a folder, a
    // read-only file or a hard link there before the run.
    std::string (*outputFor)(const std::string& input);
};

// Makes a real encrypted file, so that a decrypting engine can fail only for the reason the case
// sets up. The name must not be "plain", which is used and removed here.
std::string kryOf(const TempDir& dir, const std::string& name) {
    writeFile(dir / "plain", "text\r\n");
    EXPECT_EQ(CEncrypt(kKey, dir / "plain", dir / name).status, EncryptOk);
    fs::remove(dir / "plain");
    return dir / name;
}

// Like kryOf, for the age engines. The passphrase must be the one in the AgeDecrypt row below, or
// the Success case could not decrypt its input.
std::string ageOf(const TempDir& dir, const std::string& name) {
    writeFile(dir / "plain", "text\r\n");
    EXPECT_EQ(age::CAgeEncrypt("kůň", dir / "plain", dir / name, {10, false}).status, age::AgeOk);
    fs::remove(dir / "plain");
    return dir / name;
}

std::string textOf(const TempDir& dir, const std::string& name) {
    writeFile(dir / name, "text\r\n");
    return dir / name;
}

// Takes any engine object with these two members. The braces forbid narrowing, so a status type
// that does not fit a byte fails to compile.
template <typename Run> Result resultOf(const Run& run) {
    return {run.status, run.failure};
}

const Engine kEngines[] = {
    {"Encrypt",
     [](const std::string& in, const std::string& out) {
         // An empty output selects the constructor without an output name, so the engine applies
         // its own naming rule instead of getting "" as a path.
         return out.empty() ? resultOf(CEncrypt(kKey, in)) : resultOf(CEncrypt(kKey, in, out));
     },
     EncryptCannotOpen, EncryptWriteFailed, textOf, encryptedFileName},
    {"Decrypt",
     [](const std::string& in, const std::string& out) {
         return out.empty() ? resultOf(CDecrypt(kKey, in)) : resultOf(CDecrypt(kKey, in, out));
     },
     DecryptCannotOpen, DecryptWriteFailed, kryOf, decryptedFileName},
    {"AgeEncrypt",
     [](const std::string& in, const std::string& out) {
         const age::AgeOptions options{10, false};
         return out.empty() ? resultOf(age::CAgeEncrypt("kůň", in, options))
                            : resultOf(age::CAgeEncrypt("kůň", in, out, options));
     },
     age::AgeCannotOpen, age::AgeWriteFailed, textOf, age::ageFileName},
    {"AgeDecrypt",
     [](const std::string& in, const std::string& out) {
         return out.empty() ? resultOf(age::CAgeDecrypt("kůň", in))
                            : resultOf(age::CAgeDecrypt("kůň", in, out));
     },
     age::AgeCannotOpen, age::AgeWriteFailed, ageOf, decryptedFileName},
};

// One situation and the failure expected from it, the same for all four engines. Only the status
// differs, and that comes from the Engine row.
struct Case {
    const char* name;
    // Makes the files; gives the input and the output to ask for ("" for the rule's).
    std::function<std::pair<std::string, std::string>(const TempDir&, const Engine&)> setUp;
    FileFailure::Which which;
    FileRefusal refusal;
    SystemCode code; // the system's, where it is no refusal
};

const Case kCases[] = {
    {"MissingInput",
     [](const TempDir& d, const Engine&) { return std::pair(d / "chybi.kry", std::string()); },
     FileFailure::Input, FileRefusal::None, kNoSuchFile},
    {"FolderAsInput",
     [](const TempDir& d, const Engine&) {
         fs::create_directory(d / "slozka.kry");
         return std::pair(d / "slozka.kry", std::string());
     },
     FileFailure::Input, FileRefusal::Folder, 0},
    {"FolderAsOutput",
     [](const TempDir& d, const Engine& e) {
         const std::string in = e.makeInput(d, "in.kry");
         // Occupies the derived name before the run: for in.kry that is in.kry.kry with Encrypt
         // and in.dec with Decrypt.
         fs::create_directory(e.outputFor(in));
         return std::pair(in, std::string());
     },
     FileFailure::Output, FileRefusal::Folder, 0},
    {"ReadOnlyOutput",
     [](const TempDir& d, const Engine& e) {
         const std::string in = e.makeInput(d, "in.kry");
         writeFile(e.outputFor(in), "old");
         makeReadOnly(e.outputFor(in));
         return std::pair(in, std::string());
     },
     FileFailure::Output, FileRefusal::ReadOnly, 0},
    {"OutputInAMissingFolder",
     [](const TempDir& d, const Engine& e) {
         // The input is valid and only the folder of the output is missing, so the system's reason
         // must be reported against the output.
         return std::pair(e.makeInput(d, "in.kry"), d / "chybi/out");
     },
     FileFailure::Output, FileRefusal::None, kNoSuchFolder},
    {"OutputIsTheInput",
     [](const TempDir& d, const Engine& e) {
         const std::string in = e.makeInput(d, "in.kry");
         return std::pair(in, in);
     },
     FileFailure::OutputIsInput, FileRefusal::None, 0},
    {"OutputIsAHardLinkToTheInput",
     [](const TempDir& d, const Engine& e) {
         const std::string in = e.makeInput(d, "in.kry");
         // Two names for one file: comparing paths would not notice it, and writing the output
         // would destroy the input. The engine has to recognise the file itself.
         fs::create_hard_link(in, e.outputFor(in));
         return std::pair(in, std::string());
     },
     FileFailure::OutputIsInput, FileRefusal::None, 0},
    {"Success",
     [](const TempDir& d, const Engine& e) {
         // The control case: the same input with nothing in the way must succeed and report no
         // failure.
         return std::pair(e.makeInput(d, "in.kry"), std::string());
     },
     FileFailure::None, FileRefusal::None, 0},
};

// Every engine meets every case: 4 engines times 8 cases give 32 tests.
class FailureOf : public ::testing::TestWithParam<std::tuple<Engine, Case>> {};

TEST_P(FailureOf, NamesTheFileAndTheReason) {
    const auto& [engine, c] = GetParam();
    TempDir dir;
    const auto [input, output] = c.setUp(dir, engine);
    // Taken after setUp, so the files of the case itself count as already there and only what the
    // run adds or removes shows.
    const std::set<std::string> before = dir.entries();
    const Result result = engine.run(input, output);
    EXPECT_EQ(result.failure.which, c.which);
    EXPECT_EQ(result.failure.cause.refusal, c.refusal);
    EXPECT_EQ(result.failure.cause.code, c.code);
    if (c.which == FileFailure::None) {
        EXPECT_EQ(result.status, 0);
    } else {
        // An output that cannot be opened also gives cannotOpen; writeFailed is for errors after
        // that. Only failure.which tells input from output.
        EXPECT_EQ(result.status, engine.cannotOpen);
        EXPECT_EQ(dir.entries(), before); // nothing written, nothing left behind
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FailureOf,
                         ::testing::Combine(::testing::ValuesIn(kEngines),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // Joins both names, as in DecryptFolderAsInput. GoogleTest accepts
                             // only letters, digits and underscores here, and each name must be
                             // unique.
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The flush before the rename is what makes the new output durable: when
// it fails, the run fails as a write does and the older output stays.
class FailedFlush : public ::testing::TestWithParam<Engine> {};

TEST_P(FailedFlush, IsAWriteFailureAndKeepsTheOlderOutput) {
    const Engine& engine = GetParam();
    TempDir dir;
    const std::string input = engine.makeInput(dir, "in.kry");
    writeFile(engine.outputFor(input), "older");
    const std::set<std::string> before = dir.entries();
    // Set only once the input exists: kryOf and ageOf run an encrypting engine themselves, and its
    // flush would fail as well.
    flush_fault::set(kIoError);
    const Result result = engine.run(input, "");
    // Cleared before the checks, so that the fault does not reach later tests.
    flush_fault::set(0);
    EXPECT_EQ(result.status, engine.writeFailed);
    // The cause holds the call as well as the code, so a failed flush can be told from a failed
    // write with the same code.
    EXPECT_EQ(result.failure,
              (FileFailure{FileFailure::Output, FileCause::system(FileCall::Sync, kIoError)}));
    EXPECT_EQ(readFile(engine.outputFor(input)), "older");
    EXPECT_EQ(dir.entries(), before); // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Table, FailedFlush, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

// The key has 15 bytes, one short of an MD5 digest. The status is the same as for a file that
// cannot be opened, so a caller must test failure before naming a file.
TEST(FailureOf, AKeyThatIsNoDigestBlamesNoFile) {
    TempDir dir;
    writeFile(dir / "in", "text");
    const CEncrypt job(kKey.substr(0, 15), dir / "in");
    EXPECT_EQ(job.status, EncryptCannotOpen);
    EXPECT_FALSE(job.failure);
}

TEST(OutputName, IsWrittenInsteadOfTheRulesName) {
    TempDir dir;
    writeFile(dir / "in.txt", "text\r\n");
    ASSERT_EQ(CEncrypt(kKey, dir / "in.txt", dir / "jinam").status, EncryptOk);
    ASSERT_EQ(CDecrypt(kKey, dir / "jinam", dir / "zpet").status, DecryptOk);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.txt", "jinam", "zpet"}));
    // The padding comes back as spaces: with the line end counted as one byte the text has 5
    // bytes, and 11 more fill a block of 16.
    EXPECT_EQ(readFile(dir / "zpet"), "text\r\n" + std::string(11, ' '));
}

// The streaming form writes what the file form writes, into any sink.
TEST(EncryptKry, WritesTheFilesBytesIntoASink) {
    TempDir dir;
    writeFile(dir / "in.txt", "Dopis\r\n\r\nse dvěma řádky\r\n\x1A");
    ASSERT_EQ(CEncrypt(kKey, dir / "in.txt").status, EncryptOk);
    InputFile in;
    ASSERT_TRUE(in.open(dir / "in.txt"));
    MemorySink sink;
    EXPECT_EQ(encryptKry(kKey, in, sink), EncryptOk);
    EXPECT_TRUE(sink.bytes == readFile(dir / "in.txt.kry"));

    // The first run has read the input to its end, so it is opened again for the second.
    ASSERT_TRUE(in.open(dir / "in.txt"));
    // The limit of 20 lies past the 16-byte header and inside the first block, so the refusal
    // comes when output has already begun.
    MemorySink refusing(20);
    EXPECT_EQ(encryptKry(kKey, in, refusing), EncryptWriteFailed);
}

#ifndef _WIN32
// Each child reports 0 when the status and the failure are the expected.
TEST(FailureOf, AWriteThatFailsBlamesTheOutputWithItsReason) {
    TempDir dir;
    // Written before the limit applies. The output is at least as long as these 200000 bytes,
    // twice what the child may write, so a write must fail on the way.
    writeFile(dir / "in", std::string(200000, 'w'));
    // A failed EXPECT in the child would not be seen by the parent, so the child's verdict travels
    // back as its result.
    const int result = runWithFileSizeLimit(100000, [&] {
        const CEncrypt job(kKey, dir / "in");
        return job.status == EncryptWriteFailed && job.failure.which == FileFailure::Output &&
                       job.failure.cause == FileCause::system(FileCall::Write, EFBIG)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    // The partly written output must be gone, under its final name and under a temporary one.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"in"});
}

TEST(FailureOf, AReadThatFailsBlamesTheInputWithItsReason) {
    if (!fs::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    }
    TempDir dir;
    // On Linux this file opens normally, but reading at offset 0 fails with EIO because no memory
    // is mapped there. The link gives it a name inside dir, so any output would land there too.
    fs::create_symlink("/proc/self/mem", dir / "in.kry");
    const CDecrypt decrypt(kKey, dir / "in.kry");
    // A read error shares the status of a failed open; FileCall::Read in the cause is what tells
    // them apart.
    EXPECT_EQ(decrypt.status, DecryptCannotOpen);
    EXPECT_EQ(decrypt.failure,
              (FileFailure{FileFailure::Input, FileCause::system(FileCall::Read, EIO)}));
    const CEncrypt encrypt(kKey, dir / "in.kry");
    EXPECT_EQ(encrypt.status, EncryptCannotOpen);
    EXPECT_EQ(encrypt.failure,
              (FileFailure{FileFailure::Input, FileCause::system(FileCall::Read, EIO)}));
    EXPECT_EQ(dir.entries(), std::set<std::string>{"in.kry"});
}
#endif

} // namespace
