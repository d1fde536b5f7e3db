// An argument vector for the exec functions: the program, its arguments
// and the closing null, pointing into strings it owns, so a test that
// forks a run needs no copies of its own to keep the pointers alive.
#pragma once

#include <string>
#include <vector>

class Argv {
  public:
    Argv(const std::string& program, const std::vector<std::string>& args) : strings_{program} {
        strings_.insert(strings_.end(), args.begin(), args.end());
        for (std::string& s : strings_) {
            pointers_.push_back(s.data());
        }
        pointers_.push_back(nullptr);
    }
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;

    const char* program() const { return pointers_[0]; }
    char* const* data() const { return pointers_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};
