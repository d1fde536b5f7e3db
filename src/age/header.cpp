/*
 * Turns stanzas into the text header and back, and cuts a header off the front of a byte source.
 * readHeader only looks for the MAC line and hands over raw text; parseHeader then checks that
 * text line by line, its helpers taking their lines off the front of one shared string_view.
 * formatHeader writes the same layout but stops at "---", because the MAC covers exactly those
 * bytes and the caller adds it. formattedSize repeats formatHeader's arithmetic without building
 * text, so the two must change together.
 */
#include "age/header.h"

#include "age/base64.h"

#include <cstdint>

namespace age {

namespace {

constexpr size_t kColumns = 64;
constexpr std::string_view kStanzaPrefix = "-> ";
constexpr std::string_view kMacPrefix = "--- ";

// Accepts printable ASCII without the space, codes 33 to 126. A CR is 13, so a stanza line that
// ends in CR LF is refused here.
bool isArgument(std::string_view arg) {
    if (arg.empty()) {
        return false;
    }
    for (const char c : arg) {
        if (uint8_t(c) < 33 || uint8_t(c) > 126) {
            return false;
        }
    }
    return true;
}

// Arguments separated by single spaces, none of them empty.
std::optional<std::vector<std::string>> splitArguments(std::string_view line) {
    std::vector<std::string> args;
    for (;;) {
        // Without a space, find gives npos and substr takes the whole rest as the last argument.
        // Two spaces in a row, or one at the end of the line, leave an empty argument, which
        // isArgument refuses.
        const size_t space = line.find(' ');
        const std::string_view arg = line.substr(0, space);
        if (!isArgument(arg)) {
            return std::nullopt;
        }
        args.emplace_back(arg);
        if (space == std::string_view::npos) {
            return args;
        }
        line.remove_prefix(space + 1);
    }
}

// Takes the next line off text, without its LF; empty when no LF is left.
std::optional<std::string_view> nextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// Body lines up to the first one shorter than a full line.
std::optional<std::string> readBody(std::string_view& text) {
    std::string body;
    for (;;) {
        // A full line of 64 characters stands for 48 bytes and promises another line. A 48-byte
        // body is therefore one full line and then an empty one, while a 32-byte body is a single
        // line of 43 characters.
        const auto line = nextLine(text);
        if (!line || line->size() > kColumns) {
            return std::nullopt;
        }
        const auto bytes = base64Decode(*line, false);
        if (!bytes) {
            return std::nullopt;
        }
        body += *bytes;
        if (line->size() < kColumns) {
            return body;
        }
    }
}

} // namespace

std::optional<Header> parseHeader(std::string_view text) {
    const std::string_view whole = text;
    if (!text.starts_with(kVersionLine)) {
        return std::nullopt;
    }
    text.remove_prefix(kVersionLine.size());
    Header header;
    for (;;) {
        // Keeps the position where this line starts, as nextLine moves text past it; the MAC input
        // is measured from here.
        const std::string_view rest = text;
        const auto line = nextLine(text);
        if (!line) {
            return std::nullopt;
        }
        if (line->starts_with("---")) {
            // The MAC line needs at least one stanza before it and nothing after it. A line that
            // starts with "---" but lacks the space is malformed, not an unknown stanza.
            if (header.stanzas.empty() || !line->starts_with(kMacPrefix) || !text.empty()) {
                return std::nullopt;
            }
            const auto mac = base64Decode(line->substr(kMacPrefix.size()), false);
            if (!mac || mac->size() != kMacSize) {
                return std::nullopt;
            }
            // whole.size() - rest.size() is the offset of the MAC line, and 3 more takes in its
            // dashes. With 150 bytes before a MAC line of 48, whole has 198 and the MAC covers 198
            // - 48 + 3 = 153.
            header.macInput = whole.substr(0, whole.size() - rest.size() + 3);
            header.mac = *mac;
            return header;
        }
        if (!line->starts_with(kStanzaPrefix)) {
            return std::nullopt;
        }
        auto args = splitArguments(line->substr(kStanzaPrefix.size()));
        auto body = args ? readBody(text) : std::nullopt;
        if (!body) {
            return std::nullopt;
        }
        header.stanzas.push_back({std::move(*args), std::move(*body)});
    }
}

std::string formatHeader(const std::vector<Stanza>& stanzas) {
    std::string text(kVersionLine);
    for (const Stanza& stanza : stanzas) {
        text += kStanzaPrefix;
        for (size_t i = 0; i < stanza.args.size(); ++i) {
            text += (i > 0 ? " " : "") + stanza.args[i];
        }
        text += '\n';
        const std::string body = base64Encode(stanza.body, false);
        // Full lines, then one shorter (perhaps empty) that ends the body.
        size_t at = 0;
        // The loop also takes a line that is exactly full, so the append after it writes an empty
        // line when the length is a multiple of 64, as readBody expects.
        for (; body.size() - at >= kColumns; at += kColumns) {
            text.append(body, at, kColumns).append("\n");
        }
        text.append(body, at).append("\n");
    }
    return text + "---";
}

size_t formattedSize(const Stanza& stanza) {
    size_t size = kStanzaPrefix.size();
    for (const std::string& arg : stanza.args) {
        size += arg.size() + 1; // a space after each, the line end after the last
    }
    // Unpadded base64 length, rounded up: 32 bytes give (128 + 2) / 3 = 43. Each full line adds
    // one line end and the closing short line one more, so 48 bytes give 64 + 1 + 1 = 66.
    const size_t encoded = (stanza.body.size() * 4 + 2) / 3;
    return size + encoded + encoded / kColumns + 1;
}

HeaderRead readHeader(ByteSource& source, std::string& header, std::string& rest) {
    header.clear();
    rest.clear();
    size_t lineStart = 0;
    size_t searched = 0; // no line end before this, after lineStart
    char buffer[4096];
    for (;;) {
        // A complete line that opens with "---" is the header's last.
        for (size_t end; (end = header.find('\n', searched)) != std::string::npos;) {
            // lineStart can lie in an earlier read than end, so a MAC line split between two reads
            // is still recognized.
            if (header.compare(lineStart, 3, "---") == 0) {
                // The last read may have carried the text past the limit before its line end was
                // found, so the size is checked here as well as before each read.
                if (end + 1 > kMaxHeaderSize) {
                    return HeaderRead::Malformed;
                }
                rest = header.substr(end + 1);
                header.resize(end + 1);
                return HeaderRead::Ok;
            }
            lineStart = searched = end + 1;
        }
        // The unfinished line has been scanned, so the next search starts at the new bytes;
        // lineStart stays at the line's beginning.
        searched = header.size();
        if (header.size() > kMaxHeaderSize) {
            return HeaderRead::Malformed;
        }
        const ptrdiff_t got = source.readSome(reinterpret_cast<uint8_t*>(buffer), sizeof buffer);
        if (got < 0) {
            return HeaderRead::ReadFailed;
        }
        if (got == 0) {
            return HeaderRead::Malformed;
        }
        header.append(buffer, size_t(got));
    }
}

} // namespace age
