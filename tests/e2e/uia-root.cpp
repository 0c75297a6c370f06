// SPDX-License-Identifier: GPL-3.0-or-later
// uia-root.exe TITLE: what Windows' UI Automation answers at the root of the
// top-level window TITLE, as a screen reader (Narrator, NVDA) asks first: its
// control type, its name and its class, one line each as soon as it comes
// ("ControlType=50032", "Name=...", "ClassName=..."). It asks nothing below
// the root: under Wine 8, reaching the window's first child deadlocks Qt's
// provider, and Wine answers no values and sends no events. Built with
// mingw-w64 by the Windows end-to-end test (windows.sh), which runs it under
// Wine as a process of its own with a time limit.
// Exit status: 0 when all three came, 1 when one failed, 2 on a wrong
// command line, 3 when UI Automation or the window is missing.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

// UI Automation's client calls (uiautomationcore.dll), for which mingw-w64
// has neither declarations nor an import library.
using Node = void*;  // HUIANODE
using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
using NodeRelease = BOOL(WINAPI*)(Node);

// UIA_ControlTypePropertyId, UIA_NamePropertyId, UIA_ClassNamePropertyId.
struct Property {
    int id;
    const char* name;
};
constexpr Property Properties[] = {{30003, "ControlType"}, {30005, "Name"}, {30012, "ClassName"}};

template <typename Function>
Function Find(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

std::string Utf8(const wchar_t* text, int length)
{
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), int(bytes.size()), nullptr, nullptr);
    return bytes;
}

std::string Hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    Say("uia-root: started");
    if (argc != 2) {
        Say("usage: uia-root.exe TITLE");
        return 2;
    }
    const HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    const auto nodeFromHandle = Find<NodeFromHandle>(library, "UiaNodeFromHandle");
    const auto getPropertyValue = Find<GetPropertyValue>(library, "UiaGetPropertyValue");
    const auto nodeRelease = Find<NodeRelease>(library, "UiaNodeRelease");
    if (!nodeFromHandle || !getPropertyValue || !nodeRelease) {
        Say("uia-root: no UI Automation client in uiautomationcore.dll");
        return 3;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        Say("uia-root: no window of that title");
        return 3;
    }
    // A thread of the multithreaded apartment: the provider's answers come
    // from the game's process without a message loop here.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Node root = nullptr;
    HRESULT result = nodeFromHandle(window, &root);
    if (FAILED(result)) {
        Say("uia-root: UiaNodeFromHandle failed: " + Hex(result));
        return 1;
    }
    int status = 0;
    for (const Property& property : Properties) {
        VARIANT value;
        VariantInit(&value);
        result = getPropertyValue(root, property.id, &value);
        if (FAILED(result)) {
            Say(std::string("uia-root: ") + property.name + " failed: " + Hex(result));
            status = 1;
        } else if (value.vt == VT_I4) {
            Say(std::string(property.name) + "=" + std::to_string(value.lVal));
        } else if (value.vt == VT_BSTR) {
            Say(std::string(property.name) + "=" + Utf8(value.bstrVal, int(SysStringLen(value.bstrVal))));
        } else {
            Say(std::string("uia-root: ") + property.name + " of variant type " + std::to_string(value.vt));
            status = 1;
        }
        VariantClear(&value);
    }
    nodeRelease(root);
    CoUninitialize();
    return status;
}
