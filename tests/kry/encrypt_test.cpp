/*
 * Runs CEncrypt on files in a fresh temporary folder and checks the status, the .kry bytes and the
 * files left behind. Three tables drive parameterized tests: texts that must encrypt, files
 * refused because they are not text, and setups where a file cannot be opened. The expected bytes
 * come from kryOf applied to textRead of the input, with lengths worked out by hand as a second
 * check. Whatever the outcome, the input must stay as it was, and a refused or failed run must
 * keep an older output.
 */
#include "kry/encrypt.h"
#include "support/engine_test_util.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#ifndef _WIN32
#include "support/child_process.h"
#include <sys/stat.h>
#endif

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A file of 'x' with one CR LF pair, placed so that a read can end between its two bytes. crAt + 1
// must be below total. The pair becomes one LF, so the text is total - 1 bytes long.
std::string withCrLfAt(size_t crAt, size_t total) {
    std::string file(total, 'x');
    file[crAt] = '\r';
    file[crAt + 1] = '\n';
    return file;
}

std::string mixedText(size_t size) {
    // A fixed seed, so that a failure can be repeated with the same text.
    std::mt19937 random(7);
    const char alphabet[] = "abc \r\n\r\n\xE8\x9A"; // no 0x1A or zero: the whole file is text
    std::string text(size, ' ');
    for (char& c : text) {
        c = alphabet[random() % (sizeof alphabet - 1)];
    }
    return text;
}

struct EncryptCase {
    const char* name;
    std::string input;
    // The 16 header bytes plus 16 for each block begun. 0 is free as a marker because even an
    // empty text gives 16.
    size_t kryLength; // 0: not worked out by hand
    friend void PrintTo(const EncryptCase& c, std::ostream* os) { *os << c.name; }
};

class Encryption : public ::testing::TestWithParam<EncryptCase> {};

TEST_P(Encryption, WritesHeaderAndEachTextBlock) {
    const EncryptCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "in.txt", c.input);
    CEncrypt job(kKey, dir / "in.txt");
    EXPECT_EQ(job.status, EncryptOk);
    const std::string kry = readFile(dir / "in.txt.kry");
    if (c.kryLength != 0) {
        EXPECT_EQ(kry.size(), c.kryLength);
    }
    // Compared inside EXPECT_TRUE so that a failure does not print files of several megabytes.
    EXPECT_TRUE(kry == kryOf(kKey, textRead(c.input))) << "bytes differ";
    EXPECT_EQ(readFile(dir / "in.txt"), c.input);
    // The exact set of names also shows that no temporary file is left.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.txt", "in.txt.kry"}));
}

// The text ends at the first 0x1A, and CR LF counts as one byte: "dopis\r\n" is 6 bytes, one
// block, 32 in all. A full last block gets no extra one: 16000 bytes make 1000 blocks, 16001 make
// 1001. With CR at 4095, LF is the first byte after 4096; the 4199 bytes of text need 263 blocks.
// The lone CR at the end has no LF to wait for and must be kept; 32 would be right without it too,
// so only the byte comparison shows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encryption,
    ::testing::Values(
        EncryptCase{"Empty", "", 16}, EncryptCase{"EndOfTextFirst", "\x1A\x1A\x1A", 16},
        EncryptCase{"DosTextPaddedWithEndOfText", "dopis\r\n" + std::string(100, '\x1A'), 32},
        EncryptCase{"CrLfBecomesLf", "ab\r\ncd", 32}, EncryptCase{"EndsInCrLf", "abc\r\n", 32},
        EncryptCase{"EndsInLoneCr", "abc\r", 32},
        EncryptCase{"Exactly16k", std::string(16 * 1000, 'k'), 16 + 16 * 1000},
        EncryptCase{"OneMoreThan16k", std::string(16 * 1000 + 1, 'k'), 16 + 16 * 1001},
        EncryptCase{"CrLfAcross4096", withCrLfAt(4095, 4200), 16 + 16 * 263},
        EncryptCase{"CrLfAcrossReadBuffer", withCrLfAt((1 << 20) - 1, (1 << 20) + 40),
                    16 + 16 * 65539},
        EncryptCase{"PaddingPastTheChunk", std::string(100, 'a') + std::string(1 << 21, '\x1A'),
                    16 + 16 * 7},
        EncryptCase{"HighBytes", "\x80\xFF\x9A\xE8", 32},
        EncryptCase{"MixedLongText", mixedText(3 << 20), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each block is encrypted by itself under the same key, with no chaining, so the first and third
// blocks match. Decryption relies on this layout, and a chained mode would make a different
// format.
TEST(Encryption, EqualBlocksGiveEqualCiphertext) {
    TempDir dir;
    writeFile(dir / "in", "0123456789abcdef----------------0123456789abcdef");
    CEncrypt job(kKey, dir / "in");
    const std::string kry = readFile(dir / "in.kry");
    // Must hold before going on: substr throws when it starts past the end.
    ASSERT_EQ(kry.size(), 16u + 48u);
    // Behind the header the blocks start at 16, 32 and 48.
    EXPECT_EQ(kry.substr(16, 16), kry.substr(48, 16));
    EXPECT_NE(kry.substr(16, 16), kry.substr(32, 16));
}

TEST(Encryption, ReplacesALongerKryFileEntirely) {
    TempDir dir;
    writeFile(dir / "in", "short");
    // 5000 bytes against the 32 of the new file; writing over the old one without cutting it would
    // leave its end behind.
    writeFile(dir / "in.kry", std::string(5000, 'o'));
    CEncrypt job(kKey, dir / "in");
    EXPECT_EQ(job.status, EncryptOk);
    EXPECT_EQ(readFile(dir / "in.kry"), kryOf(kKey, "short"));
}

TEST(Encryption, SameTextTwiceGivesTheSameFile) {
    TempDir dir;
    writeFile(dir / "in", "twice\r\n");
    CEncrypt first(kKey, dir / "in");
    // Read before the second run, which replaces the same in.kry.
    const std::string kry = readFile(dir / "in.kry");
    CEncrypt second(kKey, dir / "in");
    EXPECT_EQ(readFile(dir / "in.kry"), kry);
}

// Key and header are counted by length, 16 bytes; handled as a C string, a key would end at its
// first zero byte.
TEST(Encryption, KeyWithZeroBytesIsTheHeaderInFull) {
    TempDir dir;
    writeFile(dir / "in", "text");
    CEncrypt job(kZeroKey, dir / "in");
    EXPECT_EQ(readFile(dir / "in.kry"), kryOf(kZeroKey, "text"));
}

// Files whose text decryption could not give back: refused while they are
// read, with no output made and an older one kept.
struct NotTextCase {
    const char* name;
    std::string input;
    friend void PrintTo(const NotTextCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the text by value and changes the copy; at must lie inside it.
std::string withByteAt(std::string text, size_t at, char byte) {
    text[at] = byte;
    return text;
}

class NotText : public ::testing::TestWithParam<NotTextCase> {};

TEST_P(NotText, IsRefusedAndNothingIsWritten) {
    const NotTextCase& c = GetParam();
    // Each pass has its own folder: the first shows that no output is created, the second that an
    // existing one survives.
    for (const bool olderOutput : {false, true}) {
        TempDir dir;
        writeFile(dir / "in", c.input);
        if (olderOutput) {
            writeFile(dir / "in.kry", "older output");
        }
        EXPECT_EQ(CEncrypt(kKey, dir / "in").status, EncryptNotText);
        if (olderOutput) {
            EXPECT_EQ(readFile(dir / "in.kry"), "older output");
        }
        EXPECT_EQ(readFile(dir / "in"), c.input);
        EXPECT_EQ(dir.entries().size(), olderOutput ? 2u : 1u) << "a file was left behind";
    }
}

// Two rules refuse a file: a zero byte anywhere, even behind 0x1A, and any byte other than 0x1A
// after the first 0x1A. Padding alone is therefore accepted, but "abc", more than 1 MiB of 0x1A
// and then "x" is not, so the check has to run to the end of the file. ZeroInALaterChunk puts its
// zero at 1048581, past the first 1 MiB. The Utf16Text literal is split because "A" would
// otherwise be read as one more digit of \xFE.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotText,
    ::testing::Values(
        // The PNG signature holds CR LF, 0x1A and LF to catch text-mode copies.
        NotTextCase{"Png", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10"s},
        NotTextCase{"Utf16Text", "\xFF\xFE"
                                 "A\0h\0o\0j\0\r\0\n\0"s},
        NotTextCase{"Gzip", "\x1F\x8B\x08\0\0\0\0\0\0\x03"s},
        NotTextCase{"TextAfterEndOfText", "first part\r\n\x1Asecond part\r\n"},
        NotTextCase{"ZeroInTheMiddle", "abc\0def"s},
        NotTextCase{"ZeroAfterEndOfText", "abc\x1A\x1A\0"s},
        NotTextCase{"ZeroInALaterChunk", withByteAt(mixedText(3 << 20), (1 << 20) + 5, '\0')},
        NotTextCase{"TextAfterLongPadding",
                    "abc" + std::string((1 << 20) + 7, '\x1A') + "x" + std::string(99, '\x1A')}),
    [](const auto& info) { return std::string(info.param.name); });

// Each bad setup: the status, and every file in the folder as it was.
struct BadEncryptCase {
    // There is no status field, as each of these cases must end in EncryptCannotOpen.
    const char* name;
    std::function<void(const TempDir&)> setUp;
    const char* input;
    friend void PrintTo(const BadEncryptCase& c, std::ostream* os) { *os << c.name; }
};

class BadEncryption : public ::testing::TestWithParam<BadEncryptCase> {};

// Compares names and contents at once; a folder is recorded only as being there.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.entries()) {
        files[name] = fs::is_directory(dir / name) ? "<folder>" : readFile(dir / name);
    }
    return files;
}

TEST_P(BadEncryption, CannotOpenAndChangesNothing) {
    const BadEncryptCase& c = GetParam();
    TempDir dir;
    c.setUp(dir);
    const auto before = snapshot(dir);
    CEncrypt job(kKey, dir / c.input);
    EXPECT_EQ(job.status, EncryptCannotOpen);
    EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadEncryption,
    ::testing::Values(BadEncryptCase{"MissingInput", [](const TempDir&) {}, "missing"},
                      BadEncryptCase{"MissingInputWithOldKry",
                                     [](const TempDir& d) { writeFile(d / "missing.kry", "old"); },
                                     "missing"},
                      BadEncryptCase{"FolderAsInput",
                                     [](const TempDir& d) { fs::create_directory(d / "folder"); },
                                     "folder"},
                      BadEncryptCase{"FolderWithTheOutputName",
                                     [](const TempDir& d) {
                                         writeFile(d / "in", "text");
                                         fs::create_directory(d / "in.kry");
                                     },
                                     "in"},
                      BadEncryptCase{"ReadOnlyOutput",
                                     [](const TempDir& d) {
                                         writeFile(d / "in", "text");
                                         writeFile(d / "in.kry", "old");
                                         // Only after the old content is in place, since writing
                                         // it would fail afterwards.
                                         makeReadOnly(d / "in.kry");
                                     },
                                     "in"}),
    [](const auto& info) { return std::string(info.param.name); });

// One byte short of the 16 that the header and the cipher need. A bad key has no status of its own
// and is reported as EncryptCannotOpen.
TEST(BadEncryption, ShortKeyIsRefused) {
    TempDir dir;
    writeFile(dir / "in", "text");
    CEncrypt job(kKey.substr(0, 15), dir / "in");
    EXPECT_EQ(job.status, EncryptCannotOpen);
    EXPECT_FALSE(exists(dir / "in.kry"));
}

#ifndef _WIN32
TEST(BadEncryption, FolderThatCannotBeWritten) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    writeFile(dir / "locked/in", "text");
    // Opens the way to the input for the ordinary user, so that the locked folder is the only
    // obstacle.
    chmod((dir / "locked/..").c_str(), 0755);
    chmod((dir / "locked/in").c_str(), 0644);
    chmod((dir / "locked").c_str(), 0555);
    // Root could write into the folder in spite of its 0555 mode.
    const int status = runAsOrdinaryUser([&] { return CEncrypt(kKey, dir / "locked/in").status; });
    EXPECT_EQ(status, EncryptCannotOpen);
    // Nothing may be put beside the locked folder either, for instance a temporary file.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"locked"});
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_FALSE(exists(dir / "locked/in.kry"));
}

TEST(BadEncryption, OutputNameThatLinksToTheInput) {
    TempDir dir;
    // This text would be refused with EncryptNotText if it were read, since more follows its 0x1A.
    // EncryptCannotOpen therefore shows that the link is noticed first.
    const std::string text = "kept\r\n\x1A and what follows";
    writeFile(dir / "in", text);
    // A relative target is looked up from the link's own folder, so in.kry leads to the input, and
    // writing through it would destroy the text.
    fs::create_symlink("in", dir / "in.kry");
    EXPECT_EQ(CEncrypt(kKey, dir / "in").status, EncryptCannotOpen);
    EXPECT_EQ(readFile(dir / "in"), text);
    // The link must not be replaced by a regular file either.
    EXPECT_TRUE(fs::is_symlink(dir / "in.kry"));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"in", "in.kry"}));
}

TEST(BadEncryption, FailedWriteKeepsTheOldOutput) {
    TempDir dir;
    // 200000 bytes are 12500 blocks, so the output needs 200016 bytes and hits the limit about
    // halfway.
    writeFile(dir / "in", std::string(200000, 'w'));
    writeFile(dir / "in.kry", "old");
    const int status =
        runWithFileSizeLimit(100000, [&] { return CEncrypt(kKey, dir / "in").status; });
    EXPECT_EQ(status, EncryptWriteFailed);
    EXPECT_EQ(readFile(dir / "in.kry"), "old");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"in", "in.kry"}));
}

#endif

} // namespace
