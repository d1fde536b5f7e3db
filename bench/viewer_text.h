// The viewer benchmarks' text: Czech prose-like lines of 40 to 100 bytes
// ending in CR LF, the same on Qt and under Wine.
#pragma once

#include "codec/windows1250.h"

#include <iterator>
#include <random>
#include <string>

// In UTF-8 or in Windows-1250, exactly size bytes of whole characters.
inline std::string czechText(size_t size, bool cp1250) {
    static const char* const words[] = {
        "šifrování", "soubor",  "heslo", "příliš", "žluťoučký", "kůň", "úpěl", "ďábelské",
        "ódy",       "program", "obsah", "zavřít", "a",         "v",   "nebo", "dešifrování"};
    std::mt19937 random(2024);
    std::string text;
    text.reserve(size + 128);
    std::string line;
    while (text.size() < size) {
        line.clear();
        const size_t length = 40 + random() % 61;
        while (line.size() < length) {
            const std::string word = words[random() % std::size(words)];
            line += cp1250 ? toWindows1250(word).value() : word;
            line += ' ';
        }
        line.back() = '\r';
        text += line;
        text += '\n';
    }
    // The last line, cut to fit, in letters that are one byte in both.
    const size_t lastLine = text.rfind('\n', size - 1) + 1;
    text.resize(lastLine);
    text.append(size - lastLine, 'x');
    return text;
}
