// CEncrypt on arbitrary files and keys: the first 16 fuzz bytes are the
// key, the rest is the file to encrypt. A file that .kry can hold must
// give the plain reference encryption; any other must be refused with the
// older output intact. No temporary file may stay behind.
#include "kry/encrypt.h"
#include "kry/kry_format.h"
#include "fuzz_workspace.h"
#include "support/reference_model.h"

#include <cstdint>

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    if (size < model::kBlock) {
        return 0;
    }
    const ByteString key(reinterpret_cast<const char*>(data), model::kBlock);
    const ByteString file(reinterpret_cast<const char*>(data) + model::kBlock,
                          size - model::kBlock);
    const fs::path input = workspace.dir / "dopis.txt";
    const fs::path output = encryptedFileName(input.string());
    writeFile(input, file);
    writeFile(output, kPrevious);

    const uint8_t status = CEncrypt(key, input.string()).status;

    require(status == model::encryptStatus(file) || status == EncryptWriteFailed);
    if (status == EncryptOk) {
        require(readFile(output) == model::encryptFile(key, file));
    } else {
        require(readFile(output) == kPrevious);
    }
    require(readFile(input) == file);
    require(entriesIn(workspace.dir) == 2); // no temporary file left
    fs::remove(input);
    fs::remove(output);
    return 0;
}
