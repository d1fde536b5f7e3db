#include "cli/arguments.h"

std::vector<Argument> programArguments(int argc, char** argv) {
    std::vector<Argument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back({argv[i], false});
    }
    return arguments;
}

// The shell has expanded every pattern it was given.
std::vector<std::string> expandWildcard(const std::string& pattern) {
    return {pattern};
}
