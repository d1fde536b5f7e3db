// zuno-cli with post-quantum keys: keygen's default kind through encrypt
// -r/-R, decrypt -i (identity files of both kinds, and one under a
// passphrase) and upgrade -r; a wrong key; the tagged recipients opened by
// a test-side hardware; and a post-quantum recipient beside a classic one,
// refused before anything is written.
#include "cli_runner.h"

#include "age/age_file.h"
#include "support/memory_streams.h"
#include "support/tag_identities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes fresh keys for each test, so a test knows them only through alice, bob and carol and the
// identity files beside them. zuno-cli runs as a process of its own; a test checks its exit code,
// streams and files.
class CliPqKeys : public testing::Test {
  protected:
    ScratchFolder dir;
    std::string alice; // post-quantum; identity in alice.txt
    std::string bob;   // post-quantum; identity in bob.txt
    std::string carol; // X25519; identity in carol.txt

    void SetUp() override {
        alice = make("alice.txt", {});
        bob = make("bob.txt", {});
        carol = make("carol.txt", {"--x25519"});
        dir.write("heslo", "heslo\n");
    }

    // Returns the public key as -r takes it. The second run, keygen -y, reads it back from the
    // identity file just written, and the final newline is cut. A failed keygen is reported with
    // EXPECT_EQ, as ASSERT_EQ can't stand in a function that returns a value.
    std::string make(const std::string& file, std::vector<std::string> args) {
        args.insert(args.begin(), "keygen");
        args.insert(args.end(), {"-o", dir.path(file)});
        EXPECT_EQ(dir.run(args).exitCode, 0);
        std::string key = dir.run({"keygen", "-y", dir.path(file)}).out;
        return key.empty() ? key : key.substr(0, key.size() - 1);
    }

    // With -o - the plaintext goes to standard output and no .dec file appears. Compare rawOut for
    // exact bytes: out has CR LF turned into LF on Windows.
    CliRun decrypt(const std::string& identity, const std::string& file) {
        return dir.run({"decrypt", "-i", dir.path(identity), "-o", "-", dir.path(file)});
    }
};

TEST_F(CliPqKeys, EachRecipientOpensTheFileAndAWrongKeyNothing) {
    // 200,005 bytes, more than age's 64 KiB payload chunk: three full chunks make 196,608 and a
    // fourth holds the last 3,397, so decryption has to join several.
    const std::string plain = std::string(200'000, 'p') + "konec";
    dir.write("a.bin", plain);
    // bob comes in through -R and alice through -r, so the file must gather recipients from both
    // options. The first line is a comment to be skipped.
    dir.write("tym.txt", "# tým\n" + bob + "\n");
    const CliRun made =
        dir.run({"encrypt", "-r", alice, "-R", dir.path("tym.txt"), dir.path("a.bin")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string file = dir.read("a.bin.age");
    EXPECT_TRUE(file.starts_with("age-encryption.org/v1\n-> mlkem768x25519 "));
    for (const char* who : {"alice.txt", "bob.txt"}) {
        const CliRun back = decrypt(who, "a.bin.age");
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_TRUE(back.rawOut == plain) << who;
    }
    // The next run has no -o, so its output name would be a.bin.dec. The old content must survive
    // a decryption that fails.
    dir.write("a.bin.dec", "starý");
    const CliRun wrong = dir.run({"decrypt", "-i", dir.path("carol.txt"), dir.path("a.bin.age")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, "zuno-cli: " + dir.path("a.bin.age") +
                             ": Soubor neotevře žádný ze zadaných klíčů!\n");
    EXPECT_EQ(dir.read("a.bin.dec"), "starý");
    // What went to a stream can't be taken back, so a wrong key must be noticed before the first
    // byte goes out.
    const CliRun toStdout = decrypt("carol.txt", "a.bin.age");
    EXPECT_EQ(toStdout.exitCode, 2);
    EXPECT_TRUE(toStdout.rawOut.empty());
}

// One identity file with both kinds opens files for either; and one under
// a passphrase (age -p's way) opens what its post-quantum key may.
TEST_F(CliPqKeys, IdentityFilesMixedAndUnderAPassphrase) {
    // The classic key stands first, so pq.age opens only if the search goes on past a key that
    // doesn't match. The added newline keeps the two files' text apart however carol.txt ends.
    dir.write("mix.txt", dir.read("carol.txt") + "\n" + dir.read("alice.txt"));
    dir.write("t.txt", "text");
    ASSERT_EQ(
        dir.run({"encrypt", "-r", alice, "-o", dir.path("pq.age"), dir.path("t.txt")}).exitCode, 0);
    ASSERT_EQ(
        dir.run({"encrypt", "-r", carol, "-o", dir.path("x.age"), dir.path("t.txt")}).exitCode, 0);
    for (const char* file : {"pq.age", "x.age"}) {
        const CliRun back = decrypt("mix.txt", file);
        EXPECT_EQ(back.exitCode, 0) << file << back.err;
        EXPECT_EQ(back.rawOut, "text") << file;
    }
    const std::vector<std::string> password = {"--password-file", dir.path("heslo")};
    // Work factor 10 means scrypt's N = 2^10 = 1024, which keeps this step quick. The plaintext
    // here is mix.txt itself, so mix.age is an identity file inside an age file.
    ASSERT_EQ(dir.run({"encrypt", password[0], password[1], "--format", "age", "--work-factor",
                       "10", "-o", dir.path("mix.age"), dir.path("mix.txt")})
                  .exitCode,
              0);
    const CliRun back = dir.run({"decrypt", "-i", dir.path("mix.age"), password[0], password[1],
                                 "-o", "-", dir.path("pq.age")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.rawOut, "text");
    // The keys come out in the order of mix.txt, carol's before alice's, one to a line.
    EXPECT_EQ(dir.run({"keygen", "-y", password[0], password[1], dir.path("mix.age")}).out,
              carol + "\n" + alice + "\n");
}

TEST_F(CliPqKeys, UpgradeToAPostQuantumKey) {
    dir.write("dopis.txt", "Dopis\r\n");
    ASSERT_EQ(dir.run({"encrypt", "--format", "kry", "--password-file", dir.path("heslo"),
                       dir.path("dopis.txt")})
                  .exitCode,
              0);
    // What the .kry holds, its last block's padding included.
    const std::string decrypted = dir.run({"decrypt", "--password-file", dir.path("heslo"), "-o",
                                           "-", dir.path("dopis.txt.kry")})
                                      .rawOut;
    const CliRun moved = dir.run({"upgrade", "--remove", "-r", alice, "--password-file",
                                  dir.path("heslo"), dir.path("dopis.txt.kry")});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_FALSE(dir.exists("dopis.txt.kry"));
    EXPECT_TRUE(dir.read("dopis.txt.age").starts_with("age-encryption.org/v1\n-> mlkem768x25519 "));
    const CliRun back = decrypt("alice.txt", "dopis.txt.age");
    EXPECT_EQ(back.exitCode, 0) << back.err;
    // Compared with what the .kry decrypts to and not with the text written above, because upgrade
    // carries the padding over too.
    EXPECT_EQ(back.rawOut, decrypted);
}

// The tagged types' identities live in hardware: the test plays it.
TEST_F(CliPqKeys, TaggedRecipientsOpenOnTheirHardware) {
    const tagtest::P256TagIdentity tag;
    const tagtest::MlkemP256TagIdentity tagPq;
    dir.write("t.txt", "pro klíčenku");
    for (const age::Identity* identity : std::vector<const age::Identity*>{&tag, &tagPq}) {
        const CliRun made = dir.run({"encrypt", "-r", identity->recipientText(), "-o",
                                     dir.path("t.age"), dir.path("t.txt")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // From here the age library is called in this process: -i is given identity files, while
        // these identities exist as objects of the test.
        MemorySource in(dir.read("t.age"));
        MemorySink out;
        age::Identities hardware;
        // The list owns its identities, so it gets a copy, and the originals stay for the next
        // pass and the last check. The first arm names unique_ptr<age::Identity> outright, since
        // unique_ptrs to two different derived types have no common type for the conditional.
        hardware.push_back(identity == &tag
                               ? std::unique_ptr<age::Identity>(new tagtest::P256TagIdentity(tag))
                               : std::make_unique<tagtest::MlkemP256TagIdentity>(tagPq));
        EXPECT_EQ(int(age::decryptAge(in, hardware, out)), int(age::AgeOk));
        EXPECT_EQ(out.bytes, "pro klíčenku");
    }
    // A hybrid tagged key goes with a post-quantum one.
    EXPECT_EQ(dir.run({"encrypt", "-r", tagPq.recipientText(), "-r", alice, "-o",
                       dir.path("both.age"), dir.path("t.txt")})
                  .exitCode,
              0);
}

// Text or spaces before the armor's BEGIN line make a damaged age file, not
// a .kry for the password (the age testkit's armor_garbage_leading and
// armor_whitespace_begin start so).
TEST_F(CliPqKeys, ArmorWithTextBeforeItIsADamagedAgeFile) {
    const std::string armor =
        "-----BEGIN AGE ENCRYPTED FILE-----\nYWdlLWVuY3J5cHRpb24ub3JnL3YxCg==\n"
        "-----END AGE ENCRYPTED FILE-----\n";
    // One start puts a whole line before BEGIN, the other shares its line, as in "x -----BEGIN". A
    // password is given, so a reader that took the file for a .kry would have something to try.
    for (const std::string& start : {std::string("garbage\n"), std::string("x ")}) {
        dir.write("a.age", start + armor);
        const CliRun run =
            dir.run({"decrypt", "--password-file", dir.path("heslo"), dir.path("a.age")});
        EXPECT_EQ(run.exitCode, 5) << start << run.err;
        EXPECT_FALSE(dir.exists("a.dec"));
    }
    // The BEGIN line has 34 characters, 35 with its newline, so substr(35) leaves the body and the
    // END line. The BEGIN line put in front has spaces inside its dashes.
    dir.write("b.age", "----- BEGIN AGE ENCRYPTED FILE -----\n" + armor.substr(35));
    EXPECT_EQ(
        dir.run({"decrypt", "--password-file", dir.path("heslo"), dir.path("b.age")}).exitCode, 5);
}

struct MixCase {
    const char* name;
    std::vector<std::string> args; // ALICE, CAROL, TAG: keys; KEYS: a file of ALICE and CAROL
    std::string err;               // after "zuno-cli: "
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from CliPqKeys.
class CliPqMixing : public CliPqKeys, public testing::WithParamInterface<MixCase> {};

// Refused before anything is written: no output, no temporary file.
TEST_P(CliPqMixing, IsRefusedNamingBothKinds) {
    const tagtest::P256TagIdentity tag;
    dir.write("t.txt", "text");
    dir.write("keys.txt", alice + "\n" + carol + "\n");
    std::vector<std::string> args;
    // The table is built without a fixture and the keys are new for each test, so it holds
    // placeholder words, swapped here for the real keys and paths. Other arguments pass unchanged.
    for (const std::string& arg : GetParam().args) {
        args.push_back(arg == "ALICE"   ? alice
                       : arg == "CAROL" ? carol
                       : arg == "TAG"   ? tag.recipientText()
                       : arg == "KEYS"  ? dir.path("keys.txt")
                       : arg == "FILE"  ? dir.path("t.txt")
                                        : arg);
    }
    // Taken once the test's own files are written. run() deletes its stream files before it
    // returns, so a difference comes from zuno-cli.
    const size_t before = dir.count();
    const CliRun run = dir.run(args);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err, "zuno-cli: " + GetParam().err + "\n");
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(dir.count(), before);
}

const std::string kPq = "post-kvantový ML-KEM-768 + X25519 (age1pq1...)";

// The message names the post-quantum key first whatever the order of the options, as ClassicFirst
// shows. The Upgrade case passes t.txt, which is no .kry, and no password: the mixed keys have to
// be refused before either counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPqMixing,
    testing::Values(
        MixCase{"TwoRecipients",
                {"encrypt", "-r", "ALICE", "-r", "CAROL", "FILE"},
                "Klíč " + kPq +
                    " nelze spojit s klíčem X25519 (age1...): soubor by pak chránil jen "
                    "klasický klíč!"},
        MixCase{"ClassicFirst",
                {"encrypt", "-r", "CAROL", "-r", "ALICE", "-o", "-", "FILE"},
                "Klíč " + kPq +
                    " nelze spojit s klíčem X25519 (age1...): soubor by pak chránil jen "
                    "klasický klíč!"},
        MixCase{"RecipientsFile",
                {"encrypt", "--armor", "-R", "KEYS", "FILE"},
                "Klíč " + kPq +
                    " nelze spojit s klíčem X25519 (age1...): soubor by pak chránil jen "
                    "klasický klíč!"},
        MixCase{"TaggedIsClassic",
                {"encrypt", "-r", "ALICE", "-r", "TAG", "FILE"},
                "Klíč " + kPq +
                    " nelze spojit s klíčem hardwarový P-256 (age1tag1...): soubor by pak "
                    "chránil jen klasický klíč!"},
        MixCase{"Upgrade",
                {"upgrade", "-r", "ALICE", "-r", "CAROL", "FILE"},
                "Klíč " + kPq +
                    " nelze spojit s klíčem X25519 (age1...): soubor by pak chránil jen "
                    "klasický klíč!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
