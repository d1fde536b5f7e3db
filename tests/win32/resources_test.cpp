// What the two programs carry for Windows itself: the version from
// project(), the icon in all its sizes, and zuno-cli.exe's manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One row per program under test; the suite at the end runs both Resources tests once for each
// row.
struct Program {
    // Becomes the last part of the test's name, where googletest takes only letters, digits and
    // underscores, hence zuno_cli with no hyphen.
    const char* name;
    const char* path;
};

const Program kPrograms[] = {{"zuno", ZUNO_EXE}, {"zuno_cli", ZUNO_CLI_BINARY}};

class Resources : public testing::TestWithParam<Program> {
  protected:
    void SetUp() override {
        // Mapped as data, so none of the program's code runs and its DLLs aren't loaded, yet
        // FindResourceA still accepts the handle.
        module_ = LoadLibraryExA(GetParam().path, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << GetParam().path;
    }
    void TearDown() override {
        // googletest calls TearDown even after a fatal failure in SetUp, when module_ is still
        // null.
        if (module_) {
            FreeLibrary(module_);
        }
    }

    HMODULE module_ = nullptr;
};

TEST_P(Resources, CarryTheProjectsVersion) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(GetParam().path, &ignored);
    ASSERT_NE(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(GetParam().path, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // fixed points into info rather than to a copy, so info has to outlive it; the same goes for
    // text below.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(ZUNO_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    // Each DWORD packs two 16-bit parts: 1.2.3 gives 0x00010002 here and 0x00030000 below, so the
    // fourth part must be 0.
    EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    char* text = nullptr;
    // The eight hex digits are the language and then the code page; strings filed under another
    // pair would not be found.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040504E2\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, ZUNO_VERSION);
}

// The designed 32 x 32 16-colour image, and 16, 48 and 256 (written 0)
// px in true colour beside it.
TEST_P(Resources, CarryTheIconInEverySize) {
    HRSRC found = FindResourceA(module_, "MAINICON", MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group =
        static_cast<const unsigned char*>(LockResource(LoadResource(module_, found)));
    ASSERT_GE(SizeofResource(module_, found), 6u);
    // The header is 6 bytes with a little-endian count in the last two: 04 00 gives 4. Entries of
    // 14 bytes follow it.
    const int count = group[4] | group[5] << 8;
    std::vector<std::string> images;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = group + 6 + 14 * i;
        images.push_back(std::to_string(entry[0]) + "x" + std::to_string(entry[1]) + " " +
                         std::to_string(entry[2]) + " colours " +
                         std::to_string(entry[6] | entry[7] << 8) + " bpp");
    }
    // Comparing whole vectors also fixes the order of the images and fails on an extra one.
    EXPECT_EQ(images, (std::vector<std::string>{"32x32 16 colours 4 bpp", "16x16 0 colours 32 bpp",
                                                "48x48 0 colours 32 bpp", "0x0 0 colours 32 bpp"}));
}

INSTANTIATE_TEST_SUITE_P(Programs, Resources, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.name);
                         });

TEST(Manifest, GivesZunoCliUtf8LongPathsAndTheSystemsItKnows) {
    HMODULE module = LoadLibraryExA(ZUNO_CLI_BINARY, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr);
    // The resource has no terminating null to rely on, so its size sets the length. The copy must
    // be made before FreeLibrary unmaps the bytes.
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, found))),
                               SizeofResource(module, found));
    FreeLibrary(module);
    // Searched as plain text, so spacing and quote style inside each fragment matter; the first
    // two leave out the start of the namespace.
    for (const char* part : {
             R"(WindowsSettings">UTF-8</activeCodePage>)",
             R"(WindowsSettings">true</longPathAware>)", R"(level="asInvoker")",
             R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)", // 10 and 11
             R"(<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>)", // 7
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

} // namespace
