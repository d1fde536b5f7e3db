#include "vcl/inifiles.h"

#include "vcl/platform.h"

#include "files/os_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace vcl {

namespace {

// Cuts blanks at both ends and keeps those inside: "  My Key " gives "My Key". Text of blanks
// alone gives an empty string.
String trimmed(const String& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == String::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole file, or nothing when it cannot be read whole or is too large.
std::optional<String> readWhole(const String& fileName) {
    InputFile input;
    if (!input.open(ByteString(fileName.begin(), fileName.end()))) {
        return std::nullopt;
    }
    String bytes;
    uint8_t buffer[4096];
    for (;;) {
        const ptrdiff_t got = input.readSome(buffer, sizeof buffer);
        // A read error discards what came before it, so half a file is never parsed as a whole
        // one.
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(reinterpret_cast<const char*>(buffer), size_t(got));
        // Tested after each block, so an oversized file stops the reading early. A file of exactly
        // 65536 bytes still passes; one byte more does not.
        if (bytes.size() > kIniFileLimit) {
            return std::nullopt;
        }
    }
}

bool makeFolderOf(const String& fileName) {
    std::error_code error;
    std::filesystem::create_directories(platform::nativeName(fileName).parent_path(), error);
    return !error;
}

} // namespace

TIniFile::TIniFile(const String& fileName) : FileName(fileName) {
    const std::optional<String> bytes = readWhole(fileName);
    // A zero byte or text that is not UTF-8 is no file of ours.
    if (!bytes || bytes->find('\0') != String::npos || !isValidUtf8(*bytes)) {
        return;
    }
    String section;
    size_t at = 0;
    while (at < bytes->size()) {
        size_t end = bytes->find('\n', at);
        if (end == String::npos) {
            // The last line may lack a line end. It then runs to the end of the text, and at moves
            // past the size, which ends the loop.
            end = bytes->size();
        }
        String raw = bytes->substr(at, end - at);
        at = end + 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const String line = trimmed(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            // "[ Main ]" opens section "Main". "[]" gives an empty name, so the entries below it
            // are skipped until the next header.
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        // A value is kept as written, blanks included: a folder may end in one.
        const size_t equals = raw.find('=');
        if (equals == String::npos || section.empty()) {
            continue;
        }
        // Only the first equals sign splits: "Path = a=b" gives key "Path" and value " a=b", its
        // leading blank included.
        const String key = trimmed(raw.substr(0, equals));
        // Of two equal keys in a section the first one wins; the later line is dropped.
        if (!key.empty() && !find(section, key)) {
            entries_.push_back({section, key, raw.substr(equals + 1)});
        }
    }
}

// The pointer leads into entries_, so it holds only until an entry is added.
const TIniFile::Entry* TIniFile::find(const String& section, const String& key) const {
    for (const Entry& entry : entries_) {
        if (entry.section == section && entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

String TIniFile::ReadString(const String& section, const String& key,
                            const String& defaultValue) const {
    const Entry* entry = find(section, key);
    return entry ? entry->value : defaultValue;
}

int TIniFile::ReadInteger(const String& section, const String& key, int defaultValue) const {
    const Entry* entry = find(section, key);
    if (!entry) {
        return defaultValue;
    }
    int value = 0;
    const char* last = entry->value.data() + entry->value.size();
    const auto [end, error] = std::from_chars(entry->value.data(), last, value);
    // The number must fill the whole value. "12" and "-3" are read, while "12px" stops short, "
    // 12" and "+12" do not parse and 99999999999 overflows an int; those give the default.
    return error == std::errc() && end == last && !entry->value.empty() ? value : defaultValue;
}

bool TIniFile::EraseSection(const String& section) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.section == section; });
    return save();
}

bool TIniFile::WriteString(const String& section, const String& key, const String& value) {
    // A line end would split the entry in two when read back.
    String clean = value;
    // Each line-end character becomes one blank, so "a\r\nb" is stored as "a", two blanks and "b".
    for (char& c : clean) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const auto same = [&](const Entry& entry) {
        return entry.section == section && entry.key == key;
    };
    if (const auto at = std::find_if(entries_.begin(), entries_.end(), same);
        at != entries_.end()) {
        at->value = clean;
    } else {
        entries_.push_back({section, key, clean});
    }
    // The list keeps the new value even if saving fails: reads return it, and the next write tries
    // to save it again.
    return save();
}

bool TIniFile::WriteInteger(const String& section, const String& key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::save() const {
    // Each section once, in the order it first came, with all its keys.
    String bytes;
    std::vector<String> written;
    for (const Entry& entry : entries_) {
        // Gathers sections that were split in the file. Entries of A, B and A again are written as
        // one A with all its keys, then B.
        if (std::find(written.begin(), written.end(), entry.section) != written.end()) {
            continue;
        }
        written.push_back(entry.section);
        // A blank line goes before each section but the first.
        bytes += (bytes.empty() ? "[" : "\n[") + entry.section + "]\n";
        for (const Entry& each : entries_) {
            if (each.section == entry.section) {
                // No blanks are put round the equals sign, as reading would take one after it as
                // part of the value.
                bytes += each.key + "=" + each.value + "\n";
            }
        }
    }
    if (!makeFolderOf(FileName)) {
        return false;
    }
    AtomicOutput output;
    // The chain stops at the first failure, so commit is reached only when every byte has been
    // written.
    return output.open(ByteString(FileName.begin(), FileName.end())) &&
           output.writeAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) &&
           output.commit();
}

} // namespace vcl
