/*
 * Splits a command line in one pass over its bytes, without calling the system. Working on UTF-8
 * bytes is sound because blanks, quotes, backslashes and wildcards are ASCII and never occur
 * inside a longer character. After the program's name, each round of the outer loop skips blanks
 * and builds one argument.
 */
#include "cli/arguments.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Past the program's name, which has no escapes: quotes only group.
size_t afterProgramName(std::string_view line) {
    size_t at = 0;
    bool quoted = false;
    while (at < line.size() && (quoted || !isBlank(line[at]))) {
        quoted = line[at] == '"' ? !quoted : quoted;
        ++at;
    }
    return at;
}

} // namespace

std::vector<Argument> splitCommandLine(std::string_view line) {
    std::vector<Argument> arguments;
    size_t at = afterProgramName(line);
    for (;;) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            return arguments;
        }
        // A non-blank character is certain here, so a bare "" still yields an argument, an empty
        // one.
        Argument argument;
        // Quotes seen in the current run, as the system counts them: odd
        // means inside quotes, and a third in a row is a literal one.
        int quotes = 0;
        while (at < line.size() && (quotes % 2 == 1 || !isBlank(line[at]))) {
            size_t slashes = 0;
            while (at < line.size() && line[at] == '\\') {
                ++slashes;
                ++at;
            }
            if (at == line.size() || line[at] != '"') {
                argument.text.append(slashes, '\\');
                if (at < line.size() && (quotes % 2 == 1 || !isBlank(line[at]))) {
                    const char c = line[at++];
                    // Between runs of quotes the count is only 0 or 1, so 0 means outside quotes.
                    // One unquoted star marks the whole argument.
                    argument.wildcard =
                        argument.wildcard || (quotes == 0 && (c == '*' || c == '?'));
                    argument.text += c;
                }
                continue;
            }
            // Three backslashes and a quote give one backslash and a literal quote; two give one
            // backslash and a quote that counts.
            argument.text.append(slashes / 2, '\\');
            ++at;
            if (slashes % 2 == 1) {
                argument.text += '"';
                continue;
            }
            ++quotes;
            // In "a""b the second quote of the pair is the third counted, so it is added to the
            // text and the count starts over, outside quotes.
            for (; at < line.size() && line[at] == '"'; ++at) {
                if (++quotes == 3) {
                    argument.text += '"';
                    quotes = 0;
                }
            }
            quotes = quotes == 2 ? 0 : quotes;
        }
        arguments.push_back(std::move(argument));
    }
}
