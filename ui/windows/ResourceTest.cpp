// SPDX-License-Identifier: GPL-3.0-or-later
// The program's Windows resources, linked into this test as into the program:
// the icon, the version information and the manifest, read back as Windows
// reads them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The layout of an icon group resource (RT_GROUP_ICON).
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    // Packing to 2 bytes puts the next member directly after this one, at offset 12, and makes an
    // entry 14 bytes; with default alignment it would be 16 and no longer match the resource.
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// Copies out the raw bytes of resource number 1 of the given type from the running executable. A
// missing resource gives an empty string, which the callers' checks then report as a failure.
std::string Resource(LPCWSTR type)
{
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), type);
    if (found == nullptr) {
        return {};
    }
    const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

TEST(Resources, HoldTheSixteenColourIcon)
{
    const std::string group = Resource(MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    // Stops the test before the casts below could read past the end: 6 bytes of header and 14 of
    // the first entry, so at least 20.
    ASSERT_GE(group.size(), sizeof(GroupIconHeader) + sizeof(GroupIconEntry));
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    const auto* entry = reinterpret_cast<const GroupIconEntry*>(group.data() + sizeof(GroupIconHeader));
    EXPECT_EQ(header->count, 1);
    EXPECT_EQ(entry->width, 32);
    EXPECT_EQ(entry->height, 32);
    EXPECT_EQ(entry->colourCount, 16);
    // Goes beyond the directory's figures: Windows itself has to find the group and make an icon
    // of its image.
    const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(static_cast<HICON>(icon));
}

TEST(Resources, HoldTheVersion)
{
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    // The size is 0 when the program has no version information, so the vector is then empty.
    std::vector<char> info(GetFileVersionInfoSizeW(path, nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()));

    // Looks up one string in the table for this language and code page; a missing or empty value
    // gives an empty string. VerQueryValueW points into info, so the text is copied out.
    auto text = [&info](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040704b0\\") + name;
        return VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && length > 0
                   ? std::wstring(value)
                   : std::wstring();
    };
    const std::string version = QUIRINDO_VERSION;
    // The empty wide literal joins with the narrow version literal and makes the whole wide.
    EXPECT_EQ(text(L"ProductVersion"), L"" QUIRINDO_VERSION);
    EXPECT_EQ(text(L"FileDescription"), L"Tessaro");
    EXPECT_EQ(text(L"OriginalFilename"), L"quirindo.exe");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each DWORD holds two parts, the high word first: 0x00010002 and 0x00030000 give "1.2.3". The
    // fourth part, the last low word, is not compared.
    const std::string fixedVersion = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                     std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                     std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(fixedVersion, version);
}

TEST(Resources, HoldTheManifest)
{
    const std::string manifest = Resource(MAKEINTRESOURCEW(24));  // RT_MANIFEST
    // A failed search prints the whole manifest.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("<description>Tessaro</description>"), std::string::npos) << manifest;
}

}  // namespace
