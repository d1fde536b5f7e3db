// Runs the real zuno-cli binary in a scratch folder of its own and gives
// back its exit status and what it wrote to standard output and error.
// On POSIX the run has no controlling terminal (a session of its own), so
// a password prompt finds no terminal instead of waiting at the one the
// tests were started from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CliRun {
    int exitCode = -1;
    std::string out; // Windows: "\r\n" taken back to "\n", as for a text stream
    std::string err;
    std::string rawOut; // standard output byte for byte
};

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The full name of name inside the folder, as a string for argv.
    std::string path(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // How many names the folder holds: a failed run leaves no extra file.
    size_t count() const;

    // stdinBytes become the program's standard input; no terminal is attached.
    CliRun run(const std::vector<std::string>& args, const std::string& stdinBytes = "") const;
    // The same with the current folder set to folder, a name inside this
    // one ("." for this one itself).
    CliRun runIn(const std::string& folder, const std::vector<std::string>& args,
                 const std::string& stdinBytes = "") const;

  private:
    std::filesystem::path dir_;
};

std::string readFile(const std::filesystem::path& file);

// zuno-cli's arguments to encrypt file for the peer's key (and, with both,
// for ours too), armored when asked: one side of an interop case.
std::vector<std::string> encryptForKeys(const std::string& theirs, const std::string& ours,
                                        bool both, bool armor, const std::string& file);

// True when the command runs and exits with 0 (output discarded).
bool commandWorks(const std::string& command);
