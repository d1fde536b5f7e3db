// ssh keys with Debian's age and OpenSSH's ssh-keygen, both ways: Ed25519
// and RSA keys in -r and -R, a recipients file of several ssh keys and an
// X25519 key, a protected key whose passphrase comes from the terminal or
// --password-file and is asked only for a file made for it, a wrong key
// and a wrong passphrase, and ssh keys that are refused.
#include "cli_runner.h"
#include "terminal_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kPassphrase = "Žluťoučký kůň";

// The keys are made once for the suite: RSA 4096 takes ssh-keygen a while.
class SshKeys : public testing::Test {
  protected:
    // Once for every suite of this file; the folder goes at the program's end.
    static void SetUpTestSuite() {
        if (keys_) {
            return;
        }
        keys_ = std::make_unique<ScratchFolder>();
        // Each key: its name, then ssh-keygen's options for it.
        for (const char* key : {"ed25519 -t ed25519", "rsa2048 -t rsa -b 2048",
                                "rsa4096 -t rsa -b 4096", "other -t ed25519"}) {
            const std::string s(key);
            const std::string name = s.substr(0, s.find(' '));
            ASSERT_TRUE(commandWorks("ssh-keygen -q -N '' -C " + name + "@zuno -f " +
                                     keys_->path(name) + s.substr(s.find(' '))));
        }
        // -a 4: few bcrypt rounds, so that the test stays fast.
        keys_->write("genpw.sh", "ssh-keygen -q -t ed25519 -a 4 -N '" + kPassphrase + "' -f " +
                                     keys_->path("protected"));
        ASSERT_TRUE(commandWorks("sh " + keys_->path("genpw.sh")));
        // The old PEM form under a passphrase, which keeps no public key.
        keys_->write("genpem.sh", "ssh-keygen -q -t rsa -b 2048 -m PEM -N '" + kPassphrase +
                                      "' -f " + keys_->path("pem"));
        ASSERT_TRUE(commandWorks("sh " + keys_->path("genpem.sh")));
        ASSERT_TRUE(commandWorks("age-keygen -o " + keys_->path("x25519.txt")));
    }

    static std::string key(const std::string& name) { return keys_->path(name); }
    static std::string keyText(const std::string& name) { return keys_->read(name); }
    static std::string publicLine(const std::string& name) {
        std::string line = keys_->read(name + ".pub");
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }
    static std::string x25519Recipient() {
        keys_->write("y.sh",
                     "age-keygen -y " + key("x25519.txt") + " > " + keys_->path("x25519.pub"));
        EXPECT_TRUE(commandWorks("sh " + keys_->path("y.sh")));
        return publicLine("x25519");
    }

    bool age(const std::string& args) const { return commandWorks("age " + args); }

    ScratchFolder dir;

  private:
    static std::unique_ptr<ScratchFolder> keys_;
};

std::unique_ptr<ScratchFolder> SshKeys::keys_;

struct InteropCase {
    const char* name;
    const char* key;
    bool file; // -R KEY.pub, else -r "its line"
};

class SshInterop : public SshKeys, public testing::WithParamInterface<InteropCase> {};

TEST_P(SshInterop, EachToolOpensTheOthersFiles) {
    const InteropCase& c = GetParam();
    dir.write("a.txt", "text for " + std::string(c.key));
    const std::string pub = key(c.key) + ".pub";
    const CliRun made = c.file ? dir.run({"encrypt", "-R", pub, dir.path("a.txt")})
                               : dir.run({"encrypt", "-r", publicLine(c.key), dir.path("a.txt")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(
        age("-d -i " + key(c.key) + " -o " + dir.path("by-age.txt") + " " + dir.path("a.txt.age")));
    EXPECT_EQ(dir.read("by-age.txt"), dir.read("a.txt"));

    ASSERT_TRUE(age((c.file ? "-R " + pub : "-r '" + publicLine(c.key) + "'") + " -o " +
                    dir.path("b.age") + " " + dir.path("a.txt")));
    const CliRun back = dir.run({"decrypt", "-i", key(c.key), "-o", "-", dir.path("b.age")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.rawOut, dir.read("a.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SshInterop,
                         testing::Values(InteropCase{"Ed25519Line", "ed25519", false},
                                         InteropCase{"Ed25519File", "ed25519", true},
                                         InteropCase{"Rsa2048Line", "rsa2048", false},
                                         InteropCase{"Rsa4096File", "rsa4096", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SshKeys, RecipientsFileOfSshAndX25519Keys) {
    dir.write("tym.txt", "# tým\n" + publicLine("ed25519") + "\n\n" + publicLine("rsa2048") +
                             "\r\n" + x25519Recipient() + "\n");
    dir.write("a.txt", "text");
    ASSERT_EQ(dir.run({"encrypt", "-R", dir.path("tym.txt"), dir.path("a.txt")}).exitCode, 0);
    for (const char* identity : {"ed25519", "rsa2048", "x25519.txt"}) {
        ASSERT_TRUE(
            age("-d -i " + key(identity) + " -o " + dir.path("x") + " " + dir.path("a.txt.age")))
            << identity;
        EXPECT_EQ(dir.read("x"), "text");
        const CliRun back =
            dir.run({"decrypt", "-i", key(identity), "-o", "-", dir.path("a.txt.age")});
        EXPECT_EQ(back.rawOut, "text") << identity << back.err;
    }
    const CliRun other = dir.run({"decrypt", "-i", key("other"), "-o", "-", dir.path("a.txt.age")});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_EQ(other.rawOut, "");
    EXPECT_EQ(other.err, "zuno-cli: " + dir.path("a.txt.age") +
                             ": Soubor neotevře žádný ze zadaných klíčů!\n");
}

// The public key is stored in the clear: a file for another key is passed
// by without the passphrase, which the run without a terminal could not ask.
TEST_F(SshKeys, ProtectedKeyAsksOnlyForItsOwnFiles) {
    dir.write("a.txt", "text");
    ASSERT_TRUE(age("-R " + key("protected") + ".pub -o " + dir.path("mine.age") + " " +
                    dir.path("a.txt")));
    ASSERT_TRUE(age("-R " + key("ed25519") + ".pub -o " + dir.path("theirs.age") + " " +
                    dir.path("a.txt")));

    const CliRun passed = dir.run({"decrypt", "-i", key("protected"), "-i", key("ed25519"), "-o",
                                   "-", dir.path("theirs.age")});
    EXPECT_EQ(passed.exitCode, 0) << passed.err;
    EXPECT_EQ(passed.rawOut, "text");

    const TerminalRun typed =
        runOnTerminal(ZUNO_CLI_BINARY, {"decrypt", "-i", key("protected"), dir.path("mine.age")},
                      {{"Heslo ke klíči ssh " + key("protected") + ": ", kPassphrase}});
    EXPECT_EQ(typed.exitCode, 0) << typed.screen;
    EXPECT_EQ(dir.read("mine.dec"), "text");

    dir.write("heslo", kPassphrase + "\n");
    const CliRun fromFile = dir.run({"decrypt", "-i", key("protected"), "--password-file",
                                     dir.path("heslo"), "-o", "-", dir.path("mine.age")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.rawOut, "text");

    dir.write("jine", "jiné heslo\n");
    const size_t before = dir.count();
    const CliRun wrong = dir.run({"decrypt", "-i", key("protected"), "--password-file",
                                  dir.path("jine"), dir.path("mine.age")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find(key("protected") + ": Chybný soukromý klíč! (chybné heslo ke klíči)"),
              std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find(dir.path("mine.age") +
                             ": Soubor nelze otevřít: klíč ssh se nepodařilo odemknout!"),
              std::string::npos)
        << wrong.err;

    // No terminal and no --password-file: wrong usage, as for a password.
    const CliRun unasked = dir.run({"decrypt", "-i", key("protected"), dir.path("mine.age")});
    EXPECT_EQ(unasked.exitCode, 64);
    EXPECT_NE(unasked.err.find("chybí terminál"), std::string::npos) << unasked.err;
    EXPECT_EQ(dir.count(), before);
}

// As age does, a protected PEM key's public key comes from the ".pub"
// beside it; without one the key is refused with the way out named.
TEST_F(SshKeys, ProtectedPemKeyWithItsPublicKeyBeside) {
    dir.write("a.txt", "text");
    ASSERT_TRUE(age("-R " + key("pem") + ".pub -o " + dir.path("a.age") + " " + dir.path("a.txt")));
    dir.write("heslo", kPassphrase + "\n");
    const CliRun opened = dir.run({"decrypt", "-i", key("pem"), "--password-file",
                                   dir.path("heslo"), "-o", "-", dir.path("a.age")});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.rawOut, "text");

    dir.write("alone", keyText("pem"));
    const CliRun alone = dir.run({"decrypt", "-i", dir.path("alone"), "--password-file",
                                  dir.path("heslo"), dir.path("a.age")});
    EXPECT_EQ(alone.exitCode, 64);
    EXPECT_EQ(alone.err, "zuno-cli: " + dir.path("alone") +
                             ": Chybný soukromý klíč! (klíč PEM chráněný heslem potřebuje "
                             "veřejný klíč " +
                             dir.path("alone") +
                             ".pub vedle sebe, nebo jej převeďte: ssh-keygen -p -m RFC4716 -f "
                             "SOUBOR)\n");
    EXPECT_FALSE(dir.exists("a.dec"));
}

TEST_F(SshKeys, UpgradeTakesSshKeys) {
    dir.write("heslo", "heslo\n");
    dir.write("dopis.txt", "Dopis");
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", "--password-file", dir.path("heslo"),
                       dir.path("dopis.txt")})
                  .exitCode,
              0);
    const CliRun moved =
        dir.run({"upgrade", "-r", publicLine("rsa2048"), "-R", key("ed25519") + ".pub",
                 "--password-file", dir.path("heslo"), dir.path("dopis.txt.kry")});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    for (const char* identity : {"ed25519", "rsa2048"}) {
        const CliRun back =
            dir.run({"decrypt", "-i", key(identity), "-o", "-", dir.path("dopis.txt.age")});
        EXPECT_EQ(back.exitCode, 0) << back.err;
    }
}

// ssh keys are classic: beside a post-quantum key they would undo its
// protection, so the two are refused together, nothing written.
TEST_F(SshKeys, PostQuantumKeyBesideAnSshKeyIsRefused) {
    ASSERT_EQ(dir.run({"keygen", "-o", dir.path("pq.txt")}).exitCode, 0);
    std::string pq = dir.run({"keygen", "-y", dir.path("pq.txt")}).out;
    ASSERT_EQ(pq.substr(0, 7), "age1pq1");
    pq.pop_back();
    dir.write("a.txt", "text");
    const size_t before = dir.count();
    const CliRun run =
        dir.run({"encrypt", "-r", pq, "-R", key("ed25519") + ".pub", dir.path("a.txt")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find("nelze spojit s klíčem ssh-ed25519"), std::string::npos) << run.err;
    EXPECT_EQ(dir.count(), before);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args; // KEYS: the file below, FILE: the input
    std::string keys;
    std::string err; // after "zuno-cli: "; KEYS as above
};

class RefusedSsh : public SshKeys, public testing::WithParamInterface<RefusedCase> {};

// Exit 64 with the file and line named, and nothing written.
TEST_P(RefusedSsh, BeforeAnythingIsWritten) {
    const RefusedCase& c = GetParam();
    dir.write("t.txt", "text");
    dir.write("k.txt", c.keys);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(arg == "KEYS" ? dir.path("k.txt") : arg == "FILE" ? dir.path("t.txt") : arg);
    }
    const size_t before = dir.count();
    const CliRun run = dir.run(args);
    EXPECT_EQ(run.exitCode, 64);
    std::string err = c.err;
    if (const size_t at = err.find("KEYS"); at != std::string::npos) {
        err.replace(at, 4, dir.path("k.txt"));
    }
    EXPECT_EQ(run.err, "zuno-cli: " + err + "\n");
    EXPECT_EQ(dir.count(), before);
}

const std::string kEd25519 =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAILUHaoR0qDLa7k3VtAQJg7ZiO180SspX1NbuS68/JZ5u";
const std::string kEcdsa = "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYA";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSsh,
    testing::Values(
        RefusedCase{"LineOfAnotherType",
                    {"encrypt", "-r", kEcdsa, "FILE"},
                    "",
                    kEcdsa + ": Chybný veřejný klíč! (typ klíče ecdsa-sha2-nistp256 age "
                             "nepoužívá, jen ssh-ed25519 a ssh-rsa)"},
        RefusedCase{"FileLineBadBase64",
                    {"encrypt", "-R", "KEYS", "FILE"},
                    "# tým\n" + kEd25519 + "\nssh-ed25519 AAAA$AAA x\n",
                    "KEYS:3: Chybný veřejný klíč! (chybné kódování base64)"},
        RefusedCase{"FileLineTypeInsideDiffers",
                    {"encrypt", "-R", "KEYS", "FILE"},
                    "ssh-rsa" + kEd25519.substr(11) + "\n",
                    "KEYS:1: Chybný veřejný klíč! (uvnitř klíče je jiný typ: ssh-ed25519)"},
        RefusedCase{"TruncatedLine",
                    {"upgrade", "-r", kEd25519.substr(0, kEd25519.size() - 4), "FILE"},
                    "",
                    kEd25519.substr(0, kEd25519.size() - 4) +
                        ": Chybný veřejný klíč! (klíč je zkrácený nebo má data navíc)"},
        RefusedCase{"PublicKeyAsIdentity",
                    {"decrypt", "-i", "KEYS", "FILE"},
                    kEd25519 + " ja@pc\n",
                    "KEYS: Chybný soukromý klíč! (je to veřejný klíč ssh; soukromý je v souboru "
                    "bez .pub)"},
        RefusedCase{"KeyFileWithoutEnd",
                    {"decrypt", "-i", "KEYS", "FILE"},
                    "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n",
                    "KEYS: Chybný soukromý klíč! (chybí řádek BEGIN nebo END)"},
        RefusedCase{"KeyFileOfAnotherFormat",
                    {"decrypt", "-i", "KEYS", "FILE"},
                    "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjI=\n"
                    "-----END OPENSSH PRIVATE KEY-----\n",
                    "KEYS: Chybný soukromý klíč! (není ve formátu openssh-key-v1)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
