#include "cli_runner.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const char* const kNull = "NUL";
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
std::string quote(const std::string& arg) {
    std::string quoted = "'";
    for (const char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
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

bool commandWorks(const std::string& command) {
    const std::string line = command + " >" + kNull + " 2>&1";
    return exitStatus(std::system(line.c_str())) == 0;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("zuno-cli-test-" + std::to_string(processId()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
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
    const fs::path in = dir_ / "run.stdin";
    const fs::path out = dir_ / "run.stdout";
    const fs::path err = dir_ / "run.stderr";
    std::ofstream(in, std::ios::binary) << stdinBytes;
    std::string line;
#ifdef _WIN32
    line += '"'; // cmd /c drops the outer quotes
#endif
    line += quote(binaryPath());
    for (const auto& arg : args) {
        line.append(" ").append(quote(arg));
    }
    line.append(" <").append(quote(in.string()));
    line.append(" >").append(quote(out.string()));
    line.append(" 2>").append(quote(err.string()));
#ifdef _WIN32
    line += '"';
#endif
    CliRun result;
    result.exitCode = exitStatus(std::system(line.c_str()));
    result.out = withoutCrLf(readFile(out));
    result.err = withoutCrLf(readFile(err));
    fs::remove(in), fs::remove(out), fs::remove(err);
    return result;
}
