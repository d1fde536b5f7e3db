// zuno-cli with ssh keys on every platform, the 32-bit Windows build under
// Wine included: the key files ssh-keygen made and the files age wrote for
// them (tests/age/fixtures/ssh), each opened, and a file for each key's
// .pub opened again by its key.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kPassphrase = "zuno test"; // every protected fixture's

class SshFiles : public testing::Test {
  protected:
    // Copied in, so that a protected PEM key finds its .pub in the same folder.
    void SetUp() override {
        for (const char* name :
             {"ed25519", "rsa2048", "rsa2048-pem", "ed25519-aes256-ctr", "rsa2048-pem-encrypted"}) {
            for (const std::string suffix : {"", ".pub", ".age"}) {
                dir.write(name + suffix, readFile(std::string(ZUNO_TEST_DATA) +
                                                  "/../age/fixtures/ssh/" + name + suffix));
            }
        }
        dir.write("heslo", kPassphrase + "\n");
    }

    CliRun decrypt(const std::string& key, const std::string& file) const {
        return dir.run({"decrypt", "-i", dir.path(key), "--password-file", dir.path("heslo"), "-o",
                        "-", dir.path(file)});
    }

    ScratchFolder dir;
};

TEST_F(SshFiles, OpensWhatAgeWroteAndWhatItselfWrote) {
    for (const char* key :
         {"ed25519", "rsa2048", "rsa2048-pem", "ed25519-aes256-ctr", "rsa2048-pem-encrypted"}) {
        const std::string name(key);
        const CliRun fromAge = decrypt(name, name + ".age");
        EXPECT_EQ(fromAge.exitCode, 0) << name << ": " << fromAge.err;
        EXPECT_EQ(fromAge.rawOut, "age interop " + name + "\n") << name;

        dir.write("a.txt", "text for " + name);
        const CliRun made = dir.run(
            {"encrypt", "-R", dir.path(name + ".pub"), "-o", dir.path("a.age"), dir.path("a.txt")});
        ASSERT_EQ(made.exitCode, 0) << name << ": " << made.err;
        const CliRun back = decrypt(name, "a.age");
        EXPECT_EQ(back.exitCode, 0) << name << ": " << back.err;
        EXPECT_EQ(back.rawOut, "text for " + name) << name;
    }
}

TEST_F(SshFiles, WrongKeyAndWrongPassphraseWriteNothing) {
    const size_t before = dir.count();
    const CliRun wrongKey =
        dir.run({"decrypt", "-i", dir.path("rsa2048"), dir.path("ed25519.age")});
    EXPECT_EQ(wrongKey.exitCode, 2);
    dir.write("jine", "jiné\n");
    const CliRun wrongPassphrase =
        dir.run({"decrypt", "-i", dir.path("ed25519-aes256-ctr"), "--password-file",
                 dir.path("jine"), dir.path("ed25519-aes256-ctr.age")});
    EXPECT_EQ(wrongPassphrase.exitCode, 2);
    EXPECT_EQ(dir.count(), before + 1); // "jine"
}

// age reads an old PEM key's public half from the .pub beside it; from
// standard input there is none to read.
TEST_F(SshFiles, ProtectedPemKeyWithoutItsPubNamesIt) {
    dir.write("bare", readFile(dir.path("rsa2048-pem-encrypted")));
    const CliRun named = decrypt("bare", "rsa2048-pem-encrypted.age");
    EXPECT_EQ(named.exitCode, 64);
    EXPECT_NE(named.err.find(dir.path("bare") +
                             ": Chybný soukromý klíč! (klíč PEM chráněný heslem "
                             "potřebuje veřejný klíč " +
                             dir.path("bare") + ".pub vedle sebe"),
              std::string::npos)
        << named.err;
    const CliRun piped = dir.run({"decrypt", "-i", "-", "--password-file", dir.path("heslo"),
                                  dir.path("rsa2048-pem-encrypted.age")},
                                 readFile(dir.path("rsa2048-pem-encrypted")));
    EXPECT_EQ(piped.exitCode, 64);
    EXPECT_NE(piped.err.find("veřejný klíč -.pub vedle sebe"), std::string::npos) << piped.err;
}

} // namespace
