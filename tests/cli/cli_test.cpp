// zuno-cli end to end: the real binary on real files, checked against the
// text-mode rules, an independent AES (openssl) and known MD5 digests.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each test works in a scratch folder: it writes input files, runs the program through the
// fixture's encrypt and decrypt, then reads the results back from disk. The expected bytes come
// from two helpers used in order: paddedPlaintext gives what goes into the cipher, and withCrLf
// turns that into what decryption writes. Encryption has to come first in a round trip, because
// decrypt is pointed at the .kry file it leaves. The password tests reuse the same fixture with a
// table of inputs and look only at the 16-byte digest that opens the .kry file.
const std::string kHesloMd5 = "955db0b81ef1989b4a4dfeae8061a9a6"; // md5("heslo")
const std::string kCzechMd5 = "fafff920b5f31fa9a847c5cc8c580e84"; // md5 of cp1250 "žluťoučký kůň"
const std::string kEmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e"; // md5("")

std::string fixture(const std::string& name) {
    return readFile(std::string(ZUNO_TEST_DATA) + "/" + name);
}

// What the encryptor enciphers: CR LF as LF, the text ends at 0x1A, the
// last block filled with spaces.
std::string paddedPlaintext(const std::string& file) {
    std::string text;
    // The first 0x1A ends the loop, so neither that byte nor anything after it is counted.
    for (size_t i = 0; i < file.size() && file[i] != '\x1A'; ++i) {
        // Only a CR directly before an LF is dropped; a lone CR, or one that is the file's last
        // byte, stays.
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) {
            text += file[i];
        }
    }
    // The outer remainder turns a fill of 16 into 0: 20 characters get 12 spaces, while 32, or an
    // empty text, get none.
    text.append((16 - text.size() % 16) % 16, ' ');
    return text;
}

// Every LF gains a CR, even one that already has it, so pass only text whose CR LF pairs
// paddedPlaintext has reduced.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (const char c : bytes) {
        // Without the cast a byte such as 0xFA could be sign-extended and print as fffffffa, cut
        // short by the buffer.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

class CliFiles : public testing::Test {
  protected:
    ScratchFolder dir;

    // The "-" makes standard input the password file, and passwordLine is what is fed there. The
    // exit code is left for the caller to check.
    CliRun encrypt(const std::string& name, const std::string& passwordLine = "heslo\n") {
        return dir.run({"encrypt", "--format", "kry", "--password-file", "-", dir.path(name)},
                       passwordLine);
    }
    CliRun decrypt(const std::string& name, const std::string& passwordLine = "heslo\n") {
        return dir.run({"decrypt", "--password-file", "-", dir.path(name)}, passwordLine);
    }
};

TEST_F(CliFiles, RoundTripGivesTextModePlaintextAndFill) {
    const std::string original = fixture("dopis-crlf-cp1250.txt");
    dir.write("dopis.txt", original);

    const CliRun encrypted = encrypt("dopis.txt");
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(encrypted.err, "");
    EXPECT_EQ(dir.read("dopis.txt.kry").size(), 16 + paddedPlaintext(original).size());

    const CliRun decrypted = decrypt("dopis.txt.kry");
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(decrypted.err, "");
    // The fill is not stripped on decryption, so the spaces stay at the end. They were counted
    // with bare LFs, so the file's size need not be a multiple of 16.
    EXPECT_EQ(dir.read("dopis.txt.dec"), withCrLf(paddedPlaintext(original)));
    EXPECT_EQ(dir.read("dopis.txt"), original);
}

TEST_F(CliFiles, KryMatchesOpensslByteForByte) {
    if (!commandWorks("openssl version")) {
        GTEST_SKIP() << "openssl is not on PATH; no independent AES to compare with";
    }
    const std::string original = fixture("dopis-crlf-cp1250.txt");
    dir.write("dopis.txt", original);
    dir.write("plain.bin", paddedPlaintext(original));
    ASSERT_EQ(encrypt("dopis.txt").exitCode, 0);
    // The -K option takes the key in hex, so the digest serves as it stands. Without -nopad
    // openssl would add a whole extra block to input that already fills its last one.
    ASSERT_TRUE(commandWorks("openssl enc -aes-128-ecb -nopad -K " + kHesloMd5 + " -in \"" +
                             dir.path("plain.bin") + "\" -out \"" + dir.path("oracle.bin") + "\""));

    const std::string kry = dir.read("dopis.txt.kry");
    EXPECT_EQ(hex(kry.substr(0, 16)), kHesloMd5);
    EXPECT_EQ(kry.substr(16), dir.read("oracle.bin"));
}

TEST_F(CliFiles, ExistingOutputIsReplaced) {
    dir.write("a.txt", "kratky text\r\n");
    // The old file is far longer than the new one, so a tail left behind would show in the size.
    dir.write("a.txt.kry", std::string(4096, 'x'));
    ASSERT_EQ(encrypt("a.txt").exitCode, 0);
    // The text is 11 letters and an LF, 12 bytes, filled to 16; the header adds 16 more.
    EXPECT_EQ(dir.read("a.txt.kry").size(), 32u);
}

struct PasswordCase {
    const char* name;
    std::string input; // the password file's bytes
    bool fromStdin;
    std::string headerMd5;
};

// CliFiles already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CliPassword : public CliFiles, public testing::WithParamInterface<PasswordCase> {};

TEST_P(CliPassword, KeyIsMd5OfCp1250FirstLine) {
    const PasswordCase& c = GetParam();
    dir.write("t.txt", "abc");
    dir.write("heslo.txt", c.input);
    const std::string source = c.fromStdin ? "-" : dir.path("heslo.txt");
    const CliRun run = dir.run(
        {"encrypt", "--format", "kry", "--password-file", source, dir.path("t.txt")}, c.input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(hex(dir.read("t.txt.kry").substr(0, 16)), c.headerMd5);
}

// Rows that share a digest must give the same key: the line end, later lines and a UTF-8 byte
// order mark do not count, and the Czech password gives one key whether it arrives as UTF-8 or as
// cp1250 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lines, CliPassword,
    testing::Values(PasswordCase{"StdinLf", "heslo\n", true, kHesloMd5},
                    PasswordCase{"StdinCrLf", "heslo\r\n", true, kHesloMd5},
                    PasswordCase{"FileCrLf", "heslo\r\n", false, kHesloMd5},
                    PasswordCase{"FileNoLineEnd", "heslo", false, kHesloMd5},
                    PasswordCase{"OnlyFirstLine", "heslo\nnic\n", false, kHesloMd5},
                    PasswordCase{"CzechUtf8", "žluťoučký kůň\n", true, kCzechMd5},
                    PasswordCase{"CzechCp1250Bytes", "\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\n", true,
                                 kCzechMd5},
                    PasswordCase{"BomFile", "\xEF\xBB\xBFheslo\n", false, kHesloMd5},
                    PasswordCase{"BomFileCrLf", "\xEF\xBB\xBFheslo\r\n", false, kHesloMd5},
                    PasswordCase{"BomStdin", "\xEF\xBB\xBFheslo", true, kHesloMd5},
                    PasswordCase{"BomCzech", "\xEF\xBB\xBFžluťoučký kůň\n", false, kCzechMd5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
