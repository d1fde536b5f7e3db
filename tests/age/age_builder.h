// Age files assembled piece by piece under a file key the test chooses, so
// that every rule of the format can be broken on its own.
#pragma once

#include "age/base64.h"
#include "age/header.h"
#include "age/passphrase.h"
#include "age/payload.h"
#include "age/recipient.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace agetest {

using namespace age;

inline constexpr const char* kPassphrase = "žluťoučký kůň";
inline constexpr int kFastWorkFactor = 10;

struct Chunk {
    std::string plain;
    bool last;
};

inline std::string asText(const uint8_t* bytes, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

struct Builder {
    uint8_t fileKey[kFileKeySize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint8_t nonce[kPayloadNonceSize] = {0xA0, 0xA1, 0xA2};

    // The passphrase stanza, once per builder (scrypt is the slow part).
    const Stanza& stanza() {
        if (stanza_.args.empty()) {
            wrapFileKey(kPassphrase, kFastWorkFactor, fileKey, stanza_);
        }
        return stanza_;
    }

    // The header up to its MAC line's end, MAC made under macKey.
    std::string header(const std::vector<Stanza>& stanzas, const uint8_t* macKey = nullptr) {
        const std::string text = formatHeader(stanzas);
        uint8_t mac[kMacSize];
        headerMac(macKey ? macKey : fileKey, text, mac);
        return text + " " + base64Encode(asText(mac, kMacSize), false) + "\n";
    }

    std::string payload(const std::vector<Chunk>& chunks) {
        Key key;
        payloadKey(fileKey, nonce, key);
        ChaChaPoly cipher(key);
        std::string out = asText(nonce, sizeof nonce);
        for (size_t i = 0; i < chunks.size(); ++i) {
            uint8_t chunkNonce[kNonceSize] = {};
            chunkNonce[10] = uint8_t(i);
            chunkNonce[9] = uint8_t(i >> 8);
            chunkNonce[11] = chunks[i].last ? 1 : 0;
            std::string sealed(chunks[i].plain.size() + kTagSize, '\0');
            cipher.seal(chunkNonce, reinterpret_cast<const uint8_t*>(chunks[i].plain.data()),
                        chunks[i].plain.size(), reinterpret_cast<uint8_t*>(sealed.data()));
            out += sealed;
        }
        return out;
    }

    std::string file(const std::vector<Chunk>& chunks) {
        return header({stanza()}) + payload(chunks);
    }

  private:
    Stanza stanza_;
};

// Owned copies of keys held as values, for the calls that take keys of
// any type.
template <typename Base, typename Key>
std::vector<std::unique_ptr<Base>> owned(const std::vector<Key>& keys) {
    std::vector<std::unique_ptr<Base>> all;
    for (const Key& key : keys) {
        all.push_back(std::make_unique<Key>(key));
    }
    return all;
}

} // namespace agetest
