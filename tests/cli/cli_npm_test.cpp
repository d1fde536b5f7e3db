// Interop both ways with an independent implementation that has today's
// keys: the npm package age-encryption (0.3.1), installed into the build
// folder by the cli_npm_setup step. Files of 0 bytes, one chunk and several,
// armored and not, for one and several recipients and through -R, with
// identity files from either side; the tagged types through a test-side
// hardware that is first shown to open the package's stanzas. Without the
// package (no npm, or no registry) the tests skip, saying so.
#include "cli_runner.h"

#include "age/age_file.h"
#include "support/memory_streams.h"
#include "support/random_bytes.h"
#include "support/tag_identities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kNpmDir = ZUNO_NPM_DIR;
const std::string kScript = ZUNO_NPM_SCRIPT;

bool packageInstalled() {
    return std::filesystem::exists(kNpmDir + "/node_modules/age-encryption/package.json");
}

class CliNpm : public testing::Test {
  protected:
    ScratchFolder dir;
    std::string ours;   // zuno-cli keygen's, post-quantum; identity in ours.txt
    std::string theirs; // the package's, post-quantum; identity in theirs.txt

    void SetUp() override {
        if (!packageInstalled()) {
            GTEST_SKIP() << "the npm package age-encryption is not in " << kNpmDir
                         << " (no npm, or its registry unreachable): interop not tested";
        }
        ASSERT_EQ(dir.run({"keygen", "-o", dir.path("ours.txt")}).exitCode, 0);
        ours = dir.run({"keygen", "-y", dir.path("ours.txt")}).out;
        ours.pop_back();
        theirs = npmKey("theirs.txt", "pq");
    }

    // A key made by the package; its recipient.
    std::string npmKey(const std::string& file, const std::string& kind) {
        EXPECT_TRUE(npm("keygen " + kind, "", file));
        const std::string text = dir.read(file);
        const size_t start = text.find("# public key: ") + 14;
        return text.substr(start, text.find('\n', start) - start);
    }

    // The package's script with args, stdin from in and stdout to out (names
    // in the folder; "" for none).
    bool npm(const std::string& args, const std::string& in, const std::string& out) {
        std::string command = "node " + kScript + " " + kNpmDir + " " + args;
        if (!in.empty()) {
            command += " < " + dir.path(in);
        }
        command += " > " + dir.path(out.empty() ? "npm.out" : out);
        // commandWorks sends the command's own output away: the script keeps it.
        dir.write("npm.sh", command + "\n");
        return commandWorks("sh " + dir.path("npm.sh"));
    }
};

struct InteropCase {
    const char* name;
    size_t size;
    bool armor;
    bool both; // for both keys, else for the other side's alone
};

class CliNpmInterop : public CliNpm, public testing::WithParamInterface<InteropCase> {};

TEST_P(CliNpmInterop, EachSideOpensTheOthersFilesWithEitherKey) {
    const InteropCase& c = GetParam();
    const std::string plain = randomBytes(c.size, unsigned(c.size) + 7);
    dir.write("a.bin", plain);

    const CliRun made = dir.run(encryptForKeys(theirs, ours, c.both, c.armor, dir.path("a.bin")));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_TRUE(npm("decrypt " + dir.path("theirs.txt"), "a.bin.age", "by-npm.bin"));
    EXPECT_TRUE(dir.read("by-npm.bin") == plain);
    if (c.both) {
        ASSERT_TRUE(npm("decrypt " + dir.path("ours.txt"), "a.bin.age", "by-npm2.bin"));
        EXPECT_TRUE(dir.read("by-npm2.bin") == plain);
    }

    const std::string recipients = ours + (c.both ? " " + theirs : "");
    ASSERT_TRUE(
        npm(std::string("encrypt ") + (c.armor ? "--armor " : "") + recipients, "a.bin", "b.age"));
    for (const char* identity : {"ours.txt", "theirs.txt"}) {
        if (!c.both && std::string(identity) == "theirs.txt") {
            continue;
        }
        const CliRun back =
            dir.run({"decrypt", "-i", dir.path(identity), "-o", "-", dir.path("b.age")});
        EXPECT_EQ(back.exitCode, 0) << identity << ": " << back.err;
        EXPECT_TRUE(back.rawOut == plain) << identity;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliNpmInterop,
                         testing::Values(InteropCase{"Empty", 0, false, false},
                                         InteropCase{"OneChunk", 1000, true, false},
                                         InteropCase{"SeveralChunks", 3 * 65536 + 5, false, true},
                                         InteropCase{"SeveralChunksArmored", 140000, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// -R files of both sides' keys, and the package's classic keys beside them.
TEST_F(CliNpm, RecipientsFilesAndClassicKeys) {
    const std::string classic = npmKey("classic.txt", "x25519");
    dir.write("t.txt", "pro tým");
    dir.write("tym.txt", "# tým\n" + ours + "\n" + theirs + "\n");
    ASSERT_EQ(dir.run({"encrypt", "-R", dir.path("tym.txt"), dir.path("t.txt")}).exitCode, 0);
    ASSERT_TRUE(npm("decrypt " + dir.path("theirs.txt"), "t.txt.age", "t.out"));
    EXPECT_EQ(dir.read("t.out"), "pro tým");

    ASSERT_EQ(
        dir.run({"encrypt", "-r", classic, "-o", dir.path("c.age"), dir.path("t.txt")}).exitCode,
        0);
    ASSERT_TRUE(npm("decrypt " + dir.path("classic.txt"), "c.age", "c.out"));
    EXPECT_EQ(dir.read("c.out"), "pro tým");

    dir.write("mix.txt", ours + "\n" + classic + "\n");
    const CliRun mixed =
        dir.run({"encrypt", "-R", dir.path("mix.txt"), "-o", dir.path("m.age"), dir.path("t.txt")});
    EXPECT_EQ(mixed.exitCode, 64);
    EXPECT_FALSE(dir.exists("m.age"));
}

// The test's hardware opens the package's stanzas for its keys first, so
// that it stands for an independent reader; then it opens zuno-cli's.
TEST_F(CliNpm, TaggedRecipientsFromBothSidesOpenOnTheSameHardware) {
    dir.write("t.txt", "pro klíčenku");
    const tagtest::P256TagIdentity tag;
    const tagtest::MlkemP256TagIdentity tagPq;
    for (const age::Identity* identity : std::vector<const age::Identity*>{&tag, &tagPq}) {
        age::Identities hardware;
        if (identity == &tag) {
            hardware.push_back(std::make_unique<tagtest::P256TagIdentity>(tag));
        } else {
            hardware.push_back(std::make_unique<tagtest::MlkemP256TagIdentity>(tagPq));
        }
        ASSERT_TRUE(npm("encrypt " + identity->recipientText(), "t.txt", "npm.age"));
        ASSERT_EQ(dir.run({"encrypt", "-r", identity->recipientText(), "-o", dir.path("ours.age"),
                           dir.path("t.txt")})
                      .exitCode,
                  0);
        for (const char* file : {"npm.age", "ours.age"}) {
            MemorySource in(dir.read(file));
            MemorySink out;
            EXPECT_EQ(int(age::decryptAge(in, hardware, out)), int(age::AgeOk)) << file;
            EXPECT_EQ(out.bytes, "pro klíčenku") << file;
        }
    }
}

} // namespace
