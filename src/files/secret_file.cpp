/*
 * Keeps secret text in wiped memory on its way from a file to a parser or an engine.
 */
#include "files/secret_file.h"

#include "files/os_file.h"

bool SecretSink::writeAll(const uint8_t* data, size_t size) {
    bytes.append(std::string_view(reinterpret_cast<const char*>(data), size));
    return true;
}

ptrdiff_t SecretSource::readSome(uint8_t* buffer, size_t size) {
    // At the end take is 0, which a reader sees as the end: 10 bytes read by 4 give 4, 4, 2, 0.
    const size_t take = std::min(size, bytes_.size() - at_);
    memcpy(buffer, bytes_.data() + at_, take);
    at_ += take;
    return ptrdiff_t(take);
}

FileCause readWholeFile(const ByteString& name, SecretBytes& text, bool standardInput) {
    InputFile file;
    if (!(standardInput ? file.openStandardInput() : file.open(name))) {
        // An empty cause would read as success to the caller, so a failure without one gets the
        // bare call.
        return file.error() ? file.error() : FileCause::system(FileCall::Open, 0);
    }
    uint8_t buffer[4096];
    ptrdiff_t got = 1;
    while (got > 0) {
        got = file.readSome(buffer, sizeof buffer);
        if (got > 0) {
            text.append(std::string_view(reinterpret_cast<const char*>(buffer), size_t(got)));
        }
    }
    // Before the failure check, so that both ways out leave no text on the stack.
    wipeBytes(buffer, sizeof buffer);
    if (got < 0) {
        return file.error() ? file.error() : FileCause::system(FileCall::Read, 0);
    }
    return {};
}
