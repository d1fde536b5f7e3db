// A read that fails part-way must not pass for the end of the file: the
// run reports it and leaves no output. Reading /proc/self/mem at offset 0
// fails with EIO, which gives a real failing read without special devices.
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const ByteString kKey(16, 'k');

bool haveFailingFile() {
    return fs::exists("/proc/self/mem");
}

TEST(ReadFailure, EncryptionReportsItAndKeepsTheOldOutput) {
    if (!haveFailingFile()) {
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    }
    TempDir dir;
    fs::create_symlink("/proc/self/mem", dir / "dopis.txt");
    writeFile(dir / "dopis.txt.kry", "older output");
    CEncrypt encrypt(kKey, dir / "dopis.txt");
    EXPECT_EQ(encrypt.status, EncryptCannotOpen);
    EXPECT_EQ(readFile(dir / "dopis.txt.kry"), "older output");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"dopis.txt", "dopis.txt.kry"}));
}

TEST(ReadFailure, DecryptionReportsItAndCreatesNothing) {
    if (!haveFailingFile()) {
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    }
    TempDir dir;
    fs::create_symlink("/proc/self/mem", dir / "dopis.kry");
    CDecrypt decrypt(kKey, dir / "dopis.kry");
    EXPECT_EQ(decrypt.status, DecryptCannotOpen);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"dopis.kry"}));
}

} // namespace
