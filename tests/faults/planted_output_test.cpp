// Another user plants a link or a file at the name a run is about to write:
// in a shared sticky folder as /tmp is, in a shared folder without the
// sticky bit, or in a folder of that user's own. The run of the user who
// owns the input refuses a planted link in each (where it leads stays as it
// was) and either refuses a planted file or, as root, replaces it with a
// file of its own that has the input's mode. Every run is the real zuno-cli under the uid
// of a user made up for it, so the suite needs root.
#include "fault_support.h"

#include "support/argv.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

constexpr uid_t kPlanter = 61001;
constexpr uid_t kVictim = 61002;
const ByteString kText = "Tajný text\r\n";

struct UserRun {
    int exitCode = -1;
    std::string err;
};

// zuno-cli as uid (its group the same number), with no terminal and its
// standard error kept.
UserRun runAs(uid_t uid, const std::vector<std::string>& args) {
    const Argv argv(ZUNO_CLI_BINARY, args);
    int err[2];
    if (pipe(err) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        setsid();
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) {
            _exit(125);
        }
        execv(argv.program(), argv.data());
        _exit(127);
    }
    close(err[1]);
    UserRun run;
    char buffer[512];
    for (ssize_t n = 0; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
        run.err.append(buffer, size_t(n));
    }
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Owned {
    uid_t uid;
    mode_t mode;
};

Owned ownerOf(const std::string& path, bool link = false) {
    struct stat st {};
    const int got = link ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    return got == 0 ? Owned{st.st_uid, st.st_mode & 07777} : Owned{~0u, 0};
}

void give(const std::string& path, uid_t uid, mode_t mode) {
    ASSERT_EQ(chown(path.c_str(), uid, uid), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// One command of the victim's: its input is made in its own form first.
struct Command {
    const char* name;
    std::vector<std::string> options; // after the command; "@x" is x in the scratch folder
    const char* input;                // in the scratch folder
    const char* output;               // where the run writes, in the shared folder
};

const Command kCommands[] = {
    {"Decrypt", {"decrypt"}, "shared/secret.age", "shared/secret.dec"},
    {"Encrypt", {"encrypt", "--format", "kry"}, "shared/secret.txt", "shared/secret.txt.kry"},
    {"EncryptAge",
     {"encrypt", "--format", "age", "--work-factor", "10"},
     "shared/secret.txt",
     "shared/secret.txt.age"},
    {"Upgrade", {"upgrade"}, "shared/secret.kry", "shared/secret.age"},
    {"OutputOption", {"decrypt", "-o", "@shared/zpet.txt"}, "own/secret.kry", "shared/zpet.txt"},
};

std::ostream& operator<<(std::ostream& os, const Command& command) {
    return os << command.name;
}

// The folder the commands' "shared" files are in.
struct Folder {
    const char* name;
    uid_t owner;
    mode_t mode;
};

const Folder kSticky = {"Sticky", 0, 01777};
const Folder kFolders[] = {
    kSticky,
    {"WorldWritable", 0, 0777},
    {"ThePlanters", kPlanter, 0755},
};

std::ostream& operator<<(std::ostream& os, const Folder& folder) {
    return os << folder.name;
}

class PlantedOutput : public testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "acting as two users needs root (CI runs the suite as root)";
        }
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        for (const char* folder : {"shared", "own", "planter"}) {
            fs::create_directory(scratch / folder);
        }
        give(scratch / "shared", 0, 01777);
        writeFile(scratch / "planter/loot", "the planter's own file");
        give(scratch / "planter/loot", kPlanter, 0666);
        give(scratch / "planter", kPlanter, 0755);
        writeFile(scratch / "own/thesis.odt", "the victim's thesis");
        writeFile(scratch / "own/heslo", "heslo\n");
    }

    // The command's input, made by root and then given to user.
    void makeInput(uid_t user) {
        const std::string input = scratch / command().input;
        writeFile(scratch / "own/secret.txt", kText);
        const std::string made = input.ends_with(".age")   ? "own/secret.txt.age"
                                 : input.ends_with(".kry") ? "own/secret.txt.kry"
                                                           : "own/secret.txt";
        if (made != "own/secret.txt") {
            std::vector<std::string> args = {"encrypt", "--format", "kry", "--password-file",
                                             scratch / "own/heslo"};
            if (input.ends_with(".age")) {
                args.insert(args.end(), {"--format", "age", "--work-factor", "10"});
            }
            args.push_back(scratch / "own/secret.txt");
            ASSERT_EQ(runAs(0, args).exitCode, 0);
        }
        if (scratch / made != input) {
            fs::rename(scratch / made, input);
        }
        give(input, user, 0600);
        give(scratch / "own/heslo", user, 0600);
        give(scratch / "own/thesis.odt", user, 0644);
        give(scratch / "own", user, 0755);
        give(scratch / "shared", folder().owner, folder().mode);
    }

    UserRun runCommandAs(uid_t user) {
        std::vector<std::string> args = {command().options[0], "--password-file",
                                         scratch / "own/heslo"};
        for (size_t i = 1; i < command().options.size(); ++i) {
            const std::string& option = command().options[i];
            args.push_back(option[0] == '@' ? scratch / option.substr(1) : option);
        }
        args.push_back(scratch / command().input);
        return runAs(user, args);
    }

    void plantLink(const std::string& to) {
        const std::string link = scratch / command().output;
        fs::create_symlink(to, link);
        ASSERT_EQ(lchown(link.c_str(), kPlanter, kPlanter), 0);
    }

    void expectRefusedAtTheLink(const UserRun& run, const std::string& to) {
        const std::string link = scratch / command().output;
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Výstupní soubor nelze vytvořit! (" + link +
                               ": symbolický odkaz jiného uživatele (uid " +
                               std::to_string(kPlanter) + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), to);
        for (const std::string& name : entries(scratch / "shared")) {
            EXPECT_FALSE(isTemporary(name)) << name;
        }
    }

    virtual const Command& command() const = 0;
    virtual const Folder& folder() const = 0;

    ScratchDir scratch;
};

class PlantedFile : public PlantedOutput, public testing::WithParamInterface<Command> {
  protected:
    const Command& command() const override { return GetParam(); }
    const Folder& folder() const override { return kSticky; }
};

class PlantedLink : public PlantedOutput,
                    public testing::WithParamInterface<std::tuple<Command, Folder>> {
  protected:
    const Command& command() const override { return std::get<0>(GetParam()); }
    const Folder& folder() const override { return std::get<1>(GetParam()); }
};

TEST_P(PlantedLink, ToThePlantersFileIsRefused) {
    for (const uid_t user : {kVictim, uid_t{0}}) {
        SCOPED_TRACE(user == 0 ? "root" : "victim");
        makeInput(user);
        plantLink(scratch / "planter/loot");
        expectRefusedAtTheLink(runCommandAs(user), scratch / "planter/loot");
        EXPECT_TRUE(fileHolds(scratch / "planter/loot", "the planter's own file"));
        EXPECT_EQ(ownerOf(scratch / "planter/loot").mode, 0666u);
        fs::remove(scratch / command().output);
    }
}

// The file the link leads to is the running user's own (for root, root's).
TEST_P(PlantedLink, ToTheVictimsOwnFileIsRefused) {
    for (const uid_t user : {kVictim, uid_t{0}}) {
        SCOPED_TRACE(user == 0 ? "root" : "victim");
        makeInput(user);
        plantLink(scratch / "own/thesis.odt");
        expectRefusedAtTheLink(runCommandAs(user), scratch / "own/thesis.odt");
        EXPECT_TRUE(fileHolds(scratch / "own/thesis.odt", "the victim's thesis"));
        EXPECT_EQ(ownerOf(scratch / "own/thesis.odt").uid, user);
        fs::remove(scratch / command().output);
    }
}

TEST_P(PlantedFile, IsRefusedOrTakenOverWithTheInputsMode) {
    const std::string output = scratch / command().output;
    writeFile(output, "planted");
    give(output, kPlanter, 0666);

    makeInput(kVictim);
    const UserRun victim = runCommandAs(kVictim);
    EXPECT_EQ(victim.exitCode, 1) << victim.err;
    EXPECT_NE(victim.err.find(output + ": soubor patří jinému uživateli"), std::string::npos)
        << victim.err;
    EXPECT_TRUE(fileHolds(output, "planted"));
    EXPECT_EQ(ownerOf(output).uid, kPlanter);

    // Root may replace it; the file is then root's, as private as the input.
    makeInput(0);
    const UserRun root = runCommandAs(0);
    EXPECT_EQ(root.exitCode, 0) << root.err;
    EXPECT_EQ(ownerOf(output).uid, 0u);
    EXPECT_EQ(ownerOf(output).mode, 0600u);
    EXPECT_NE(readFile(output), "planted");
}

// Another user's link at an input's name in a sticky folder, to the
// victim's own readable file: followed, it would put the victim's text
// into that folder, readable by the planter.
class PlantedInput : public PlantedOutput {
  protected:
    const Command& command() const override { return kCommands[0]; }
    const Folder& folder() const override { return kSticky; }
};

TEST_F(PlantedInput, LinkInAStickyFolderIsNotFollowed) {
    makeInput(kVictim);
    const std::string diary = scratch / "own/diary.age";
    fs::rename(scratch / command().input, diary);
    give(diary, kVictim, 0644);
    const ByteString sealed = readFile(diary);
    const std::string link = scratch / "shared/report.age";
    fs::create_symlink(diary, link);
    ASSERT_EQ(lchown(link.c_str(), kPlanter, kPlanter), 0);

    const UserRun run = runAs(kVictim, {"decrypt", "--password-file", scratch / "own/heslo", link});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("symbolický odkaz jiného uživatele (uid " + std::to_string(kPlanter)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(entries(scratch / "shared"), std::set<std::string>{"report.age"});
    EXPECT_TRUE(fileHolds(diary, sealed));
}

// keygen -o makes a new file only: a planted link at its name, of any
// folder, is refused and named with its owner.
class PlantedKeyLink : public PlantedOutput, public testing::WithParamInterface<Folder> {
  protected:
    const Command& command() const override { return kCommands[0]; }
    const Folder& folder() const override { return GetParam(); }
};

TEST_P(PlantedKeyLink, IsRefused) {
    makeInput(kVictim);
    const std::string link = scratch / "shared/klic.txt";
    fs::create_symlink(scratch / "own/thesis.odt", link);
    ASSERT_EQ(lchown(link.c_str(), kPlanter, kPlanter), 0);
    const UserRun run = runAs(kVictim, {"keygen", "-o", link});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(link +
                           ": Výstupní soubor nelze vytvořit! (symbolický odkaz jiného "
                           "uživatele (uid " +
                           std::to_string(kPlanter) + "))"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fileHolds(scratch / "own/thesis.odt", "the victim's thesis"));
    EXPECT_EQ(fs::read_symlink(link), scratch / "own/thesis.odt");
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedKeyLink, testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Commands, PlantedFile, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Commands, PlantedLink,
                         testing::Combine(testing::ValuesIn(kCommands),
                                          testing::ValuesIn(kFolders)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "In" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace faults
