/*
 * Runs the built zuno-cli as a child process for the tests and collects its exit code, standard
 * output and standard error in a CliRun. A ScratchFolder owns a temporary folder from constructor
 * to destructor. run() calls runIn() with no folder; runIn() passes the standard streams through
 * files in the scratch folder, waits for the child, reads the files and deletes them. Windows
 * starts the child with a cmd line through std::system, other platforms with fork and execv.
 * rawOut keeps the exact bytes, while out and err have CR LF turned into LF on Windows.
 */
#include "cli_runner.h"

#include "support/argv.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const char* const kNull = "NUL";
// Escapes nothing, so the argument must hold no double quote.
std::string quote(const std::string& arg) {
    return "\"" + arg + "\"";
}
int exitStatus(int raw) {
    return raw;
}
std::string binaryPath() {
    std::string path = ZUNO_CLI_BINARY;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}
#else
const char* const kNull = "/dev/null";
// A child ended by a signal gives -1, which is no exit code a program can return, so a crash can't
// pass for an expected failure.
int exitStatus(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
std::string binaryPath() {
    return ZUNO_CLI_BINARY;
}
#endif

// Windows writes the program's "\n" to a redirected stream as CR LF.
std::string withoutCrLf(std::string text) {
#ifdef _WIN32
    std::string lf;
    // Drops a CR only when an LF follows: "a\r\nb\r" becomes "a\nb\r".
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lf += text[i];
        }
    }
    text.swap(lf);
#endif
    return text;
}

int processId() {
#ifdef _WIN32
    return static_cast<int>(_getpid());
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file goes last, after the options. With both and armor set the result is: encrypt -r theirs
// -r ours --armor file.
std::vector<std::string> encryptForKeys(const std::string& theirs, const std::string& ours,
                                        bool both, bool armor, const std::string& file) {
    std::vector<std::string> args = {"encrypt", "-r", theirs};
    if (both) {
        args.insert(args.end(), {"-r", ours});
    }
    if (armor) {
        args.push_back("--armor");
    }
    args.push_back(file);
    return args;
}

// The command goes to the shell as it is, so the caller quotes it. stdout is redirected first, as
// 2>&1 copies wherever stdout points at that moment.
bool commandWorks(const std::string& command) {
    const std::string line = command + " >" + kNull + " 2>&1";
    return exitStatus(std::system(line.c_str())) == 0;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run at once apart, the counter the folders within
    // one: process 4321 gets zuno-cli-test-4321-0, then 4321-1. Ids are reused, so a folder left
    // by an earlier process is cleared first.
    dir_ = fs::temp_directory_path() /
           ("zuno-cli-test-" + std::to_string(processId()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

ScratchFolder::~ScratchFolder() {
    // Errors in the cleanup are dropped, because an exception that leaves a destructor ends the
    // whole test program.
    std::error_code ignored;
    // Windows removes no read-only file.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir_, ignored);
}

std::string ScratchFolder::path(const std::string& name) const {
    return (dir_ / name).string();
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    return readFile(dir_ / name);
}

size_t ScratchFolder::count() const {
    return size_t(std::distance(std::filesystem::directory_iterator(dir_), {}));
}

bool ScratchFolder::exists(const std::string& name) const {
    return fs::exists(dir_ / name);
}

CliRun ScratchFolder::run(const std::vector<std::string>& args,
                          const std::string& stdinBytes) const {
    return runIn({}, args, stdinBytes);
}

#ifdef _WIN32

namespace {

// libgcrypt's entropy poll asks the window system, and Wine then starts
// its desktop process, which keeps the standard streams it was started
// with: from zuno-cli's first age run, the redirected files. Started from
// here, it keeps ours.
const bool desktopStarted = GetDesktopWindow() != nullptr;

// A file a process that has just ended still holds: each run has names of
// its own, and they go once they are free.
void removeSoon(const fs::path& file) {
    // Gives up after 50 tries with 20 ms between them, about a second. What is left then goes with
    // the folder in the destructor.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code error;
        if (fs::remove(file, error) || !fs::exists(file, error)) {
            return;
        }
        Sleep(20);
    }
}

} // namespace

CliRun ScratchFolder::runIn(const std::string& folder, const std::vector<std::string>& args,
                            const std::string& stdinBytes) const {
    static std::atomic<int> runs{0};
    (void)desktopStarted;
    const std::string stem = "run" + std::to_string(runs++);
    const fs::path in = dir_ / (stem + ".stdin");
    const fs::path out = dir_ / (stem + ".stdout");
    const fs::path err = dir_ / (stem + ".stderr");
    std::ofstream(in, std::ios::binary) << stdinBytes;
    // Taken whole before the current folder changes: "\work\..." would
    // then be on another drive.
    std::string line = "\""; // cmd /c drops the outer quotes
    line += quote(fs::absolute(binaryPath()).string());
    for (const auto& arg : args) {
        line.append(" ").append(quote(arg));
    }
    line.append(" <").append(quote(in.string()));
    line.append(" >").append(quote(out.string()));
    line.append(" 2>").append(quote(err.string()));
    line += '"';
    // The current folder belongs to the whole process and the child inherits it at its start, so
    // it is changed for this one call and put back right after.
    const fs::path before = fs::current_path();
    if (!folder.empty()) {
        _chdir((dir_ / folder).string().c_str());
    }
    CliRun result;
    result.exitCode = exitStatus(std::system(line.c_str()));
    _chdir(before.string().c_str());
    result.rawOut = readFile(out);
    result.out = withoutCrLf(result.rawOut);
    result.err = withoutCrLf(readFile(err));
    removeSoon(in), removeSoon(out), removeSoon(err);
    return result;
}

#else

CliRun ScratchFolder::runIn(const std::string& folder, const std::vector<std::string>& args,
                            const std::string& stdinBytes) const {
    const fs::path in = dir_ / "run.stdin";
    const fs::path out = dir_ / "run.stdout";
    const fs::path err = dir_ / "run.stderr";
    std::ofstream(in, std::ios::binary) << stdinBytes;
    // Made before fork, so that the child needs no memory allocated between fork and execv.
    const std::string binary = binaryPath();
    const Argv argv(binary, args);
    const std::string where = folder.empty() ? std::string() : (dir_ / folder).string();
    const pid_t child = fork();
    if (child == 0) {
        setsid(); // no controlling terminal
        // The index is the descriptor to replace: 0 stdin, 1 stdout, 2 stderr.
        const int fds[3] = {open(in.c_str(), O_RDONLY),
                            open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                            open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i) {
            if (fds[i] < 0 || dup2(fds[i], i) < 0) {
                // _exit skips the exit handlers and the buffered output copied from the test
                // program. 126 means that the streams or the folder couldn't be set up, 127 below
                // that execv failed.
                _exit(126);
            }
            close(fds[i]);
        }
        if (!where.empty() && chdir(where.c_str()) != 0) {
            _exit(126);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    CliRun result;
    int status = 0;
    // If fork or waitpid fails, exitCode keeps the value CliRun starts with.
    if (child > 0 && waitpid(child, &status, 0) == child) {
        result.exitCode = exitStatus(status);
    }
    result.rawOut = readFile(out);
    result.out = withoutCrLf(result.rawOut);
    result.err = withoutCrLf(readFile(err));
    fs::remove(in), fs::remove(out), fs::remove(err);
    return result;
}

#endif
