// The two engine runs behind one face, so that each fault is tried on the
// encryptor and on the decryptor alike.
#pragma once

#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "kry/kry_format.h"
#include "fault_support.h"
#include "support/reference_model.h"

#include <ostream>
#include <string>

namespace faults {

inline const ByteString kKey = keyOf("heslo");

struct EngineRun {
    const char* name;
    const char* inputName;
    uint8_t cannotOpen;
    uint8_t writeFailed;
    ByteString (*inputFor)(const ByteString& text); // input file bytes for a text
    uint8_t (*run)(const std::string& input);
    std::string (*outputFor)(const std::string& input);
    ByteString (*expectedFor)(const ByteString& input); // the output a whole run writes
};

inline const EngineRun kEncryptRun{
    "encrypt",
    "dopis.txt",
    EncryptCannotOpen,
    EncryptWriteFailed,
    [](const ByteString& text) { return text; },
    [](const std::string& input) { return uint8_t(CEncrypt(kKey, input).status); },
    [](const std::string& input) { return encryptedFileName(input); },
    [](const ByteString& input) { return model::encryptFile(kKey, input); },
};

inline const EngineRun kDecryptRun{
    "decrypt",
    "dopis.kry",
    DecryptCannotOpen,
    DecryptWriteFailed,
    [](const ByteString& text) { return model::encryptFile(kKey, text); },
    [](const std::string& input) { return uint8_t(CDecrypt(kKey, input).status); },
    [](const std::string& input) { return decryptedFileName(input); },
    [](const ByteString& input) { return model::decryptFile(kKey, input); },
};

inline std::ostream& operator<<(std::ostream& os, const EngineRun& run) {
    return os << run.name;
}

inline std::string runName(const testing::TestParamInfo<EngineRun>& info) {
    return info.param.name;
}

inline const ByteString kOlderOutput = "an older output that must survive\r\n";

} // namespace faults
