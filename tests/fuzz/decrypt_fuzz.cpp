// CDecrypt on arbitrary files and keys: the first 16 fuzz bytes are the
// key, the rest is the .kry file. The status must be the one the file
// calls for, the output the plain reference decryption, an older output
// must survive a refused run, and no temporary file may stay behind.
#include "kry/decrypt.h"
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
    const ByteString kry(reinterpret_cast<const char*>(data) + model::kBlock, size - model::kBlock);
    const fs::path input = workspace.dir / "dopis.kry";
    const fs::path output = decryptedFileName(input.string());
    writeFile(input, kry);
    writeFile(output, kPrevious);

    const uint8_t status = CDecrypt(key, input.string()).status;

    const uint8_t expected = model::decryptStatus(key, kry);
    require(status == expected || status == DecryptWriteFailed);
    if (status == DecryptOk || status == DecryptIncomplete) {
        require(readFile(output) == model::decryptFile(key, kry));
    } else {
        require(readFile(output) == kPrevious);
    }
    require(readFile(input) == kry);
    require(entriesIn(workspace.dir) == 2); // no temporary file left
    fs::remove(input);
    fs::remove(output);
    return 0;
}
