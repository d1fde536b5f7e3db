// The age reader on any bytes. The first byte picks the part: a whole file
// (header, armor and, through a fixed passphrase with the smallest work
// factor, the rest), the same with fixed identities, two X25519, one
// post-quantum and three ssh ones, ssh-keygen's test keys, one of them
// under a passphrase (their stanzas, and the one asking), or a payload
// under a fixed file key, so that chunks can be reached without forging
// a header MAC.
#include "age/age_file.h"
#include "age/key_parser.h"
#include "age/keys.h"
#include "age/payload.h"
#include "age/ssh_keys.h"
#include "support/fixed_ssh_passphrase.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class Source : public ByteSource {
  public:
    Source(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ptrdiff_t readSome(uint8_t* buffer, size_t size) override {
        // Uneven pieces, as a pipe delivers them.
        const size_t n = std::min({size, size_ - at_, size_t{1} + at_ % 997});
        memcpy(buffer, data_ + at_, n);
        at_ += n;
        return ptrdiff_t(n);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class Sink : public ByteSink {
  public:
    bool writeAll(const uint8_t*, size_t size) override {
        written += size;
        return true;
    }
    size_t written = 0;
};

void addSshIdentity(age::Identities& all, const char* name) {
    std::ifstream in(std::string(ZUNO_SSH_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    age::SshKeyProblem problem;
    auto identity =
        age::parseSshIdentity(text.str(), std::make_shared<FixedSshPassphrase>(), problem);
    if (!identity) {
        std::abort();
    }
    all.push_back(std::move(identity));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    Source source(data + 1, size - 1);
    Sink sink;
    if (data[0] % 4 == 3) {
        // The second opens the seed written for it by the age tool, the
        // third the age testkit's post-quantum files.
        static const age::Identities identities = [] {
            age::Identities all;
            for (const char* text :
                 {"AGE-SECRET-KEY-1QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ8H00W3",
                  "AGE-SECRET-KEY-1MEEJANR8U9ZSNRRJFY2F95EF5C6QP3M0JXZN7FPLW5PNW3GE6QWS9V725F",
                  "AGE-SECRET-KEY-PQ-"
                  "1HZLGZUPT4ETPKDEV8HSGFDCYZ4E522W0A7PU2LHT8EH9W6YLNC3SW78XKG"}) {
                all.push_back(age::parseIdentity(text));
            }
            for (const char* name : {"ed25519", "rsa2048", "ed25519-aes256-ctr"}) {
                addSshIdentity(all, name);
            }
            return all;
        }();
        age::decryptAge(source, identities, sink);
        return 0;
    }
    if (data[0] % 2 == 0) {
        age::decryptAge(source, "heslo", sink, {}, 1);
        return 0;
    }
    static const uint8_t fileKey[age::kFileKeySize] = {7};
    const auto status = age::openPayload(fileKey, {}, source, sink);
    // Every opened chunk costs its tag: the plaintext is never more.
    if (status == age::PayloadStatus::Ok &&
        sink.written + age::kPayloadNonceSize + age::kTagSize > size - 1) {
        std::abort();
    }
    return 0;
}
