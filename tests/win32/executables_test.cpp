// zuno.exe and zuno-cli.exe as files: 32-bit, large-address-aware, marked
// for ASLR and DEP, and importing only the system's own DLLs, so each runs
// alone on a bare Windows; and zuno-cli.exe getting the memory of the top scrypt work
// factors, which a 2 GiB address space cannot give.
#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* name;
    const char* path;
    WORD subsystem;
};

const Program kPrograms[] = {
    {"zuno", ZUNO_EXE, IMAGE_SUBSYSTEM_WINDOWS_GUI},
    {"zuno_cli", ZUNO_CLI_BINARY, IMAGE_SUBSYSTEM_WINDOWS_CUI},
};

// The headers of a PE file read from its bytes, not through the loader.
class PeFile {
  public:
    explicit PeFile(const std::string& path) : bytes_(readFile(path)) {
        const auto* dos = at<IMAGE_DOS_HEADER>(0);
        if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) {
            return;
        }
        nt_ = at<IMAGE_NT_HEADERS32>(size_t(dos->e_lfanew));
        if (nt_ && (nt_->Signature != IMAGE_NT_SIGNATURE ||
                    nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)) {
            nt_ = nullptr;
        }
    }

    // Null when the file is no 32-bit PE image.
    const IMAGE_NT_HEADERS32* nt() const { return nt_; }

    std::vector<std::string> importedDlls() const {
        std::vector<std::string> names;
        if (!nt_) {
            return names;
        }
        const DWORD table =
            nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        for (size_t offset = table ? fileOffset(table) : 0; offset != 0;
             offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* entry = at<IMAGE_IMPORT_DESCRIPTOR>(offset);
            const size_t name = entry && entry->Name ? fileOffset(entry->Name) : 0;
            if (name == 0) {
                break;
            }
            names.emplace_back(bytes_.c_str() + name);
        }
        return names;
    }

  private:
    template <typename T> const T* at(size_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) {
            return nullptr;
        }
        return reinterpret_cast<const T*>(bytes_.data() + offset);
    }

    // Where an address of the mapped image lies in the file; 0 for none.
    size_t fileOffset(DWORD rva) const {
        const size_t first =
            size_t(reinterpret_cast<const char*>(IMAGE_FIRST_SECTION(nt_)) - bytes_.data());
        for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const auto* section =
                at<IMAGE_SECTION_HEADER>(first + i * sizeof(IMAGE_SECTION_HEADER));
            if (!section) {
                break;
            }
            if (rva >= section->VirtualAddress &&
                rva - section->VirtualAddress < section->SizeOfRawData) {
                const size_t offset = section->PointerToRawData + (rva - section->VirtualAddress);
                return offset < bytes_.size() ? offset : 0;
            }
        }
        return 0;
    }

    std::string bytes_;
    const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

std::string systemFolder() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length < MAX_PATH ? length : 0);
}

class Executable : public testing::TestWithParam<Program> {};

TEST_P(Executable, IsThirtyTwoBitLargeAddressAwareAndAlone) {
    const Program program = GetParam();
    const PeFile file(program.path);
    ASSERT_NE(file.nt(), nullptr) << program.path << " is no 32-bit PE image";
    EXPECT_EQ(file.nt()->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(file.nt()->OptionalHeader.Subsystem, program.subsystem);
    EXPECT_NE(file.nt()->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0)
        << program.path << " is linked without -Wl,--large-address-aware (a build folder "
        << "configured before the toolchain file had it needs cmake --fresh)";

    const std::vector<std::string> dlls = file.importedDlls();
    EXPECT_FALSE(dlls.empty());
    const std::string system = systemFolder();
    ASSERT_FALSE(system.empty());
    for (const std::string& dll : dlls) {
        // Each is the system's own: nothing has to be copied beside the program.
        EXPECT_NE(GetFileAttributesA((system + "\\" + dll).c_str()), INVALID_FILE_ATTRIBUTES)
            << dll << " is not in " << system;
    }
}

// ASLR and DEP: MinGW's linker marks them by default, so a later link
// option (or an older binutils) could drop them unnoticed. ASLR also needs
// the relocations that moving the image takes.
TEST_P(Executable, KeepsAslrAndDep) {
    const Program program = GetParam();
    const PeFile file(program.path);
    ASSERT_NE(file.nt(), nullptr) << program.path << " is no 32-bit PE image";
    const WORD flags = file.nt()->OptionalHeader.DllCharacteristics;
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, 0) << program.path << ": no ASLR";
    EXPECT_NE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT, 0) << program.path << ": no DEP";
    EXPECT_EQ(file.nt()->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0)
        << program.path << " has no relocations to move it by";
    EXPECT_NE(
        file.nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].VirtualAddress, 0u)
        << program.path << " has no relocation table";
}

INSTANTIATE_TEST_SUITE_P(Programs, Executable, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.name);
                         });

// The work factor written in the file's scrypt stanza, or -1.
int workFactorOf(const std::string& age) {
    const std::string stanza = "\n-> scrypt ";
    const size_t start = age.find(stanza);
    if (start == std::string::npos) {
        return -1;
    }
    const size_t end = age.find('\n', start + stanza.size());
    const size_t space = age.rfind(' ', end);
    return end == std::string::npos ? -1
                                    : std::atoi(age.substr(space + 1, end - space - 1).c_str());
}

// 2^19 and 2^20 blocks of 1 KiB: 512 MiB and 1 GiB in one piece.
class TopWorkFactor : public testing::TestWithParam<int> {
  protected:
    // libgcrypt's entropy poll asks the window system, and Wine then starts
    // its desktop process, which keeps the standard error it was started
    // with: from zuno-cli's first run, the redirected file the next run
    // must open again. Started from here, it keeps ours.
    static void SetUpTestSuite() { GetDesktopWindow(); }
};

TEST_P(TopWorkFactor, EncryptsAndDecryptsWithZunoCli) {
    const int workFactor = GetParam();
    ScratchFolder dir;
    std::string text;
    for (int line = 0; line < 2000; ++line) {
        text += "Řádek " + std::to_string(line) + ": žluťoučký kůň\r\n";
    }
    dir.write("heslo", "heslo\n");
    dir.write("dopis.txt", text);

    const CliRun encrypted =
        dir.run({"encrypt", "--format", "age", "--work-factor", std::to_string(workFactor),
                 "--password-file", dir.path("heslo"), dir.path("dopis.txt")});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(workFactorOf(dir.read("dopis.txt.age")), workFactor);

    const CliRun decrypted =
        dir.run({"decrypt", "--password-file", dir.path("heslo"), dir.path("dopis.txt.age")});
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_TRUE(dir.read("dopis.txt.dec") == text);
}

INSTANTIATE_TEST_SUITE_P(Scrypt, TopWorkFactor, testing::Values(19, 20));

} // namespace
